import * as Dialog from "@radix-ui/react-dialog";
import { GitBranch, LoaderCircle, Trash2 } from "lucide-react";
import { useMemo, useState } from "react";
import { useShallow } from "zustand/react/shallow";
import type { Person, PersonDeletionPreview } from "../api/types";
import { useAppState, usePage } from "../app/usePage";
import { Button } from "../components/Button";
import { DialogFrame } from "../components/DialogFrame";
import { activeTreeSaving } from "../frame/state";
import {
  branchNames,
  buildCleanupRecords,
  CLEANUP_CATEGORIES,
  CLEANUP_LIMIT,
  deleteConfirmText,
  filterRecords,
  type CleanupFilter,
  type CleanupRecord,
  type DisconnectedGroup,
} from "../cleanup/cleanup";
import type { BranchDraft } from "../cleanup/actions";
import { PersonPicker } from "../people/PersonPicker";
import { relationshipKindLabels } from "../people/personText";

const LABELS = Object.fromEntries(CLEANUP_CATEGORIES.map((entry) => [entry.key, entry.label]));

export type CleanupViewProps = {
  records: CleanupRecord[];
  groups: DisconnectedGroup[];
  showIntentionalGroups: boolean;
  filter: CleanupFilter;
  selectedIds: string[];
  dependencies: PersonDeletionPreview[] | null;
  onFilter: (filter: CleanupFilter) => void;
  onToggleIntentionalGroups: () => void;
  onReviewGroup: (group: DisconnectedGroup) => void;
  onKeepGroup: (group: DisconnectedGroup) => void;
  onReopenGroup: (group: DisconnectedGroup) => void;
  onSelect: (personId: string) => void;
  onSelectAll: (ids: string[]) => void;
  onEdit: (person: Person) => void;
  onConnect: (person: Person) => void;
  onFindDuplicates: (person: Person) => void;
  onMarkIntentional: (person: Person) => void;
  onPreviewDelete: () => void;
  onCancelDelete: () => void;
  onDelete: () => void;
};

export function CleanupView(props: CleanupViewProps) {
  const shown = props.records.slice(0, CLEANUP_LIMIT);
  const shownIds = shown.map((record) => record.person.id);
  const allShownSelected = shown.length > 0 && shownIds.every((id) => props.selectedIds.includes(id));
  // The branches are no category of their own: a chosen category shows its records alone.
  const groups = props.filter === "all" ? props.groups : [];
  const open = groups.filter((group) => !group.acknowledged);
  const kept = groups.filter((group) => group.acknowledged);
  return (
    <div className="cleanup-view">
      <div className="page-head">
        <div>
          <span className="eyebrow">REVIEW BEFORE REMOVING</span>
          <h1>Data cleanup</h1>
          <p>Prioritize incomplete records without treating disconnected families or unknown names as errors by default.</p>
        </div>
      </div>
      <div className="cleanup-controls">
        <div>
          {CLEANUP_CATEGORIES.map((entry) => (
            <button
              key={entry.key}
              type="button"
              className={props.filter === entry.key ? "selected" : undefined}
              onClick={() => props.onFilter(entry.key)}
            >
              {entry.label}
            </button>
          ))}
        </div>
        {shown.length > 0 && (
          <label className="subtle-check">
            <input
              type="checkbox"
              checked={allShownSelected}
              onChange={() => props.onSelectAll(allShownSelected ? [] : shownIds)}
            />
            Select shown
          </label>
        )}
      </div>
      {open.length > 0 && (
        <section className="branch-review">
          <span className="eyebrow">SEPARATE FAMILY BRANCHES</span>
          <h2>Review only if you expected a connection</h2>
          <p>
            These people are connected to each other, but not to anyone else in this tree. That is common in imported or
            incomplete records.
          </p>
          {open.map((group) => (
            <div key={group.fingerprint} className="branch-card">
              <div>
                <strong>{group.members.length} people in this branch</strong>
                <span>
                  {branchNames(group, 5)}
                  {group.members.length > 5 ? ` +${group.members.length - 5} more` : ""}
                </span>
              </div>
              <div>
                <Button size="sm" variant="outline" onClick={() => props.onReviewGroup(group)}>
                  Review & connect
                </Button>
                <Button size="sm" variant="ghost" onClick={() => props.onKeepGroup(group)}>
                  Keep separate
                </Button>
              </div>
            </div>
          ))}
        </section>
      )}
      {kept.length > 0 && (
        <section className="intentional-branches">
          <button type="button" onClick={props.onToggleIntentionalGroups}>
            {props.showIntentionalGroups ? "Hide" : "Show"} {kept.length} intentional separate branch
            {kept.length === 1 ? "" : "es"}
          </button>
          {props.showIntentionalGroups &&
            kept.map((group) => (
              <div key={group.fingerprint}>
                <span>
                  {group.members.length} people · {branchNames(group, 3)}
                </span>
                <Button size="sm" variant="outline" onClick={() => props.onReopenGroup(group)}>
                  Resume review
                </Button>
              </div>
            ))}
        </section>
      )}
      {props.dependencies && (
        <section className="cleanup-preview" aria-label="Deletion dependency preview">
          <h2>Deletion dependency preview</h2>
          <p>
            Deleting removes the selected people and their recorded facts and relationships. Attached files remain in
            your local media folder for safety.
          </p>
          {props.dependencies.map((row) => (
            <p key={row.personId} className="preview-line">
              {row.name} · {row.relationships} relationships · {row.facts} facts · {row.attachments} attachments
            </p>
          ))}
          <div className="issue-actions">
            <Button variant="outline" onClick={props.onCancelDelete}>
              Cancel
            </Button>
            <Button variant="destructive" onClick={props.onDelete}>
              <Trash2 size={15} /> Delete after review
            </Button>
          </div>
        </section>
      )}
      {shown.length === 0 ? (
        <div className="empty-block">
          <h2>No matching cleanup suggestions</h2>
          <p>Try another category. Clean records remain untouched.</p>
        </div>
      ) : (
        <div className="cleanup-list">
          {shown.map((record) => (
            <CleanupRow key={record.person.id} record={record} selected={props.selectedIds.includes(record.person.id)} {...props} />
          ))}
          {props.records.length > CLEANUP_LIMIT && (
            <p className="quiet">Showing the first 200 suggestions. Choose a category to narrow the list.</p>
          )}
        </div>
      )}
      {props.selectedIds.length > 0 && !props.dependencies && (
        <div className="cleanup-bulk">
          <span>{props.selectedIds.length} selected</span>
          <Button size="sm" onClick={props.onPreviewDelete}>
            Preview deletion
          </Button>
        </div>
      )}
    </div>
  );
}

