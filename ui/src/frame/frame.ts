import type { Api } from "../api/client";
import { errorText } from "../api/errors";
import type { AnalyticsEvent } from "../api/types";
import { peopleFlows } from "../people/flows";
import { issueAfterReload, isOpenIssue, type IssueReturn } from "../review/queue";
import {
  type PlacesMode,
  initialFrameState,
  type ActivityRow,
  type DialogName,
  type FrameState,
  type LoadReason,
  type RecoverableDraft,
  type Theme,
  type ViewName,
} from "./state";

export type DialogFilter = { name: string; extensions: string[] };

// The shell's native dialogs: each answers the chosen path, or null when the user cancels.
export type ShellDialogs = {
  open(options: { multiple: boolean; filters: DialogFilter[] }): Promise<unknown>;
  save(options: { defaultPath: string; filters: DialogFilter[] }): Promise<unknown>;
};

export type AnalyticsPair = { success: AnalyticsEvent; failure: AnalyticsEvent };

export type ActivityOptions<R> = {
  // Absent: the active tree; null: the write belongs to no tree.
  treeId?: string | null;
  key?: string;
  working?: string;
  refresh?: boolean;
  onCommit?: (result: R) => void;
  undoChangeId?: (result: R) => string | undefined;
  onError?: (error: unknown, rowId: number) => void;
  analytics?: AnalyticsPair;
};

export const BUSY_MESSAGE = "This tree is still saving. Try again when it finishes.";
export const TOAST_MS = 7000;
export const DONE_ROW_MS = 7000;
const THEME_KEY = "brevanty.theme";

function reviewPair(reviewAction: "dismissed" | "marked_reviewed"): AnalyticsPair {
  return {
    success: { name: "issue_reviewed", status: "success", reviewAction },
    failure: { name: "issue_reviewed", status: "failure", reviewAction },
  };
}

export function analyticsForLabel(label: string): AnalyticsPair | undefined {
  if (label === "Issue dismissed") return reviewPair("dismissed");
  if (label === "Review item marked reviewed" || label === "Records marked not duplicates") {
    return reviewPair("marked_reviewed");
  }
  return undefined;
}

// What opening and closing a tree both forget of the tree shown before.
const NO_TREE_DATA: Partial<FrameState> = {
  fullPeopleLoaded: false,
  peopleLoading: false,
  peopleList: [],
  relationshipList: [],
  sourceList: [],
  issueList: [],
  changeList: [],
  homePersonId: null,
};

type ListMarker = "sourcesTreeId" | "changesTreeId" | "issuesTreeId";
type ListFlag = "sourcesLoading" | "issuesLoading";

// All state of the page's root and the operations views call. Answers that arrive after the
// user moved on are dropped: each one is checked against the tree the page shows now and,
// where requests replace each other, against a generation number.
export class Frame {
  private state: FrameState;
  private readonly listeners = new Set<() => void>();

  private currentTreeRef: string | null = null;
  private treeListGeneration = 0;
  private treeLoadGeneration = 0;
  private peopleGeneration = 0;
  private groupsGeneration = 0;
  private activityCounter = 0;
  private treeOpenCount = 0;
  private markers: Record<ListMarker, string | null> = {
    sourcesTreeId: null,
    changesTreeId: null,
    issuesTreeId: null,
  };
  private readonly busyKeys = new Set<string>();
  private toastTimer: ReturnType<typeof setTimeout> | undefined;
  // The Review view's place to come back to after a reload (see issueAfterReload), and the row
  // it named as the next one before its last change.
  private issueReturn: IssueReturn | null = null;
  private issueSuccessor: { from: string; key: string | null } | null = null;
  private readonly treeOpenListeners = new Set<(treeId: string) => void>();
  private lastOpenedRequested = false;
  private analyticsRequested = false;
  private startCalled = false;

  constructor(
    readonly api: Api,
    readonly dialogs: ShellDialogs,
    private readonly storage: Pick<Storage, "getItem" | "setItem"> | null = null,
  ) {
    const theme: Theme = storage?.getItem(THEME_KEY) === "dark" ? "dark" : "light";
    this.state = initialFrameState(theme);
    this.applyTheme(theme);
  }

