import type { Person, PersonInput, Relationship, SourceDraft } from "../api/types";
import type { Store } from "../app/store";
import { analyticsPair } from "../frame/activity";
import type { Frame } from "../frame/frame";
import type { FrameState } from "../frame/state";
import { compareName } from "./order";
import {
  addedFact,
  emptySourceDraft,
  newPersonDraft,
  personSaveInput,
  toPersonInput,
  variantsText,
  type RelationshipDraft,
} from "./personText";
import type { PeopleState } from "./state";

// The People view's operations: opening and saving its three dialogs, attaching files and
// removing relationships. Every write goes through the frame's activity queue.
export class PeopleActions {
  constructor(
    private readonly store: Store<FrameState & PeopleState>,
    private readonly frame: Frame,
  ) {}

  private get state(): FrameState & PeopleState {
    return this.store.getState();
  }

  // The tree a write may start for: open, and not already saving.
  private writableTree(): string | null {
    const treeId = this.state.activeTreeId;
    if (treeId === null || this.frame.isBusy(treeId)) return null;
    return treeId;
  }

  setSearchText(peopleSearchText: string): void {
    this.store.setState({ peopleSearchText });
  }

  clearPlaceFilter(): void {
    this.store.setState({ placeFilterIds: null });
  }

  // The places map's shortcut: the People view lists the people recorded in a place.
  showPeople(personIds: string[]): void {
    this.store.setState({ placeFilterIds: new Set(personIds), selectedPersonId: personIds[0] ?? null, view: "people" });
  }

  // The list entry may be a light record, so an existing person is fetched afresh first.
  async openPersonEditor(person?: Pick<Person, "id">): Promise<void> {
    const treeId = this.state.activeTreeId;
    if (treeId !== null) this.frame.ensureSources(treeId);
    let draft = newPersonDraft();
    if (person && treeId !== null) {
      try {
        draft = toPersonInput(await this.frame.api.getPerson(treeId, person.id));
      } catch (error) {
        this.frame.showError(error);
        return;
      }
      if (this.frame.shownTreeId() !== treeId) return;
    }
    this.store.setState({ personDraft: draft, otherNamesText: variantsText(draft.variants), dialog: "person" });
  }

  updatePersonDraft(patch: Partial<PersonInput>): void {
    this.store.setState((state) => ({ personDraft: { ...state.personDraft, ...patch } }));
  }

  updateFact(index: number, patch: Partial<PersonInput["facts"][number]>): void {
    this.store.setState((state) => ({
      personDraft: {
        ...state.personDraft,
        facts: state.personDraft.facts.map((fact, at) => (at === index ? { ...fact, ...patch } : fact)),
      },
    }));
  }

  addFact(): void {
    this.store.setState((state) => ({ personDraft: { ...state.personDraft, facts: [...state.personDraft.facts, addedFact()] } }));
  }

  removeFact(index: number): void {
    this.store.setState((state) => ({
      personDraft: { ...state.personDraft, facts: state.personDraft.facts.filter((_, at) => at !== index) },
    }));
  }

  setOtherNamesText(otherNamesText: string): void {
    this.store.setState({ otherNamesText });
  }

  savePersonDraft(): void {
    const treeId = this.writableTree();
    if (treeId === null) return;
    const { personDraft, otherNamesText } = this.state;
    const input = personSaveInput(personDraft, otherNamesText);
    this.frame.closeDialog();
    void this.frame.runActivity(() => this.frame.api.savePerson(treeId, input), input.id ? "Person updated" : "Person added", {
      treeId,
      onCommit: (saved) => {
        if (this.frame.shownTreeId() !== treeId) return;
        this.store.setState((state) => {
          const others = state.peopleList.filter((entry) => entry.id !== saved.id);
          return { peopleList: [...others, saved].sort(compareName), selectedPersonId: saved.id };
        });
      },
      onError: (_, rowId) =>
        this.frame.keepDraft(rowId, { treeId, kind: "person", draft: input, variants: otherNamesText }),
    });
  }

  openRelationshipDialog(draft?: RelationshipDraft): void {
    this.store.setState({ relationshipDraft: draft ?? this.newRelationshipFrom(this.state.selectedPersonId ?? ""), dialog: "relationship" });
  }