function CleanupRow(props: CleanupViewProps & { record: CleanupRecord; selected: boolean }) {
  const { record } = props;
  const person = record.person;
  return (
    <article className="cleanup-row">
      <label>
        <input
          type="checkbox"
          aria-label={`Select ${person.name || "Unnamed person"}`}
          checked={props.selected}
          onChange={() => props.onSelect(person.id)}
        />
      </label>
      <div>
        <h2>
          {person.name.trim() === "" ? "Unnamed person" : person.name}
          {record.intentional && <span className="intentional-tag">Intentional unknown</span>}
        </h2>
        <p>{record.evidence}</p>
        <div className="cleanup-tags">
          {record.categories.map((category) => (
            <span key={category}>{LABELS[category]}</span>
          ))}
        </div>
        <small>
          Deterministic evidence: {person.facts.length} facts, {person.variants.length} alternate names.
        </small>
      </div>
      <div className="cleanup-actions">
        <Button size="sm" variant="outline" onClick={() => props.onEdit(person)}>
          Edit
        </Button>
        <Button size="sm" variant="outline" onClick={() => props.onConnect(person)}>
          Connect
        </Button>
        <Button size="sm" variant="outline" onClick={() => props.onFindDuplicates(person)}>
          Find duplicates
        </Button>
        {person.name === "?" && (
          <Button size="sm" variant="ghost" onClick={() => props.onMarkIntentional(person)}>
            {record.intentional ? "Resume cleanup" : "Mark intentional"}
          </Button>
        )}
      </div>
    </article>
  );
}

