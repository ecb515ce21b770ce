import type { Api } from "../api/client";
import { errorText } from "../api/errors";
import type { AnalyticsEvent } from "../api/types";
import type { PageStorage, Store } from "../app/store";
import { ActivityQueue, type ActivityOptions } from "./activity";
import {
  type DialogName,
  type FrameState,
  type LoadReason,
  type PlacesMode,
  type RecoverableDraft,
  type Theme,
  type ViewName,
} from "./state";
import { applyTheme } from "./theme";

export type DialogFilter = { name: string; extensions: string[] };

// The shell's native dialogs: each answers the chosen path, or null when the user cancels.
export type ShellDialogs = {
  open(options: { multiple: boolean; filters: DialogFilter[] }): Promise<unknown>;
  save(options: { defaultPath: string; filters: DialogFilter[] }): Promise<unknown>;
};

// The open tree's lists that are loaded only when a view needs them.
export type ListName = "sources" | "changes" | "issues";

// What happens to the shown tree, for the features that keep something of it.
export type TreeEvent =
  // Every opening, also of the tree already open.
  | { kind: "opened"; treeId: string }
  // A reload of the shown tree starts; its lists are still the ones from before.
  | { kind: "reloading"; treeId: string }
  | { kind: "closed" }
  // A lazy list arrived and is in the state.
  | { kind: "listed"; list: ListName; treeId: string };

export const TOAST_MS = 7000;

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

// The frame's actions: start-up, opening and loading trees, the messages, and the entry to the
// activity queue (activity.ts) every write goes through. Answers that arrive after the user
// moved on are dropped: each one is checked against the tree the page shows now and, where
// requests replace each other, against a generation number.
export class Frame {
  private currentTreeRef: string | null = null;
  private treeListGeneration = 0;
  private treeLoadGeneration = 0;
  private peopleGeneration = 0;
  private groupsGeneration = 0;
  private treeOpenCount = 0;
  private listedFor: Record<ListName, string | null> = { sources: null, changes: null, issues: null };
  private toastTimer: ReturnType<typeof setTimeout> | undefined;
  private readonly treeListeners = new Set<(event: TreeEvent) => void>();
  private lastOpenedRequested = false;
  private analyticsRequested = false;
  private startCalled = false;
  private readonly activity: ActivityQueue;

  constructor(
    private readonly store: Store<FrameState>,
    readonly api: Api,
    readonly dialogs: ShellDialogs,
    private readonly storage: PageStorage | null = null,
  ) {
    this.activity = new ActivityQueue(store, this);
    applyTheme(store.getState().theme, storage);
    store.subscribe((next, prev) => this.afterChange(prev, next));
  }

  private afterChange(prev: FrameState, next: FrameState): void {
    // An opening dialog is where the user looks from now on: an older message would read as its
    // own, so it goes, and what the dialog's calls report shows inside it.
    if (prev.dialog === null && next.dialog !== null && next.errorMessage !== "") this.dismissError();
    if (prev.activeTreeId !== null && next.activeTreeId === null) {
      this.currentTreeRef = null;
      this.treeLoadGeneration += 1;
      this.store.setState({ treeLoad: null, issuesLoading: false, sourcesLoading: false });
    }
    // A tree's branches are asked for with its core, which every opening and reload brings; the
    // branches of the tree shown before go as soon as another is chosen.
    if (prev.treeDataVersion !== next.treeDataVersion) this.loadIntentionalGroups();
    else if (prev.activeTreeId !== next.activeTreeId) this.forgetIntentionalGroups();
    if (
      prev.view !== next.view ||
      prev.placesMode !== next.placesMode ||
      prev.activeTreeId !== next.activeTreeId ||
      prev.treeLoad !== next.treeLoad
    ) {
      this.loadWhatTheViewNeeds();
    }
  }

  // --- what is shown ---------------------------------------------------------------------

  showView(view: ViewName): void {
    this.store.setState({ view });
  }

  setPlacesMode(placesMode: PlacesMode): void {
    this.store.setState({ placesMode });
  }

  openDialog(dialog: DialogName): void {
    this.store.setState({ dialog });
  }

  closeDialog(): void {
    this.store.setState({ dialog: null });
  }

  selectPerson(personId: string | null): void {
    this.store.setState({ selectedPersonId: personId });
  }

  // Selects the person and shows them in the People view.
  openPerson(personId: string): void {
    this.store.setState({ selectedPersonId: personId, view: "people" });
  }

  shownTreeId(): string | null {
    return this.currentTreeRef;
  }

  onTreeEvent(listener: (event: TreeEvent) => void): () => void {
    this.treeListeners.add(listener);
    return () => this.treeListeners.delete(listener);
  }

