import * as Dialog from "@radix-ui/react-dialog";
import { Plus, Trash2 } from "lucide-react";
import { useEffect, type FormEvent, type ReactNode } from "react";
import { useShallow } from "zustand/react/shallow";
import type { LivingStatus, Person, SourceDraft } from "../api/types";
import { useAppState, usePage } from "../app/usePage";
import { Button } from "../components/Button";
import { DialogFrame } from "../components/DialogFrame";
import { Input, Textarea } from "../components/Input";
import { activeTreeSaving, type DialogName } from "../frame/state";
import { PersonPicker } from "./PersonPicker";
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

function SourceOptions() {
  const sources = useAppState((state) => state.sourceList);
  return (
    <>
      <option value="">No cited source yet</option>
      {sources.map((source) => (
        <option key={source.id} value={source.id}>
          {source.title}
        </option>
      ))}
    </>
  );
}

function FactEditor({ index }: { index: number }) {
  const { people } = usePage();
  const fact = useAppState((state) => state.personDraft.facts[index]);
  const number = index + 1;
  const update = people.updateFact.bind(people, index);
  return (
    <div className="fact-editor">
      <div className="fact-editor-head">
        <select aria-label={`Fact ${number} type`} value={fact.kind} onChange={(event) => update({ kind: event.target.value })}>
          {/* A stored kind outside the menu still shows as itself rather than as the first entry. */}
          {!(factKinds as readonly string[]).includes(fact.kind) && <option value={fact.kind}>{capitalized(fact.kind)}</option>}
          {factKinds.map((kind) => (
            <option key={kind} value={kind}>
              {capitalized(kind)}
            </option>
          ))}
        </select>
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
      <select
        aria-label={`Fact ${number} source`}
        value={fact.sourceId ?? ""}
        onChange={(event) => update({ sourceId: event.target.value === "" ? null : event.target.value })}
      >
        <SourceOptions />
      </select>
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
            <select
              id="living-status"
              value={draft.livingStatus}
              onChange={(event) => people.updatePersonDraft({ livingStatus: event.target.value as LivingStatus })}
            >
              <option value="unknown">Unknown</option>
              <option value="deceased">Deceased</option>
              <option value="living">Living</option>
            </select>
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
          <select
            id="relation-kind"
            value={draft.kind}
            onChange={(event) => actions.updateRelationshipDraft({ kind: event.target.value as typeof draft.kind })}
          >
            {relationshipKindLabels.map(([kind, label]) => (
              <option key={kind} value={kind}>
                {label}
              </option>
            ))}
          </select>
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
          <select
            id="relation-source"
            value={draft.sourceId ?? ""}
            onChange={(event) => actions.updateRelationshipDraft({ sourceId: event.target.value === "" ? null : event.target.value })}
          >
            <SourceOptions />
          </select>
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
