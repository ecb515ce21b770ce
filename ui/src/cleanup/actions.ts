import type { PersonDeletionPreview, RelationshipKind } from "../api/types";
import type { PageStorage, Store } from "../app/store";
import type { Frame } from "../frame/frame";
import type { FrameState } from "../frame/state";
import { INTENTIONAL_UNKNOWNS_KEY, type CleanupFilter, type DisconnectedGroup } from "./cleanup";
import type { CleanupState } from "./state";

export type BranchDraft = { group: DisconnectedGroup; fromId: string; toId: string; kind: string; sourceId: string | null };

function toggled(ids: string[], id: string): string[] {
  return ids.includes(id) ? ids.filter((entry) => entry !== id) : [...ids, id];
}

// The Cleanup view's operations: its category and selection, deleting reviewed records and
// keeping, reopening or connecting separate branches.
export class CleanupActions {
  constructor(
    private readonly store: Store<FrameState & CleanupState>,
    private readonly frame: Frame,
    private readonly storage: PageStorage | null,
  ) {}

  setFilter(cleanupFilter: CleanupFilter): void {
    this.store.setState({ cleanupFilter });
  }

  toggleSelected(personId: string): void {
    this.store.setState((state) => ({ cleanupSelection: toggled(state.cleanupSelection, personId) }));
  }

  setSelection(cleanupSelection: string[]): void {
    this.store.setState({ cleanupSelection });
  }

  toggleIntentional(personId: string): void {
    const intentionalUnknowns = toggled(this.store.getState().intentionalUnknowns, personId);
    this.store.setState({ intentionalUnknowns });
    this.storage?.setItem(INTENTIONAL_UNKNOWNS_KEY, JSON.stringify(intentionalUnknowns));
  }

  // What deleting the selection would take with it; nothing when the preview fails.
  async previewDeletion(): Promise<PersonDeletionPreview[] | null> {
    const { activeTreeId: treeId, cleanupSelection } = this.store.getState();
    if (treeId === null) return null;
    try {
      return await this.frame.api.previewPeopleDeletion(treeId, cleanupSelection);
    } catch (error) {
      this.frame.showError(error);
      return null;
    }
  }

  deletePeople(personIds: string[]): void {
    const treeId = this.store.getState().activeTreeId;
    if (treeId === null) return;
    this.store.setState({ cleanupSelection: [] });
    void this.frame.runActivity(() => this.frame.api.deletePeople(treeId, personIds), "Selected records deleted");
  }

  keepGroup(group: DisconnectedGroup): void {
    const treeId = this.store.getState().activeTreeId;
    if (treeId === null) return;
    void this.frame.runActivity(() => this.frame.api.markDisconnectedGroupIntentional(treeId, group.memberIds), "Separate branch kept", {
      onCommit: () => this.store.setState((state) => ({ intentionalGroups: [...state.intentionalGroups, group.fingerprint] })),
    });
  }

  reopenGroup(group: DisconnectedGroup): void {
    const treeId = this.store.getState().activeTreeId;
    if (treeId === null) return;
    void this.frame.runActivity(() => this.frame.api.reopenDisconnectedGroup(treeId, group.memberIds), "Separate branch reopened", {
      onCommit: () =>
        this.store.setState((state) => ({
          intentionalGroups: state.intentionalGroups.filter((entry) => entry !== group.fingerprint),
        })),
    });
  }

  connectBranches(draft: BranchDraft): void {
    const treeId = this.store.getState().activeTreeId;
    if (treeId === null) return;
    this.frame.closeDialog();
    const { fromId, toId, kind, sourceId } = draft;
    void this.frame.runActivity(
      () => this.frame.api.addRelationship(treeId, fromId, toId, kind as RelationshipKind, sourceId),
      "Branches connected",
    );
  }
}