  // --- store -------------------------------------------------------------------------------

  getState = (): FrameState => this.state;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  // The raw setter, for the frame's own operations and the flows; views call named actions.
  set(patch: Partial<FrameState> | ((state: FrameState) => Partial<FrameState>)): void {
    const prev = this.state;
    const next = { ...prev, ...(typeof patch === "function" ? patch(prev) : patch) };
    this.state = next;
    for (const listener of this.listeners) listener();
    this.afterChange(prev, next);
  }

  private afterChange(prev: FrameState, next: FrameState): void {
    // An opening dialog is where the user looks from now on: an older message would read as its
    // own, so it goes, and what the dialog's calls report shows inside it.
    if (prev.dialog === null && next.dialog !== null && next.errorMessage !== "") this.set({ errorMessage: "" });
    if (prev.activeTreeId !== null && next.activeTreeId === null) {
      this.currentTreeRef = null;
      this.treeLoadGeneration += 1;
      this.set({ treeLoad: null, issuesLoading: false, sourcesLoading: false });
    }
    if (prev.activeTreeId !== next.activeTreeId || prev.treeDataVersion !== next.treeDataVersion) {
      this.loadIntentionalGroups();
    }
    if (prev.view !== next.view || prev.activeTreeId !== next.activeTreeId || prev.treeLoad !== next.treeLoad) {
      this.loadWhatTheViewNeeds();
    }
  }

  // --- named actions of the views ------------------------------------------------------------

  showView(view: ViewName): void {
    this.set({ view });
  }

  openDialog(dialog: DialogName): void {
    this.set({ dialog });
  }

  closeDialog(): void {
    this.set({ dialog: null });
  }

  setTreeNameText(treeNameText: string): void {
    this.set({ treeNameText });
  }

  selectIssue(key: string | null): void {
    this.set({ selectedIssueKey: key });
  }

  // The Review view names the row after the selected issue before a change that may settle it.
  rememberIssueSuccessor(from: string, key: string | null): void {
    this.issueSuccessor = { from, key };
  }

  // Called after each openTree, also when the tree was already open.
  onTreeOpen(listener: (treeId: string) => void): () => void {
    this.treeOpenListeners.add(listener);
    return () => this.treeOpenListeners.delete(listener);
  }

  setPlacesMode(placesMode: PlacesMode): void {
    this.set({ placesMode });
  }

  // The places map's shortcuts into the People view.
  openPersonFromPlaces(personId: string): void {
    this.set({ selectedPersonId: personId, view: "people" });
  }

  viewPeopleFromPlaces(personIds: string[]): void {
    this.set({ placeFilterIds: new Set(personIds), selectedPersonId: personIds[0] ?? null, view: "people" });
  }

  selectPerson(personId: string | null): void {
    this.set({ selectedPersonId: personId });
  }

  // Selects the person and shows them in the People view.
  openPerson(personId: string): void {
    this.set({ selectedPersonId: personId, view: "people" });
  }

  // The person editor for a new person, from a clean draft.
  openPersonEditor(): void {
    void peopleFlows(this).openPersonEditor();
  }

  openHomeChooser(): void {
    this.set({ homeSearchText: "", dialog: "home" });
  }

  setHomeSearchText(homeSearchText: string): void {
    this.set({ homeSearchText });
  }

  chooseHomePerson(personId: string): void {
    const treeId = this.state.activeTreeId;
    if (treeId === null) return;
    this.set({ dialog: null });
    void this.runActivity(() => this.api.setHomePerson(treeId, personId), "Home person updated", {
      treeId,
      onCommit: () => this.set({ selectedPersonId: personId }),
    });
  }

  clearHomePerson(): void {
    const treeId = this.state.activeTreeId;
    if (treeId === null) return;
    void this.runActivity(() => this.api.clearHomePerson(treeId), "Home person cleared");
  }

  isBusy(key: string): boolean {
    return this.busyKeys.has(key);
  }

  shownTreeId(): string | null {
    return this.currentTreeRef;
  }

  // --- start-up ----------------------------------------------------------------------------

  // Whether start() has run; the page's entry starts its frame before the first render.
  get started(): boolean {
    return this.startCalled;
  }

