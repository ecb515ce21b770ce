import type { BirthplaceResolutionInput, Issue, IssueSuggestion, ResolutionInput } from "../api/types";
import type { PageStorage } from "../app/store";
import { activeTreeSaving, type FrameState } from "../frame/state";
import { buildQueue, readReviewSort, REVIEW_SORT_KEY, type ReviewSort } from "./queue";

export type HeldSuggestion = IssueSuggestion & { key: string };

// The Review view's queue settings, its selected item and that item's working state.
export type ReviewState = {
  selectedIssueKey: string | null;
  reviewSort: ReviewSort;
  reviewFilter: string;
  showSettled: boolean;
  // Prepared afresh for each item the user opens (see ReviewActions).
  resolutionDraft: ResolutionInput | null;
  suggestion: HeldSuggestion | null;
  suggestionLoading: boolean;
  mergePlanValid: boolean;
  // Kept by issue key while a reload selects the same issue again.
  birthplaceDraft: { key: string; draft: BirthplaceResolutionInput } | null;
};

export function initialReviewState(storage: PageStorage | null): ReviewState {
  return {
    selectedIssueKey: null,
    reviewSort: readReviewSort(storage?.getItem(REVIEW_SORT_KEY) ?? null),
    reviewFilter: "all",
    showSettled: false,
    resolutionDraft: null,
    suggestion: null,
    suggestionLoading: false,
    mergePlanValid: false,
    birthplaceDraft: null,
  };
}

type ReviewPage = FrameState & ReviewState;

export function selectedIssue(state: ReviewPage): Issue | undefined {
  return state.issueList.find((issue) => issue.key === state.selectedIssueKey);
}

// What the queue is built from.
export function queueInputs(state: ReviewPage) {
  return {
    issueList: state.issueList,
    reviewSort: state.reviewSort,
    reviewFilter: state.reviewFilter,
    showSettled: state.showSettled,
  };
}

export function reviewQueue(state: ReturnType<typeof queueInputs>): ReturnType<typeof buildQueue> {
  return buildQueue(state.issueList, {
    sort: state.reviewSort,
    filter: state.reviewFilter,
    showReviewedAndDismissed: state.showSettled,
  });
}

// What comparing two possible duplicates reads: the tree's records and the draft's merge plan.
export function comparisonInputs(state: ReviewPage) {
  return {
    people: state.peopleList,
    relationships: state.relationshipList,
    sources: state.sourceList,
    draft: state.resolutionDraft,
  };
}

// Whether the local AI can be asked for a suggestion.
export function aiUsable(state: FrameState): boolean {
  return !!state.ollamaStatus?.available && state.selectedModel !== "";
}

// The suggestion, while it is the selected item's.
export function heldSuggestion(state: ReviewState): HeldSuggestion | null {
  return state.suggestion?.key === state.selectedIssueKey ? state.suggestion : null;
}

// No change starts while the tree saves or its review items are on their way.
export function reviewBusy(state: ReviewPage): boolean {
  return activeTreeSaving(state) || state.issuesLoading;
}

export function birthplaceDraftOf(state: ReviewState): BirthplaceResolutionInput | null {
  const held = state.birthplaceDraft;
  return held && held.key === state.selectedIssueKey ? held.draft : null;
}

// What the selected item's working state was prepared from; when any of it changes, the item
// starts afresh.
export function detailSignature(state: ReviewPage): string {
  const issue = selectedIssue(state);
  return JSON.stringify([
    state.activeTreeId,
    issue?.key,
    issue?.fingerprint,
    issue?.kind,
    issue?.dismissed,
    aiUsable(state),
    state.selectedModel,
  ]);
}
