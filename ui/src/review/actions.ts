import type { BirthplaceResolutionInput, Issue, Person, ResolutionInput } from "../api/types";
import type { PageStorage, Store } from "../app/store";
import { analyticsPair } from "../frame/activity";
import type { Frame, TreeEvent } from "../frame/frame";
import type { FrameState } from "../frame/state";
import type { PeopleActions } from "../people/actions";
import {
  BIRTHPLACE_INCOMPLETE,
  birthplaceComplete,
  defaultProposal,
  draftFromSuggestion,
  issueRelationship,
  mergeQuestion,
  recordedBirthplaces,
  SUGGESTION_FALLBACK,
} from "./proposal";
import { issueAfterReload, isOpenIssue, queueSuccessor, REVIEW_SORT_KEY, type IssueReturn, type ReviewSort } from "./queue";
import { aiUsable, birthplaceDraftOf, detailSignature, reviewQueue, selectedIssue, type ReviewState } from "./state";

const APPLIED_FIX = analyticsPair({ name: "issue_reviewed", reviewAction: "applied_fix" });
const MARKED_REVIEWED = analyticsPair({ name: "issue_reviewed", reviewAction: "marked_reviewed" });
const DISMISSED = analyticsPair({ name: "issue_reviewed", reviewAction: "dismissed" });

type Confirm = (question: string) => boolean;

// The Review view's operations: the queue's settings, the selected item, its suggestion and
// the changes made from it. Every change goes through the frame's activity queue.
export class ReviewActions {
  // Where the queue comes back to after a reload (see issueAfterReload), and the row named as
  // the next one before the last change.
  private issueReturn: IssueReturn | null = null;
  private successor: { from: string; key: string | null } | null = null;
  // The selected item's working state and what it was prepared from; an answer for an older
  // preparation is dropped.
  private preparedFor: string | null = null;
  private detailGeneration = 0;

  constructor(
    private readonly store: Store<FrameState & ReviewState>,
    private readonly frame: Frame,
    private readonly people: PeopleActions,
    private readonly storage: PageStorage | null,
  ) {
    frame.onTreeEvent((event) => this.followTree(event));
  }

  // --- the queue ---------------------------------------------------------------------------

  setSort(reviewSort: ReviewSort): void {
    this.store.setState({ reviewSort });
    this.storage?.setItem(REVIEW_SORT_KEY, reviewSort);
  }

  setFilter(reviewFilter: string): void {
    this.store.setState({ reviewFilter });
  }

  setShowSettled(showSettled: boolean): void {
    this.store.setState({ showSettled });
  }

  // A click on a row starts the item afresh, also the one already open.
  openItem(key: string): void {
    this.store.setState({ birthplaceDraft: null });
    this.select(key);
    this.prepare();
  }

  // Another item drops the birthplace draft of the one before; a reload that selects the same
  // item again keeps it.
  select(key: string | null): void {
    this.store.setState((state) =>
      key === null
        ? { selectedIssueKey: null }
        : {
            selectedIssueKey: key,
            mergePlanValid: false,
            birthplaceDraft: state.birthplaceDraft?.key === key ? state.birthplaceDraft : null,
          },
    );
  }

  private followTree(event: TreeEvent): void {
    if (event.kind === "opened") {
      this.issueReturn = null;
      this.select(null);
    } else if (event.kind === "reloading") {
      this.rememberSelection();
      this.select(null);
    } else if (event.kind === "closed") {
      this.issueReturn = null;
    } else if (event.list === "issues") {
      this.select(issueAfterReload(this.store.getState().issueList, this.issueReturn));
      this.issueReturn = null;
    }
  }

  // Kept until the next issue list arrives, so two reloads in a row still come back to it.
  private rememberSelection(): void {
    const { selectedIssueKey: key, issueList } = this.store.getState();
    if (key === null) return;
    const issue = issueList.find((entry) => entry.key === key);
    const successor = this.successor?.from === key ? this.successor.key : null;
    this.issueReturn = { key, wasOpen: issue === undefined || isOpenIssue(issue), successor };
    this.successor = null;
  }

  // Every change may change or settle the item; after the reload the queue moves on to the
  // row that followed it.
  private leaving(issue: Issue): void {
    this.successor = { from: issue.key, key: queueSuccessor(reviewQueue(this.store.getState()).rows, issue.key) };
  }

  // --- the selected item's working state ---------------------------------------------------

  // Called while the view shows the item: prepares it again when what it was prepared from
  // changed, or when the view was left in the meantime.
  followDetail(): void {
    if (detailSignature(this.store.getState()) !== this.preparedFor) this.prepare();
  }

  // The view is gone: a suggestion still on its way is not wanted.
  releaseDetail(): void {
    this.preparedFor = null;
    this.detailGeneration += 1;
  }