  // Cleanup's "Connect": the person becomes the selected one, and the dialog opens over the
  // view the user is in with a link from them.
  connectPerson(personId: string): void {
    this.frame.selectPerson(personId);
    this.openRelationshipDialog(this.newRelationshipFrom(personId));
  }

  // Review's "Change relationship": the dialog corrects a stored relationship.
  correctRelationship(relationship: Pick<Relationship, "id" | "fromId" | "toId" | "kind" | "sourceId">): void {
    const { id, fromId, toId, kind, sourceId } = relationship;
    this.openRelationshipDialog({ id, fromId, toId, kind, sourceId });
  }

  // Cleanup's "Find duplicates": the People view lists the people of that name with this one
  // selected. A place filter would hide them, so it goes too.
  findDuplicatesOf(person: Pick<Person, "id" | "name">): void {
    this.store.setState({
      peopleSearchText: person.name === "?" ? "" : person.name,
      placeFilterIds: null,
      selectedPersonId: person.id,
      view: "people",
    });
  }

  // A parent link from this person to the first other person of the list.
  newRelationshipFrom(personId: string): RelationshipDraft {
    const other = this.state.peopleList.find((entry) => entry.id !== personId);
    return { fromId: personId, toId: other?.id ?? "", kind: "biological_parent", sourceId: null };
  }

  updateRelationshipDraft(patch: Partial<RelationshipDraft>): void {
    this.store.setState((state) => ({ relationshipDraft: { ...state.relationshipDraft, ...patch } }));
  }

  saveRelationshipDraft(): void {
    const treeId = this.writableTree();
    if (treeId === null) return;
    const draft = { ...this.state.relationshipDraft };
    this.frame.closeDialog();
    const { api } = this.frame;
    if (draft.id !== undefined) {
      const id = draft.id;
      void this.frame.runActivity(
        () => api.updateRelationship(treeId, id, draft.fromId, draft.toId, draft.kind, draft.sourceId),
        "Relationship updated",
        { treeId },
      );
    } else {
      void this.frame.runActivity(
        () => api.addRelationship(treeId, draft.fromId, draft.toId, draft.kind, draft.sourceId),
        "Relationship added",
        { treeId },
      );
    }
  }

  removeRelationship(relationshipId: string): void {
    const treeId = this.state.activeTreeId;
    if (treeId === null) return;
    void this.frame.runActivity(() => this.frame.api.removeRelationship(treeId, relationshipId), "Relationship removed");
  }

  openSourceDialog(): void {
    this.frame.openDialog("source");
  }

  updateSourceDraft(patch: Partial<SourceDraft>): void {
    this.store.setState((state) => ({ sourceDraft: { ...state.sourceDraft, ...patch } }));
  }

  saveSourceDraft(): void {
    const treeId = this.writableTree();
    if (treeId === null) return;
    const draft = { ...this.state.sourceDraft };
    this.store.setState({ dialog: null, sourceDraft: emptySourceDraft() });
    void this.frame.runActivity(() => this.frame.api.addSource(treeId, draft), "Source added", {
      treeId,
      onError: (_, rowId) => this.frame.keepDraft(rowId, { treeId, kind: "source", draft }),
      analytics: analyticsPair({ name: "source_added" }),
    });
  }

  async attachFileToPerson(): Promise<void> {
    const treeId = this.state.activeTreeId;
    const personId = this.state.selectedPersonId;
    if (treeId === null || personId === null) return;
    let path: unknown;
    try {
      path = await this.frame.dialogs.open({ multiple: false, filters: [] });
    } catch (error) {
      this.frame.showError(error);
      return;
    }
    if (typeof path !== "string" || path === "") return;
    void this.frame.runActivity(() => this.frame.api.addAttachment(treeId, personId, path), "Media copied into this tree", {
      treeId,
      working: "Copying media…",
    });
  }

  // "Reopen draft" hands back a failed save; the dialog of its kind takes it up here.
  takeReopenedDraft(): void {
    const reopened = this.state.reopenedDraft;
    if (!reopened) return;
    if (reopened.kind === "person") {
      this.store.setState({ personDraft: reopened.draft, otherNamesText: reopened.variants, reopenedDraft: null });
    } else {
      this.store.setState({ sourceDraft: reopened.draft, reopenedDraft: null });
    }
  }
}
