import { errorText } from "../api/errors";
import type { AnalyticsEvent } from "../api/types";
import type { Store } from "../app/store";
import type { ActivityRow, FrameState, RecoverableDraft } from "./state";

export type AnalyticsPair = { success: AnalyticsEvent; failure: AnalyticsEvent };

type WithOutcome = Extract<AnalyticsEvent, { status: "success" | "failure" }>;
type OutcomeLess<E> = E extends WithOutcome ? Omit<E, "status"> : never;

// The two events of a write: the same event with its outcome.
export function analyticsPair(event: OutcomeLess<WithOutcome>): AnalyticsPair {
  return {
    success: { ...event, status: "success" } as AnalyticsEvent,
    failure: { ...event, status: "failure" } as AnalyticsEvent,
  };
}

export type ActivityOptions<R> = {
  // Absent: the active tree; null: the write belongs to no tree.
  treeId?: string | null;
  key?: string;
  working?: string;
  refresh?: boolean;
  onCommit?: (result: R) => void;
  undoChangeId?: (result: R) => string | undefined;
  onError?: (error: unknown, rowId: number) => void;
  // The events the write sends when it succeeds or fails.
  analytics?: AnalyticsPair;
  // A write its own view shows as done at once (a place decision): it keeps its turn on the key
  // and its failure shows in the banner, but it has no activity row, toast or reload.
  quiet?: boolean;
};

// What the queue needs of the frame around it.
export type ActivityHost = {
  showError(error: unknown): void;
  showToast(text: string, changeId?: string, treeId?: string): void;
  trackEvent(event: AnalyticsEvent): void;
  // Settles once the page shows what a stored write changed.
  refreshAfterWrite(treeId: string | null, reload: boolean): Promise<unknown>;
};

export const BUSY_MESSAGE = "This tree is still saving. Try again when it finishes.";
export const DONE_ROW_MS = 7000;

// The activity queue every write goes through: a row in the activity list while it saves, the
// toast and the reload of what it changed once it is stored, the banner when it fails. A second
// write on the same key (the tree, by default) is refused while the first saves.
export class ActivityQueue {
  private counter = 0;
  private readonly busyKeys = new Set<string>();

  constructor(
    private readonly store: Store<FrameState>,
    private readonly host: ActivityHost,
  ) {}

  isBusy(key: string): boolean {
    return this.busyKeys.has(key);
  }

  async run<R>(action: () => Promise<R>, label: string, options: ActivityOptions<R>): Promise<R | undefined> {
    const { analytics } = options;
    const treeId = options.treeId !== undefined ? options.treeId : this.store.getState().activeTreeId;
    const key = options.key ?? treeId ?? "catalog";
    if (this.busyKeys.has(key)) {
      this.store.setState({ errorMessage: BUSY_MESSAGE });
      return undefined;
    }
    this.busyKeys.add(key);
    if (options.quiet) return this.runQuietly(action, key, options);
    const row: ActivityRow = {
      id: ++this.counter,
      label,
      working: options.working ?? "Saving changes…",
      state: "saving",
      treeId,
      recoverable: false,
    };
    this.store.setState((state) => ({ errorMessage: "", activities: [...state.activities, row] }));

    let result: R;
    try {
      result = await action();
    } catch (error) {
      this.busyKeys.delete(key);
      this.updateRow(row.id, { state: "error", error: errorText(error) });
      options.onError?.(error, row.id);
      if (analytics) this.host.trackEvent(analytics.failure);
      this.host.showError(error);
      return undefined;
    }

    options.onCommit?.(result);
    if (analytics) this.host.trackEvent(analytics.success);
    this.host.showToast(label, options.undoChangeId?.(result), treeId ?? undefined);
    this.updateRow(row.id, { state: "updating" });
    this.busyKeys.delete(key);
    void this.host.refreshAfterWrite(treeId, options.refresh !== false).then(() => {
      this.updateRow(row.id, { state: "done" });
      setTimeout(() => this.removeRow(row.id), DONE_ROW_MS);
    });
    return result;
  }

  private async runQuietly<R>(action: () => Promise<R>, key: string, options: ActivityOptions<R>): Promise<R | undefined> {
    this.store.setState({ errorMessage: "" });
    try {
      const result = await action();
      options.onCommit?.(result);
      if (options.analytics) this.host.trackEvent(options.analytics.success);
      return result;
    } catch (error) {
      if (options.analytics) this.host.trackEvent(options.analytics.failure);
      this.host.showError(error);
      return undefined;
    } finally {
      this.busyKeys.delete(key);
    }
  }

  private updateRow(id: number, patch: Partial<ActivityRow>): void {
    this.store.setState((state) => ({
      activities: state.activities.map((row) => (row.id === id ? { ...row, ...patch } : row)),
    }));
  }

  private removeRow(id: number): void {
    const { activities, drafts } = this.store.getState();
    if (!activities.some((row) => row.id === id) && !drafts.has(id)) return;
    this.store.setState((state) => {
      const kept = new Map(state.drafts);
      kept.delete(id);
      return { activities: state.activities.filter((row) => row.id !== id), drafts: kept };
    });
  }

  // Kept by the dialogs whose failed save the user can reopen.
  keepDraft(rowId: number, draft: RecoverableDraft): void {
    this.store.setState((state) => ({
      drafts: new Map(state.drafts).set(rowId, draft),
      activities: state.activities.map((row) => (row.id === rowId ? { ...row, recoverable: true } : row)),
    }));
  }

  // The draft a failed write kept, taken with its row.
  takeDraft(rowId: number): RecoverableDraft | undefined {
    const draft = this.store.getState().drafts.get(rowId);
    if (draft) this.removeRow(rowId);
    return draft;
  }

  dismissRow(rowId: number): void {
    this.removeRow(rowId);
  }
}
