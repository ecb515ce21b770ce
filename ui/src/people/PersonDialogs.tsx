import * as Dialog from "@radix-ui/react-dialog";
import { Plus, Trash2 } from "lucide-react";
import { useEffect, type FormEvent, type ReactNode } from "react";
import type { LivingStatus, Person, SourceDraft } from "../api/types";
import { Button } from "../components/Button";
import { DialogFrame } from "../components/DialogFrame";
import { Input, Textarea } from "../components/Input";
import { shallowEqual, useFrame, useFrameSelector } from "../frame/context";
import { activeTreeSaving, type DialogName } from "../frame/state";
import { peopleFlows } from "./flows";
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
  const { frame } = useFrame();
  const open = useFrameSelector((state) => state.dialog === props.name);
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
  const { frame } = useFrame();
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
  const sources = useFrameSelector((state) => state.sourceList);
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
  const { frame } = useFrame();
  const flows = peopleFlows(frame);
  const fact = useFrameSelector((state) => state.personDraft.facts[index]);
  const number = index + 1;
  const update = flows.updateFact.bind(flows, index);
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
        <button type="button" aria-label={`Remove fact ${number}`} onClick={() => flows.removeFact(index)}>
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
  const { frame } = useFrame();
  const waiting = useFrameSelector((state) => state.reopenedDraft?.kind === kind);
  useEffect(() => {
    if (waiting) peopleFlows(frame).takeReopenedDraft();
  }, [frame, waiting]);
}

export function PersonEditor() {
  const { frame } = useFrame();
  const flows = peopleFlows(frame);
  useReopenedDraft("person");
  const { draft, otherNamesText, saving } = useFrameSelector(
    (state) => ({ draft: state.personDraft, otherNamesText: state.otherNamesText, saving: activeTreeSaving(state) }),
    shallowEqual,
  );
  return (
    <PeopleDialog
      name="person"
      className="person-dialog"
      title={draft.id ? "Edit person" : "Add a person"}
      subtitle="Keep uncertainty visible. Approximate, before, and after dates can be written as they appear in your evidence."
    >
      <form onSubmit={onSubmit(() => flows.savePersonDraft())}>
        <div className="field">
          <label htmlFor="person-name">Name</label>
          <Input id="person-name" autoFocus value={draft.name} onChange={(event) => flows.updatePersonDraft({ name: event.target.value })} />
        </div>
        <div className="field">
          <label htmlFor="person-variants">
            Other names <span className="quiet">· comma separated</span>
          </label>
          <Input
            id="person-variants"
            placeholder="Maiden name, spelling variants"
            value={otherNamesText}
            onChange={(event) => flows.setOtherNamesText(event.target.value)}
          />
        </div>
        <div className="field-row">
          <div className="field">
            <label htmlFor="living-status">Living status</label>
            <select
              id="living-status"
              value={draft.livingStatus}
              onChange={(event) => flows.updatePersonDraft({ livingStatus: event.target.value as LivingStatus })}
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
              onChange={(event) => flows.updatePersonDraft({ sex: event.target.value })}
            />
          </div>
        </div>
        <div className="form-divider">
          <span>FACTS &amp; EVENTS</span>
          <Button type="button" variant="ghost" size="sm" onClick={() => flows.addFact()}>
            <Plus size={14} aria-hidden="true" /> Add fact
          </Button>
        </div>
        {draft.facts.map((fact, index) => (
          <FactEditor key={fact.id ?? `new-${index}`} index={index} />
        ))}
        <div className="field">
          <label htmlFor="person-notes">Research notes</label>
          <Textarea id="person-notes" value={draft.notes} onChange={(event) => flows.updatePersonDraft({ notes: event.target.value })} />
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
  const { frame } = useFrame();
  const flows = peopleFlows(frame);
  // Closed, the dialog draws nothing: it follows the people list (100,000 options on a large
  // tree, made again at each change) only while it is open.
  const { draft, people, saving } = useFrameSelector(
    (state) => ({
      draft: state.relationshipDraft,
      people: state.dialog === "relationship" ? state.peopleList : NO_PEOPLE,
      saving: activeTreeSaving(state),
    }),
    shallowEqual,
  );
  return (
    <PeopleDialog
      name="relationship"
      title={draft.id ? "Correct relationship" : "Connect two people"}
      subtitle="Choose the relationship as it is supported by your evidence."
    >
      <form onSubmit={onSubmit(() => flows.saveRelationshipDraft())}>
        <PersonPicker
          id="relation-from"
          label="First person"
          findLabel="Find the first person"
          people={people}
          value={draft.fromId}
          onChange={(fromId) => flows.updateRelationshipDraft({ fromId })}
        />
        <div className="field">
          <label htmlFor="relation-kind">Relationship</label>
          <select
            id="relation-kind"
            value={draft.kind}
            onChange={(event) => flows.updateRelationshipDraft({ kind: event.target.value as typeof draft.kind })}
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
          onChange={(toId) => flows.updateRelationshipDraft({ toId })}
        />
        <div className="field">
          <label htmlFor="relation-source">Supporting source</label>
          <select
            id="relation-source"
            value={draft.sourceId ?? ""}
            onChange={(event) => flows.updateRelationshipDraft({ sourceId: event.target.value === "" ? null : event.target.value })}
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
  const { frame } = useFrame();
  const flows = peopleFlows(frame);
  useReopenedDraft("source");
  const { draft, saving } = useFrameSelector((state) => ({ draft: state.sourceDraft, saving: activeTreeSaving(state) }), shallowEqual);
  return (
    <PeopleDialog name="source" title="Add a source" subtitle="A source can be cited by any fact or relationship in this tree.">
      <form onSubmit={onSubmit(() => flows.saveSourceDraft())}>
        {SOURCE_FIELDS.map((key) => (
          <div key={key} className="field">
            <label htmlFor={`source-${key}`}>{capitalized(key)}</label>
            <Input id={`source-${key}`} value={draft[key]} onChange={(event) => flows.updateSourceDraft({ [key]: event.target.value })} />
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