  private emit(event: TreeEvent): void {
    for (const listener of this.treeListeners) listener(event);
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
      (sources) => this.store.setState({ researchSources: sources }),
      (error) => this.showError(error),
    );
    this.api.ollamaStatus().then(
      (status) => this.store.setState({ ollamaStatus: status, selectedModel: status.models[0] ?? "" }),
      (error) => this.showError(error),
    );
    if (!this.analyticsRequested) {
      this.analyticsRequested = true;
      this.api.analyticsStatus().then(
        (status) => {
          this.store.setState({ analyticsStatus: status });
          this.trackEvent({ name: "app_opened_after_consent" });
        },
        () => this.store.setState({ analyticsStatus: { available: false, consented: false } }),
      );
    }
  }

  // --- trees -------------------------------------------------------------------------------

  async refreshTrees(): Promise<void> {
    const generation = ++this.treeListGeneration;
    try {
      const trees = await this.api.listTrees();
      if (generation === this.treeListGeneration) this.store.setState({ treeList: trees });
    } catch (error) {
      this.showError(error);
    }
  }

  openTree(treeId: string, reason: LoadReason = "opening"): void {
    this.treeOpenCount += 1;
    this.currentTreeRef = treeId;
    this.peopleGeneration += 1;
    // A message about the tree shown before does not follow the user into this one. The tree the
    // page restores at start-up opens beside the start-up calls, whose failures stay on screen.
    const clearError = reason === "restoring" ? {} : { errorMessage: "" };
    this.store.setState({ ...NO_TREE_DATA, ...clearError, activeTreeId: treeId, view: "tree" });
    this.emit({ kind: "opened", treeId });
    void this.loadTree(treeId, reason);
    this.api.setLastOpenedTree(treeId).catch((error) => this.showError(error));
  }

  async loadTree(treeId: string, reason: LoadReason = "refreshing"): Promise<void> {
    const generation = ++this.treeLoadGeneration;
    if (this.currentTreeRef !== treeId) return;
    this.peopleGeneration += 1;
    this.listedFor = { sources: null, changes: null, issues: null };
    this.emit({ kind: "reloading", treeId });
    this.store.setState({
      treeLoad: { treeId, reason },
      fullPeopleLoaded: false,
      peopleLoading: false,
      issuesLoading: false,
      sourcesLoading: false,
      sourceList: [],
      issueList: [],
      changeList: [],
    });
    const current = () => generation === this.treeLoadGeneration && this.currentTreeRef === treeId;
    try {
      const core = await this.api.loadTreeCore(treeId);
      if (!current()) return;
      this.store.setState((state) => ({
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
      this.store.setState({ treeLoad: { treeId, reason, error: errorText(error) } });
    }
  }

  closeTree(): void {
    this.currentTreeRef = null;
    this.treeLoadGeneration += 1;
    this.peopleGeneration += 1;
    this.store.setState({ ...NO_TREE_DATA, activeTreeId: null, treeLoad: null });
    this.emit({ kind: "closed" });
  }

  // --- lazy lists --------------------------------------------------------------------------

  private loadWhatTheViewNeeds(): void {
    const { activeTreeId: treeId, treeLoad, view, placesMode } = this.store.getState();
    if (treeId === null || treeLoad?.treeId === treeId) return;
    if (view === "people" || view === "review" || view === "cleanup") this.ensureSources(treeId);
    if (view === "review") {
      // The queue needs only the issues; on a large tree the full people list would be read in
      // the page at the same time and hold the first rows back by seconds, so it follows them.
      void this.ensureIssues(treeId).then(() => {
        if (this.currentTreeRef === treeId) this.ensureFullPeople(treeId);
      });
    }
    // Only the map needs every person; Resolve places reads its own queue.
    if (view === "cleanup" || (view === "places" && placesMode === "map")) this.ensureFullPeople(treeId);
    if (view === "settings") this.ensureChanges(treeId);
  }

  private ensureList<R>(
    list: ListName,
    flag: "sourcesLoading" | "issuesLoading" | null,
    treeId: string,
    fetch: () => Promise<R>,
    apply: (answer: R) => Partial<FrameState>,
  ): Promise<void> {
    if (this.listedFor[list] === treeId) return Promise.resolve();
    this.listedFor[list] = treeId;
    if (flag) this.store.setState({ [flag]: true });
    const shown = () => this.currentTreeRef === treeId;
    return fetch().then(
      (answer) => {
        if (!shown() || this.listedFor[list] !== treeId) return;
        this.store.setState({ ...apply(answer), ...(flag ? { [flag]: false } : {}) });
        this.emit({ kind: "listed", list, treeId });
      },
      (error) => {
        if (!shown()) return;
        this.listedFor[list] = null;
        this.showError(error);
        if (flag) this.store.setState({ [flag]: false });
      },
    );
  }

  ensureSources(treeId: string): void {
    void this.ensureList("sources", "sourcesLoading", treeId, () => this.api.listSources(treeId), (sources) => ({
      sourceList: sources,
    }));
  }

  ensureChanges(treeId: string): void {
    void this.ensureList("changes", null, treeId, () => this.api.listChanges(treeId), (changes) => ({
      changeList: changes,
    }));
  }

  // Settles once the list is stored or has failed.
  ensureIssues(treeId: string): Promise<void> {
    return this.ensureList("issues", "issuesLoading", treeId, () => this.api.listIssues(treeId), (issues) => ({
      issueList: issues,
    }));
  }

  ensureFullPeople(treeId: string): void {
    const { fullPeopleLoaded, peopleLoading } = this.store.getState();
    if (fullPeopleLoaded || peopleLoading) return;
    const generation = ++this.peopleGeneration;
    this.store.setState({ peopleLoading: true });
    const current = () => this.currentTreeRef === treeId && generation === this.peopleGeneration;
    this.api.listPeople(treeId, null).then(
      (people) => {
        if (current()) this.store.setState({ peopleList: people, fullPeopleLoaded: true, peopleLoading: false });
      },
      (error) => {
        if (!current()) return;
        this.showError(error);
        this.store.setState({ peopleLoading: false });
      },
    );
  }

  private forgetIntentionalGroups(): void {
    this.groupsGeneration += 1;
    if (this.store.getState().intentionalGroups.length > 0) this.store.setState({ intentionalGroups: [] });
  }

  private loadIntentionalGroups(): void {
    const treeId = this.store.getState().activeTreeId;
    if (treeId === null) return this.forgetIntentionalGroups();
    const generation = ++this.groupsGeneration;
    const current = () => generation === this.groupsGeneration && this.currentTreeRef === treeId;
    this.api.listIntentionalDisconnectedGroups(treeId).then(
      (groups) => {
        if (current()) this.store.setState({ intentionalGroups: groups });
      },
      (error) => {
        if (this.currentTreeRef === treeId) this.showError(error);
      },
    );
  }

  // --- messages ----------------------------------------------------------------------------

  showError(error: unknown): void {
    this.store.setState({ errorMessage: errorText(error) });
  }

  dismissError(): void {
    this.store.setState({ errorMessage: "" });
  }

  showToast(text: string, changeId?: string, treeId?: string): void {
    this.store.setState({ toast: { text, changeId, treeId } });
    clearTimeout(this.toastTimer);
    this.toastTimer = setTimeout(() => this.store.setState({ toast: null }), TOAST_MS);
  }

  undoFromToast(): void {
    const toast = this.store.getState().toast;
    if (toast?.changeId && toast.treeId) this.undoChange(toast.treeId, toast.changeId);
  }

  undoChange(treeId: string, changeId: string): void {
    void this.runActivity(() => this.api.undoChange(treeId, changeId), "Suggestion undone", { treeId });
  }

  // Opens a page in the user's browser.
  openLink(url: string): void {
    this.api.openExternal(url).catch((error) => this.showError(error));
  }

  // Sent only while the user consents; a failed send is no concern of theirs.
  trackEvent(event: AnalyticsEvent): void {
    const status = this.store.getState().analyticsStatus;
    if (!status?.available || !status.consented) return;
    this.api.trackAnalyticsEvent(event).catch(() => undefined);
  }

  setTheme(theme: Theme): void {
    this.store.setState({ theme });
    applyTheme(theme, this.storage);
  }

  // --- activity queue ----------------------------------------------------------------------

  runActivity<R>(action: () => Promise<R>, label: string, options: ActivityOptions<R> = {}): Promise<R | undefined> {
    return this.activity.run(action, label, options);
  }

  // Reloads what a stored write changed: the tree list, and the tree it wrote to while shown.
  refreshAfterWrite(treeId: string | null, reload: boolean): Promise<unknown> {
    const refreshes = [this.refreshTrees()];
    if (treeId !== null && reload && this.currentTreeRef === treeId) refreshes.push(this.loadTree(treeId));
    return Promise.allSettled(refreshes);
  }

  isBusy(key: string): boolean {
    return this.activity.isBusy(key);
  }

  keepDraft(rowId: number, draft: RecoverableDraft): void {
    this.activity.keepDraft(rowId, draft);
  }

  reopenDraft(rowId: number): void {
    const draft = this.activity.takeDraft(rowId);
    if (!draft) return;
    this.openTree(draft.treeId);
    this.store.setState({ reopenedDraft: draft, dialog: draft.kind });
  }

  dismissRow(rowId: number): void {
    this.activity.dismissRow(rowId);
  }
}
