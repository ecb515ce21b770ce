import { createStore, type StoreApi } from "zustand/vanilla";
import type { Api } from "../api/client";
import { CleanupActions } from "../cleanup/actions";
import { initialCleanupState, type CleanupState } from "../cleanup/state";
import { Frame, type ShellDialogs } from "../frame/frame";
import { initialFrameState, type FrameState } from "../frame/state";
import { storedTheme } from "../frame/theme";
import { PeopleActions } from "../people/actions";
import { initialPeopleState, type PeopleState } from "../people/state";
import { ResearchActions } from "../research/actions";
import { initialResearchState, type ResearchState } from "../research/state";
import { ReviewActions } from "../review/actions";
import { initialReviewState, type ReviewState } from "../review/state";
import { SettingsActions } from "../settings/actions";
import { HomeActions } from "../tree/actions";
import { initialHomeState, type HomeState } from "../tree/state";
import { TreeActions } from "../trees/actions";
import { initialTreesState, type TreesState } from "../trees/state";
import type { PageStorage } from "./store";

// The page's state: every feature's slice side by side (see store.ts for the rule).
export type PageState = FrameState &
  TreesState &
  PeopleState &
  HomeState &
  ReviewState &
  CleanupState &
  ResearchState;

// The page's store and each feature's actions, made once per page.
export type Page = {
  store: StoreApi<PageState>;
  frame: Frame;
  trees: TreeActions;
  people: PeopleActions;
  home: HomeActions;
  review: ReviewActions;
  cleanup: CleanupActions;
  research: ResearchActions;
  settings: SettingsActions;
};

export function createPage(api: Api, dialogs: ShellDialogs, storage: PageStorage | null = null): Page {
  const store = createStore<PageState>()(() => ({
    ...initialFrameState(storedTheme(storage)),
    ...initialTreesState(),
    ...initialPeopleState(),
    ...initialHomeState(),
    ...initialReviewState(storage),
    ...initialCleanupState(storage),
    ...initialResearchState(storage),
  }));
  const frame = new Frame(store, api, dialogs, storage);
  const people = new PeopleActions(store, frame);
  return {
    store,
    frame,
    trees: new TreeActions(store, frame),
    people,
    home: new HomeActions(store, frame),
    review: new ReviewActions(store, frame, people, storage),
    cleanup: new CleanupActions(store, frame, storage),
    research: new ResearchActions(store, frame, storage),
    settings: new SettingsActions(store, frame),
  };
}

// The page's local storage, or none where the page may not use it.
export function pageStorage(): PageStorage | null {
  try {
    return typeof localStorage === "undefined" ? null : localStorage;
  } catch {
    return null;
  }
}