  start(): void {
    this.startCalled = true;
    void this.refreshTrees();
    if (!this.lastOpenedRequested) {
      this.lastOpenedRequested = true;
      // A late answer must not take the user out of a tree they opened in the meantime.
      const opensBefore = this.treeOpenCount;
      this.api.getLastOpenedTree().then(
        (treeId) => {
          if (treeId && this.treeOpenCount === opensBefore) this.openTree(treeId, "restoring");
        },
        (error) => this.showError(error),
      );
    }
    this.api.sourceRegistry().then(
      (sources) => this.set({ researchSources: sources }),
      (error) => this.showError(error),
    );
    this.api.ollamaStatus().then(
      (status) => this.set({ ollamaStatus: status, selectedModel: status.models[0] ?? "" }),
      (error) => this.showError(error),
    );
    if (!this.analyticsRequested) {
      this.analyticsRequested = true;
      this.api.analyticsStatus().then(
        (status) => {
          this.set({ analyticsStatus: status });
          if (status.available && status.consented) {
            this.api.trackAnalyticsEvent({ name: "app_opened_after_consent" }).catch(() => undefined);
          }
        },
        () => this.set({ analyticsStatus: { available: false, consented: false } }),
      );
    }
  }

  // --- trees -------------------------------------------------------------------------------

  async refreshTrees(): Promise<void> {
    const generation = ++this.treeListGeneration;
    try {
      const trees = await this.api.listTrees();
      if (generation === this.treeListGeneration) this.set({ treeList: trees });
    } catch (error) {
      this.showError(error);
    }
  }

  openTree(treeId: string, reason: LoadReason = "opening"): void {
    this.treeOpenCount += 1;
    this.currentTreeRef = treeId;
    this.peopleGeneration += 1;
    this.issueReturn = null;
    // A message about the tree shown before does not follow the user into this one. The tree the
    // page restores at start-up opens beside the start-up calls, whose failures stay on screen.
    const clearError = reason === "restoring" ? {} : { errorMessage: "" };
    this.set({ ...NO_TREE_DATA, ...clearError, activeTreeId: treeId, view: "tree", selectedIssueKey: null });
    for (const listener of this.treeOpenListeners) listener(treeId);
    void this.loadTree(treeId, reason);
    this.api.setLastOpenedTree(treeId).catch((error) => this.showError(error));
  }

  async loadTree(treeId: string, reason: LoadReason = "refreshing"): Promise<void> {
    const generation = ++this.treeLoadGeneration;
    if (this.currentTreeRef !== treeId) return;
    this.peopleGeneration += 1;
    this.markers = { sourcesTreeId: null, changesTreeId: null, issuesTreeId: null };
    this.rememberIssueSelection();
    this.set({
      treeLoad: { treeId, reason },
      fullPeopleLoaded: false,
      peopleLoading: false,
      issuesLoading: false,
      sourcesLoading: false,
      sourceList: [],
      issueList: [],
      changeList: [],
      selectedIssueKey: null,
    });
    const current = () => generation === this.treeLoadGeneration && this.currentTreeRef === treeId;
    try {
      const core = await this.api.loadTreeCore(treeId);
      if (!current()) return;
      this.set((state) => ({
        peopleList: core.people,
        relationshipList: core.relationships,
        homePersonId: core.homePersonId,
        selectedPersonId: core.people.some((person) => person.id === state.selectedPersonId)
          ? state.selectedPersonId
          : (core.people[0]?.id ?? null),
        treeDataVersion: state.treeDataVersion + 1,
        treeLoad: null,
      }));
    } catch (error) {
      if (!current()) return;
      this.set({ treeLoad: { treeId, reason, error: errorText(error) } });
    }
  }

  // Kept until the next issue list arrives, so two reloads in a row still come back to it.
  private rememberIssueSelection(): void {
    const { selectedIssueKey: key, issueList } = this.state;
    if (key === null) return;
    const issue = issueList.find((entry) => entry.key === key);
    const successor = this.issueSuccessor?.from === key ? this.issueSuccessor.key : null;
    this.issueReturn = { key, wasOpen: issue === undefined || isOpenIssue(issue), successor };
    this.issueSuccessor = null;
  }

