import * as Dialog from "@radix-ui/react-dialog";
import { Plus, Trash2 } from "lucide-react";
import { useEffect, type FormEvent, type ReactNode } from "react";
import { useShallow } from "zustand/react/shallow";
import type { LivingStatus, Person, SourceDraft } from "../api/types";
import { useAppState, usePage } from "../app/usePage";
import { Button } from "../components/Button";
import { DialogFrame } from "../components/DialogFrame";
import { Input, Textarea } from "../components/Input";
import { SelectField, type SelectChoice } from "../components/SelectField";
import { activeTreeSaving, type DialogName } from "../frame/state";
import { PersonPicker } from "./PersonPicker";
import { SourceSelect } from "./SourceSelect";
import {
  canSavePerson,
  canSaveRelationship,
  canSaveSource,
  capitalized,
  factKinds,
  isParentKind,
  relationshipKindLabels,
} from "./personText";

function PeopleDialog(props: { name: DialogName; title: string; subtitle: string; className?: string; children: ReactNode }) {
  const { frame } = usePage();
  const open = useAppState((state) => state.dialog === props.name);
  return (
    <Dialog.Root open={open} onOpenChange={(opened) => !opened && frame.closeDialog()}>
      <DialogFrame className={props.className}>
        <Dialog.Title className="dialog-title">{props.title}</Dialog.Title>
        <Dialog.Description className="dialog-subtitle">{props.subtitle}</Dialog.Description>
        {props.children}
      </DialogFrame>
    </Dialog.Root>
  );
}

function Actions({ children }: { children: ReactNode }) {
  const { frame } = usePage();
  return (
    <div className="dialog-actions">
      <Button type="button" variant="outline" onClick={() => frame.closeDialog()}>
        Cancel
      </Button>
      {children}
    </div>
  );
}

function onSubmit(action: () => void) {
  return (event: FormEvent) => {
    event.preventDefault();
    action();
  };
}

const LIVING_STATUS_CHOICES: readonly SelectChoice[] = [
  ["unknown", "Unknown"],
  ["deceased", "Deceased"],
  ["living", "Living"],
];

// A stored kind outside the menu still shows as itself rather than as the first entry.
function factKindChoices(kind: string): SelectChoice[] {
  const menu = factKinds.map((entry) => [entry, capitalized(entry)] as const);
  return (factKinds as readonly string[]).includes(kind) ? menu : [[kind, capitalized(kind)], ...menu];
}

function FactEditor({ index }: { index: number }) {
  const { people } = usePage();
  const fact = useAppState((state) => state.personDraft.facts[index]);
  const number = index + 1;
  const update = people.updateFact.bind(people, index);
  return (
    <div className="fact-editor">
      <div className="fact-editor-head">
        <SelectField aria-label={`Fact ${number} type`} value={fact.kind} choices={factKindChoices(fact.kind)} onChange={(kind) => update({ kind })} />
        <button type="button" aria-label={`Remove fact ${number}`} onClick={() => people.removeFact(index)}>
          <Trash2 size={16} />
        </button>
      </div>
      <div className="field-row">
        <Input
          aria-label={`Fact ${number} date`}
          placeholder="Date: exact, about, before…"
          value={fact.dateText}
          onChange={(event) => update({ dateText: event.target.value })}
        />
        <Input aria-label={`Fact ${number} place`} placeholder="Place" value={fact.place} onChange={(event) => update({ place: event.target.value })} />
      </div>
      <Input
        aria-label={`Fact ${number} detail`}
        placeholder="Details or uncertainty"
        value={fact.detail}
        onChange={(event) => update({ detail: event.target.value })}
      />
      <SourceSelect aria-label={`Fact ${number} source`} value={fact.sourceId} onChange={(sourceId) => update({ sourceId })} />
    </div>
  );
}

// "Reopen draft" brings back a failed save; the dialog takes the kept draft when it opens.
function useReopenedDraft(kind: "person" | "source") {
  const { people } = usePage();
  const waiting = useAppState((state) => state.reopenedDraft?.kind === kind);
  useEffect(() => {
    if (waiting) people.takeReopenedDraft();
  }, [people, waiting]);
}