// Connects the cleanup view to the page: its state, its reads and its writes.
export function CleanupPage() {
  const { frame, people, cleanup } = usePage();
  const s = useAppState(
    useShallow((state) => ({
      treeId: state.activeTreeId,
      people: state.peopleList,
      relationships: state.relationshipList,
      loaded: state.fullPeopleLoaded,
      groups: state.intentionalGroups,
      unknowns: state.intentionalUnknowns,
      filter: state.cleanupFilter,
      selection: state.cleanupSelection,
    })),
  );
  const [preview, setPreview] = useState<PersonDeletionPreview[] | null>(null);
  const [showKept, setShowKept] = useState(false);
  const [branchDraft, setBranchDraft] = useState<BranchDraft | null>(null);

  const built = useMemo(
    () => (s.loaded ? buildCleanupRecords(s.people, s.relationships, s.unknowns, s.groups) : null),
    [s.loaded, s.people, s.relationships, s.unknowns, s.groups],
  );
  if (!built || s.treeId === null) {
    return (
      <div className="empty-block">
        <LoaderCircle className="spin" size={22} />
        <p>Preparing cleanup suggestions…</p>
      </div>
    );
  }

  const previewDelete = () => {
    void cleanup.previewDeletion().then((answer) => answer && setPreview(answer));
  };
  const deleteReviewed = () => {
    if (!preview || !window.confirm(deleteConfirmText(preview.length))) return;
    setPreview(null);
    cleanup.deletePeople(preview.map((row) => row.personId));
  };

  return (
    <>
      <CleanupView
        records={filterRecords(built.records, s.filter)}
        groups={built.groups}
        showIntentionalGroups={showKept}
        filter={s.filter}
        selectedIds={s.selection}
        dependencies={preview}
        onFilter={(filter) => cleanup.setFilter(filter)}
        onToggleIntentionalGroups={() => setShowKept(!showKept)}
        onReviewGroup={(group) => {
          setBranchDraft({ group, fromId: group.memberIds[0], toId: "", kind: "", sourceId: null });
          frame.openDialog("branch");
        }}
        onKeepGroup={(group) => cleanup.keepGroup(group)}
        onReopenGroup={(group) => cleanup.reopenGroup(group)}
        onSelect={(id) => cleanup.toggleSelected(id)}
        onSelectAll={(ids) => cleanup.setSelection(ids)}
        onEdit={(person) => void people.openPersonEditor(person)}
        onConnect={(person) => people.connectPerson(person.id)}
        onFindDuplicates={(person) => people.findDuplicatesOf(person)}
        onMarkIntentional={(person) => cleanup.toggleIntentional(person.id)}
        onPreviewDelete={previewDelete}
        onCancelDelete={() => setPreview(null)}
        onDelete={deleteReviewed}
      />
      {branchDraft && <ConnectBranchesDialog draft={branchDraft} setDraft={setBranchDraft} />}
    </>
  );
}

function ConnectBranchesDialog({ draft, setDraft }: { draft: BranchDraft; setDraft: (draft: BranchDraft) => void }) {
  const { frame, cleanup } = usePage();
  const { open, people, sources, saving } = useAppState(
    useShallow((state) => ({
      open: state.dialog === "branch",
      people: state.peopleList,
      sources: state.sourceList,
      saving: activeTreeSaving(state),
    })),
  );
  const outside = useMemo(() => {
    const members = new Set(draft.group.memberIds);
    return people.filter((person) => !members.has(person.id));
  }, [people, draft.group]);
  return (
    <Dialog.Root open={open} onOpenChange={(opened) => !opened && frame.closeDialog()}>
      <DialogFrame>
        <Dialog.Title className="dialog-title">Connect separate branches</Dialog.Title>
        <Dialog.Description className="dialog-subtitle">
          A missing link does not prove a relationship. Add one only when your records support it.
        </Dialog.Description>
        <PersonPicker
          id="branch-from"
          label="Person in this branch"
          findLabel="Find a person in this branch"
          people={draft.group.members}
          value={draft.fromId}
          onChange={(fromId) => setDraft({ ...draft, fromId })}
        />
        <PersonPicker
          id="branch-to"
          label="Connect to a person outside this branch"
          findLabel="Find a person outside this branch"
          people={outside}
          value={draft.toId}
          emptyChoice="Choose a person"
          onChange={(toId) => setDraft({ ...draft, toId })}
        />
        <div className="field">
          <label htmlFor="branch-kind">Documented relationship</label>
          <select id="branch-kind" value={draft.kind} onChange={(event) => setDraft({ ...draft, kind: event.target.value })}>
            <option value="">Choose relationship type</option>
            {relationshipKindLabels.map(([kind, label]) => (
              <option key={kind} value={kind}>
                {label}
              </option>
            ))}
          </select>
        </div>
        <div className="field">
          <label htmlFor="branch-source">
            Supporting source <span className="quiet">optional</span>
          </label>
          <select
            id="branch-source"
            value={draft.sourceId ?? ""}
            onChange={(event) => setDraft({ ...draft, sourceId: event.target.value || null })}
          >
            <option value="">No cited source yet</option>
            {sources.map((source) => (
              <option key={source.id} value={source.id}>
                {source.title}
              </option>
            ))}
          </select>
        </div>
        <div className="dialog-actions">
          <Button variant="outline" onClick={() => frame.closeDialog()}>
            Cancel
          </Button>
          <Button onClick={() => cleanup.connectBranches(draft)} disabled={saving || draft.toId === "" || draft.kind === ""}>
            <GitBranch size={15} /> Add documented relationship
          </Button>
        </div>
      </DialogFrame>
    </Dialog.Root>
  );
}