  closeTree(): void {
    this.issueReturn = null;
    this.currentTreeRef = null;
    this.treeLoadGeneration += 1;
    this.peopleGeneration += 1;
    this.set({ ...NO_TREE_DATA, activeTreeId: null, treeLoad: null });
  }

  // --- lazy lists --------------------------------------------------------------------------

  private loadWhatTheViewNeeds(): void {
    const { activeTreeId: treeId, treeLoad, view } = this.state;
    if (treeId === null || treeLoad?.treeId === treeId) return;
    if (view === "people" || view === "review" || view === "cleanup") this.ensureSources(treeId);
    if (view === "review") this.ensureIssues(treeId);
    if (view === "review" || view === "cleanup" || view === "places") this.ensureFullPeople(treeId);
    if (view === "settings") this.ensureChanges(treeId);
  }

  private ensureList<R>(
    marker: ListMarker,
    flag: ListFlag | null,
    treeId: string,
    fetch: () => Promise<R>,
    apply: (answer: R) => Partial<FrameState>,
  ): void {
    if (this.markers[marker] === treeId) return;
    this.markers[marker] = treeId;
    if (flag) this.set({ [flag]: true });
    const shown = () => this.currentTreeRef === treeId;
    fetch().then(
      (answer) => {
        if (!shown() || this.markers[marker] !== treeId) return;
        this.set({ ...apply(answer), ...(flag ? { [flag]: false } : {}) });
      },
      (error) => {
        if (!shown()) return;
        this.markers[marker] = null;
        this.showError(error);
        if (flag) this.set({ [flag]: false });
      },
    );
  }

  ensureSources(treeId: string): void {
    this.ensureList("sourcesTreeId", "sourcesLoading", treeId, () => this.api.listSources(treeId), (sources) => ({
      sourceList: sources,
    }));
  }

  ensureChanges(treeId: string): void {
    this.ensureList("changesTreeId", null, treeId, () => this.api.listChanges(treeId), (changes) => ({
      changeList: changes,
    }));
  }

  ensureIssues(treeId: string): void {
    this.ensureList("issuesTreeId", "issuesLoading", treeId, () => this.api.listIssues(treeId), (issues) => {
      const selectedIssueKey = issueAfterReload(issues, this.issueReturn);
      this.issueReturn = null;
      return { issueList: issues, selectedIssueKey };
    });
  }

  ensureFullPeople(treeId: string): void {
    if (this.state.fullPeopleLoaded || this.state.peopleLoading) return;
    const generation = ++this.peopleGeneration;
    this.set({ peopleLoading: true });
    const current = () => this.currentTreeRef === treeId && generation === this.peopleGeneration;
    this.api.listPeople(treeId, null).then(
      (people) => {
        if (current()) this.set({ peopleList: people, fullPeopleLoaded: true, peopleLoading: false });
      },
      (error) => {
        if (!current()) return;
        this.showError(error);
        this.set({ peopleLoading: false });
      },
    );
  }

  private loadIntentionalGroups(): void {
    const generation = ++this.groupsGeneration;
    const treeId = this.state.activeTreeId;
    if (treeId === null) {
      if (this.state.intentionalGroups.length > 0) this.set({ intentionalGroups: [] });
      return;
    }
    const current = () => generation === this.groupsGeneration && this.currentTreeRef === treeId;
    this.api.listIntentionalDisconnectedGroups(treeId).then(
      (groups) => {
        if (current()) this.set({ intentionalGroups: groups });
      },
      (error) => {
        if (this.currentTreeRef === treeId) this.showError(error);
      },
    );
  }

  // --- messages ----------------------------------------------------------------------------

  showError(error: unknown): void {
    this.set({ errorMessage: errorText(error) });
  }

  dismissError(): void {
    this.set({ errorMessage: "" });
  }

  showToast(text: string, changeId?: string, treeId?: string): void {
    this.set({ toast: { text, changeId, treeId } });
    clearTimeout(this.toastTimer);
    this.toastTimer = setTimeout(() => this.set({ toast: null }), TOAST_MS);
  }