export function PersonEditor() {
  const { people } = usePage();
  useReopenedDraft("person");
  const { draft, otherNamesText, saving } = useAppState(
    useShallow((state) => ({ draft: state.personDraft, otherNamesText: state.otherNamesText, saving: activeTreeSaving(state) })),
  );
  return (
    <PeopleDialog
      name="person"
      className="person-dialog"
      title={draft.id ? "Edit person" : "Add a person"}
      subtitle="Keep uncertainty visible. Approximate, before, and after dates can be written as they appear in your evidence."
    >
      <form onSubmit={onSubmit(() => people.savePersonDraft())}>
        <div className="field">
          <label htmlFor="person-name">Name</label>
          <Input id="person-name" autoFocus value={draft.name} onChange={(event) => people.updatePersonDraft({ name: event.target.value })} />
        </div>
        <div className="field">
          <label htmlFor="person-variants">
            Other names <span className="quiet">· comma separated</span>
          </label>
          <Input
            id="person-variants"
            placeholder="Maiden name, spelling variants"
            value={otherNamesText}
            onChange={(event) => people.setOtherNamesText(event.target.value)}
          />
        </div>
        <div className="field-row">
          <div className="field">
            <label htmlFor="living-status">Living status</label>
            <SelectField
              id="living-status"
              value={draft.livingStatus}
              choices={LIVING_STATUS_CHOICES}
              onChange={(livingStatus) => people.updatePersonDraft({ livingStatus: livingStatus as LivingStatus })}
            />
          </div>
          <div className="field">
            <label htmlFor="person-sex">Sex recorded in source</label>
            <Input
              id="person-sex"
              placeholder="M, F, X, U, or source wording"
              value={draft.sex ?? ""}
              onChange={(event) => people.updatePersonDraft({ sex: event.target.value })}
            />
          </div>
        </div>
        <div className="form-divider">
          <span>FACTS &amp; EVENTS</span>
          <Button type="button" variant="ghost" size="sm" onClick={() => people.addFact()}>
            <Plus size={14} aria-hidden="true" /> Add fact
          </Button>
        </div>
        {draft.facts.map((fact, index) => (
          <FactEditor key={fact.id ?? `new-${index}`} index={index} />
        ))}
        <div className="field">
          <label htmlFor="person-notes">Research notes</label>
          <Textarea id="person-notes" value={draft.notes} onChange={(event) => people.updatePersonDraft({ notes: event.target.value })} />
        </div>
        <Actions>
          <Button type="submit" disabled={!canSavePerson(draft, saving)}>
            Save person
          </Button>
        </Actions>
      </form>
    </PeopleDialog>
  );
}

const NO_PEOPLE: Person[] = [];

export function RelationshipDialog() {
  const { people: actions } = usePage();
  // Closed, the dialog draws nothing: it follows the people list (100,000 options on a large
  // tree, made again at each change) only while it is open.
  const { draft, people, saving } = useAppState(
    useShallow((state) => ({
      draft: state.relationshipDraft,
      people: state.dialog === "relationship" ? state.peopleList : NO_PEOPLE,
      saving: activeTreeSaving(state),
    })),
  );
  return (
    <PeopleDialog
      name="relationship"
      title={draft.id ? "Correct relationship" : "Connect two people"}
      subtitle="Choose the relationship as it is supported by your evidence."
    >
      <form onSubmit={onSubmit(() => actions.saveRelationshipDraft())}>
        <PersonPicker
          id="relation-from"
          label="First person"
          findLabel="Find the first person"
          people={people}
          value={draft.fromId}
          onChange={(fromId) => actions.updateRelationshipDraft({ fromId })}
        />
        <div className="field">
          <label htmlFor="relation-kind">Relationship</label>
          <SelectField
            id="relation-kind"
            value={draft.kind}
            choices={relationshipKindLabels}
            onChange={(kind) => actions.updateRelationshipDraft({ kind: kind as typeof draft.kind })}
          />
        </div>
        <PersonPicker
          id="relation-to"
          label={isParentKind(draft.kind) ? "Second person (child)" : "Second person"}
          findLabel="Find the second person"
          people={people}
          value={draft.toId}
          onChange={(toId) => actions.updateRelationshipDraft({ toId })}
        />
        <div className="field">
          <label htmlFor="relation-source">Supporting source</label>
          <SourceSelect id="relation-source" value={draft.sourceId} onChange={(sourceId) => actions.updateRelationshipDraft({ sourceId })} />
        </div>
        <Actions>
          <Button type="submit" disabled={!canSaveRelationship(draft, saving)}>
            {draft.id ? "Save relationship" : "Add relationship"}
          </Button>
        </Actions>
      </form>
    </PeopleDialog>
  );
}

const SOURCE_FIELDS: Array<keyof SourceDraft> = ["title", "url", "citation", "notes"];

export function AddSourceDialog() {
  const { people } = usePage();
  useReopenedDraft("source");
  const { draft, saving } = useAppState(useShallow((state) => ({ draft: state.sourceDraft, saving: activeTreeSaving(state) })));
  return (
    <PeopleDialog name="source" title="Add a source" subtitle="A source can be cited by any fact or relationship in this tree.">
      <form onSubmit={onSubmit(() => people.saveSourceDraft())}>
        {SOURCE_FIELDS.map((key) => (
          <div key={key} className="field">
            <label htmlFor={`source-${key}`}>{capitalized(key)}</label>
            <Input id={`source-${key}`} value={draft[key]} onChange={(event) => people.updateSourceDraft({ [key]: event.target.value })} />
          </div>
        ))}
        <Actions>
          <Button type="submit" disabled={!canSaveSource(draft, saving)}>
            Save source
          </Button>
        </Actions>
      </form>
    </PeopleDialog>
  );
}

export function PeopleDialogs() {
  return (
    <>
      <PersonEditor />
      <RelationshipDialog />
      <AddSourceDialog />
    </>
  );
}