  // The default proposal at once and, where the local AI can help with an open item, its
  // suggestion when it arrives.
  private prepare(): void {
    const state = this.store.getState();
    const generation = ++this.detailGeneration;
    this.preparedFor = detailSignature(state);
    const issue = selectedIssue(state);
    const treeId = state.activeTreeId;
    const cleared = { suggestion: null, suggestionLoading: false };
    if (!issue || issue.kind === "birthplace" || treeId === null) {
      this.store.setState({ ...cleared, resolutionDraft: null });
      return;
    }
    if (!aiUsable(state)) {
      this.store.setState({ ...cleared, resolutionDraft: defaultProposal(issue, state.peopleList) });
      return;
    }
    if (issue.dismissed || issue.reviewed) {
      this.store.setState({ ...cleared, resolutionDraft: null });
      return;
    }
    this.store.setState({ suggestion: null, suggestionLoading: true, resolutionDraft: defaultProposal(issue, state.peopleList) });
    const key = issue.key;
    const current = () => generation === this.detailGeneration;
    this.frame.api.getOrCreateIssueSuggestion(treeId, key, state.selectedModel).then(
      (answer) => {
        if (!current()) return;
        this.store.setState((now) => ({
          suggestion: { ...answer, key },
          resolutionDraft: draftFromSuggestion(answer, now.resolutionDraft),
          suggestionLoading: false,
        }));
      },
      () => {
        if (current()) this.store.setState({ suggestion: { ...SUGGESTION_FALLBACK, key }, suggestionLoading: false });
      },
    );
  }

  setDraft(resolutionDraft: ResolutionInput | null): void {
    this.store.setState({ resolutionDraft });
  }

  setMergePlanValid(mergePlanValid: boolean): void {
    this.store.setState({ mergePlanValid });
  }

  setBirthplaceDraft(draft: BirthplaceResolutionInput | null): void {
    this.store.setState(({ selectedIssueKey: key }) => ({
      birthplaceDraft: draft && key !== null ? { key, draft } : null,
    }));
  }

  // --- changes from the item ---------------------------------------------------------------

  // The selected item of the open tree, which every change from the item starts from.
  private target(): { state: FrameState & ReviewState; issue: Issue; treeId: string } | null {
    const state = this.store.getState();
    const issue = selectedIssue(state);
    return issue && state.activeTreeId !== null ? { state, issue, treeId: state.activeTreeId } : null;
  }

  // "Edit person" (index 0) and "Edit related person" (index 1).
  editPerson(index: number): void {
    const state = this.store.getState();
    const issue = selectedIssue(state);
    const person = state.peopleList.find((candidate) => candidate.id === issue?.personIds[index]);
    if (person) this.editChosen(person);
  }

  editChosen(person: Person): void {
    const issue = selectedIssue(this.store.getState());
    if (!issue) return;
    this.leaving(issue);
    void this.people.openPersonEditor(person);
  }

  correctRelationship(): void {
    const state = this.store.getState();
    const issue = selectedIssue(state);
    const link = issue && issueRelationship(issue, state.relationshipList);
    if (!issue || !link) return;
    this.leaving(issue);
    this.people.correctRelationship(link);
  }

  removeRelationship(confirm: Confirm): void {
    const target = this.target();
    const link = target && issueRelationship(target.issue, target.state.relationshipList);
    if (!target || !link) return;
    if (!confirm("Remove this relationship? This can be undone only by restoring it manually.")) return;
    this.leaving(target.issue);
    void this.frame.runActivity(() => this.frame.api.removeRelationship(target.treeId, link.id), "Relationship removed");
  }

  apply(confirm: Confirm): void {
    const target = this.target();
    const draft = target?.state.resolutionDraft;
    if (!target || !draft || target.state.issuesLoading) return;
    const { state, issue, treeId } = target;
    if (draft.operation === "merge_people" && !confirm(mergeQuestion(state.peopleList, draft))) return;
    const resolution = structuredClone(draft);
    this.applyFix(
      issue,
      "Review change applied",
      () => this.frame.api.applyIssueResolution(treeId, issue.key, issue.revision, resolution),
      () => this.store.setState({ suggestion: null, resolutionDraft: null }),
    );
  }

  submitBirthplace(): void {
    const target = this.target();
    const draft = target && birthplaceDraftOf(target.state);
    if (!target || !draft) return;
    const { state, issue, treeId } = target;
    if (!birthplaceComplete(draft, recordedBirthplaces(issue, state.peopleList))) {
      this.frame.showError(BIRTHPLACE_INCOMPLETE);
      return;
    }
    const resolution = structuredClone(draft);
    this.applyFix(
      issue,
      "Birthplace variation reviewed",
      () => this.frame.api.resolveBirthplaceConflict(treeId, issue.key, issue.revision, resolution),
      () => this.store.setState({ birthplaceDraft: null }),
    );
  }

  // A change that settles the item and that the user can undo from the toast.
  private applyFix(issue: Issue, label: string, write: () => Promise<string>, onCommit: () => void): void {
    this.leaving(issue);
    void this.frame.runActivity(write, label, { undoChangeId: (changeId) => changeId, analytics: APPLIED_FIX, onCommit });
  }

  markReviewed(): void {
    const target = this.target();
    if (!target) return;
    const { issue, treeId } = target;
    const label = issue.kind === "duplicate" ? "Records marked not duplicates" : "Review item marked reviewed";
    this.leaving(issue);
    void this.frame.runActivity(() => this.frame.api.markIssueReviewed(treeId, issue.key, issue.fingerprint), label, {
      analytics: MARKED_REVIEWED,
    });
  }

  dismiss(): void {
    const target = this.target();
    if (!target) return;
    const { issue, treeId } = target;
    this.leaving(issue);
    void this.frame.runActivity(() => this.frame.api.dismissIssue(treeId, issue.key, issue.fingerprint), "Issue dismissed", {
      analytics: DISMISSED,
    });
  }
}