  undoFromToast(): void {
    const toast = this.state.toast;
    if (!toast?.changeId || !toast.treeId) return;
    const { treeId, changeId } = toast;
    void this.runActivity(() => this.api.undoChange(treeId, changeId), "Suggestion undone", { treeId });
  }

  trackEvent(event: AnalyticsEvent): void {
    const status = this.state.analyticsStatus;
    if (!status?.available || !status.consented) return;
    this.api.trackAnalyticsEvent(event).catch(() => undefined);
  }

  setTheme(theme: Theme): void {
    this.set({ theme });
    this.applyTheme(theme);
  }

  private applyTheme(theme: Theme): void {
    this.storage?.setItem(THEME_KEY, theme);
    if (typeof document === "undefined") return;
    // The switch takes effect at once: colour transitions are held off while the theme changes
    // (WebKit would otherwise keep the old colour on elements that ease theirs).
    const root = document.documentElement;
    root.classList.add("theme-switching");
    root.setAttribute("data-theme", theme);
    void getComputedStyle(root).color;
    requestAnimationFrame(() => root.classList.remove("theme-switching"));
  }

  // --- activity queue ----------------------------------------------------------------------

  async runActivity<R>(
    action: () => Promise<R>,
    label: string,
    options: ActivityOptions<R> = {},
  ): Promise<R | undefined> {
    const analytics = options.analytics ?? analyticsForLabel(label);
    const treeId = options.treeId !== undefined ? options.treeId : this.state.activeTreeId;
    const key = options.key ?? treeId ?? "catalog";
    if (this.busyKeys.has(key)) {
      this.set({ errorMessage: BUSY_MESSAGE });
      return undefined;
    }
    this.busyKeys.add(key);
    const row: ActivityRow = {
      id: ++this.activityCounter,
      label,
      working: options.working ?? "Saving changes…",
      state: "saving",
      treeId,
      recoverable: false,
    };
    this.set((state) => ({ errorMessage: "", activities: [...state.activities, row] }));

    let result: R;
    try {
      result = await action();
    } catch (error) {
      this.busyKeys.delete(key);
      this.updateRow(row.id, { state: "error", error: errorText(error) });
      options.onError?.(error, row.id);
      if (analytics) this.trackEvent(analytics.failure);
      this.showError(error);
      return undefined;
    }

    options.onCommit?.(result);
    if (analytics) this.trackEvent(analytics.success);
    this.showToast(label, options.undoChangeId?.(result), treeId ?? undefined);
    this.updateRow(row.id, { state: "updating" });
    this.busyKeys.delete(key);
    const refreshes = [this.refreshTrees()];
    if (treeId !== null && options.refresh !== false && this.currentTreeRef === treeId) {
      refreshes.push(this.loadTree(treeId));
    }
    void Promise.allSettled(refreshes).then(() => {
      this.updateRow(row.id, { state: "done" });
      setTimeout(() => this.removeRow(row.id), DONE_ROW_MS);
    });
    return result;
  }

  private updateRow(id: number, patch: Partial<ActivityRow>): void {
    this.set((state) => ({
      activities: state.activities.map((row) => (row.id === id ? { ...row, ...patch } : row)),
    }));
  }

  private removeRow(id: number): void {
    if (!this.state.activities.some((row) => row.id === id) && !this.state.drafts.has(id)) return;
    this.set((state) => {
      const drafts = new Map(state.drafts);
      drafts.delete(id);
      return { activities: state.activities.filter((row) => row.id !== id), drafts };
    });
  }

  // Kept by the dialogs whose failed save the user can reopen.
  keepDraft(rowId: number, draft: RecoverableDraft): void {
    this.set((state) => ({
      drafts: new Map(state.drafts).set(rowId, draft),
      activities: state.activities.map((row) => (row.id === rowId ? { ...row, recoverable: true } : row)),
    }));
  }

  reopenDraft(rowId: number): void {
    const draft = this.state.drafts.get(rowId);
    if (!draft) return;
    this.openTree(draft.treeId);
    this.set({ reopenedDraft: draft, dialog: draft.kind });
    this.removeRow(rowId);
  }

  dismissRow(rowId: number): void {
    this.removeRow(rowId);
  }
}
