import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createPage } from "../app/page";
import { core, fakeBackend, fakeDialogs, flush, tree } from "../test/fakeBackend";
import { analyticsPair, BUSY_MESSAGE } from "./activity";
import type { Frame } from "./frame";

function setup() {
  const backend = fakeBackend();
  const { frame, store } = createPage(backend.api, fakeDialogs().dialogs);
  return { backend, frame, store };
}

// Opens a tree and answers its core load and its branch list.
async function openLoaded(backend: ReturnType<typeof fakeBackend>, frame: Frame, treeId: string, people = ["p1"]) {
  frame.openTree(treeId);
  await backend.answer("load_tree_core", core(people), { treeId });
  await backend.answerAll("list_intentional_disconnected_groups", []);
  await backend.answerAll("set_last_opened_tree", null);
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("start-up", () => {
  it("asks for the last tree and the analytics status once, even when started twice", async () => {
    const { backend, frame } = setup();
    frame.start();
    frame.start();
    expect(backend.count("get_last_opened_tree")).toBe(1);
    expect(backend.count("analytics_status")).toBe(1);
    expect(backend.count("list_trees")).toBe(2);
    await backend.answer("analytics_status", { available: true, consented: true });
    expect(backend.calls.filter((c) => c.command === "track_analytics_event").map((c) => c.args)).toEqual([
      { event: { name: "app_opened_after_consent" } },
    ]);
  });

  it("reopens the last tree with the reason restoring", async () => {
    const { backend, frame, store } = setup();
    frame.start();
    await backend.answer("get_last_opened_tree", "t1");
    expect(store.getState().activeTreeId).toBe("t1");
    expect(store.getState().treeLoad).toEqual({ treeId: "t1", reason: "restoring" });
  });

  it.each([null, ""])("opens nothing when the last tree is %j", async (answer) => {
    const { backend, frame, store } = setup();
    frame.start();
    await backend.answer("get_last_opened_tree", answer);
    expect(store.getState().activeTreeId).toBeNull();
    expect(backend.has("load_tree_core")).toBe(false);
  });

  it("does not take the user out of a tree opened before the last tree's answer came", async () => {
    const { backend, frame, store } = setup();
    frame.start();
    await openLoaded(backend, frame, "mine");
    await backend.answer("get_last_opened_tree", "old");
    expect(store.getState().activeTreeId).toBe("mine");
    expect(frame.shownTreeId()).toBe("mine");
    expect(backend.count("load_tree_core")).toBe(1);
  });

  it("leaves the tree list alone when the user opened and closed a tree meanwhile", async () => {
    const { backend, frame, store } = setup();
    frame.start();
    await openLoaded(backend, frame, "mine");
    frame.closeTree();
    await backend.answer("get_last_opened_tree", "old");
    expect(store.getState().activeTreeId).toBeNull();
  });

  it("shows start-up failures in the banner, except the analytics status", async () => {
    const { backend, frame, store } = setup();
    frame.start();
    await backend.fail("analytics_status", "no endpoint");
    expect(store.getState().errorMessage).toBe("");
    expect(store.getState().analyticsStatus).toEqual({ available: false, consented: false });
    await backend.fail("source_registry", "Registry broke");
    expect(store.getState().errorMessage).toBe("Registry broke");
    await backend.answer("ollama_status", { available: true, models: ["llama", "mistral"], message: "Ollama is ready." });
    expect(store.getState().selectedModel).toBe("llama");
  });

  it("uses only the newest tree list", async () => {
    const { backend, frame, store } = setup();
    void frame.refreshTrees();
    void frame.refreshTrees();
    const [older, newer] = backend.calls.filter((c) => c.command === "list_trees");
    newer.resolve([tree("new")]);
    await flush();
    older.resolve([tree("old")]);
    await flush();
    expect(store.getState().treeList.map((t) => t.id)).toEqual(["new"]);
  });
});

describe("tree loading", () => {
  it("drops the core of a tree the user left for another", async () => {
    const { backend, frame, store } = setup();
    frame.openTree("A");
    frame.openTree("B");
    await backend.answer("load_tree_core", core(["b1"]), { treeId: "B" });
    await backend.answer("load_tree_core", core(["a1"]), { treeId: "A" });
    const state = store.getState();
    expect(state.activeTreeId).toBe("B");
    expect(state.peopleList.map((p) => p.id)).toEqual(["b1"]);
    expect(state.selectedPersonId).toBe("b1");
    expect(state.treeLoad).toBeNull();
    expect(state.treeDataVersion).toBe(1);
  });

  it("drops lazy lists asked for a tree the user left", async () => {
    const { backend, frame, store } = setup();
    await openLoaded(backend, frame, "A");
    store.setState({ view: "settings" });
    store.setState({ view: "people" });
    frame.openTree("B");
    await backend.answer("load_tree_core", core([]), { treeId: "B" });
    await backend.answer("list_sources", [{ id: "s", title: "A's", url: "", citation: "", notes: "" }], { treeId: "A" });
    await backend.answer("list_changes", [], { treeId: "A" });
    expect(store.getState().sourceList).toEqual([]);
    expect(store.getState().errorMessage).toBe("");
  });

  it("opening a tree clears an old message; the tree restored at start-up keeps the start-up's", async () => {
    const { frame, store } = setup();
    frame.showError("Malformed GEDCOM level");
    frame.openTree("A");
    expect(store.getState().errorMessage).toBe("");
    frame.showError("Registry broke");
    frame.openTree("B", "restoring");
    expect(store.getState().errorMessage).toBe("Registry broke");
  });

  it("an opening dialog starts without the message shown before it; one raised while it is open stays", () => {
    const { frame, store } = setup();
    frame.showError("Could not open the source in your browser");
    frame.openDialog("import");
    expect(store.getState().errorMessage).toBe("");
    frame.showError("Malformed GEDCOM level");
    store.setState({ importPath: "/x.ged" });
    expect(store.getState().errorMessage).toBe("Malformed GEDCOM level");
    frame.closeDialog();
    expect(store.getState().errorMessage).toBe("Malformed GEDCOM level");
  });

  it("shows a failed core load in the panel, not the banner, and retries with the same reason", async () => {
    const { backend, frame, store } = setup();
    frame.openTree("A", "restoring");
    await backend.fail("load_tree_core", "Tree not found");
    expect(store.getState().treeLoad).toEqual({ treeId: "A", reason: "restoring", error: "Tree not found" });
    expect(store.getState().errorMessage).toBe("");
  });

  it("keeps the selected person when the reloaded tree still has them", async () => {
    const { backend, frame, store } = setup();
    await openLoaded(backend, frame, "A", ["p1", "p2"]);
    store.setState({ selectedPersonId: "p2" });
    void frame.loadTree("A");
    await backend.answer("load_tree_core", core(["p1", "p2"]));
    expect(store.getState().selectedPersonId).toBe("p2");
    void frame.loadTree("A");
    await backend.answer("load_tree_core", core([]));
    expect(store.getState().selectedPersonId).toBeNull();
  });

  it("loads what the review view needs once per core load and picks the first open issue", async () => {
    const { backend, frame, store } = setup();
    await openLoaded(backend, frame, "A");
    store.setState({ view: "review" });
    expect(store.getState().issuesLoading).toBe(true);
    // The full people list waits for the issues, so it cannot hold the queue's first rows back.
    expect(backend.has("list_people")).toBe(false);
    const issue = (key: string, dismissed: boolean, reviewed: boolean) => ({ key, dismissed, reviewed });
    await backend.answer("list_issues", [issue("k1", true, false), issue("k2", false, true), issue("k3", false, false)]);
    await backend.answer("list_sources", []);
    await backend.answer("list_people", core(["p1"]).people);
    expect(store.getState().selectedIssueKey).toBe("k3");
    expect(store.getState().fullPeopleLoaded).toBe(true);
    store.setState({ view: "tree" });
    store.setState({ view: "review" });
    expect(backend.count("list_issues")).toBe(1);
    void frame.loadTree("A");
    await backend.answer("load_tree_core", core(["p1"]));
    expect(backend.count("list_issues")).toBe(2);
  });

  it("reads the full people list for the places map, not for Resolve places", async () => {
    const { backend, frame, store } = setup();
    await openLoaded(backend, frame, "A");
    frame.setPlacesMode("resolve");
    store.setState({ view: "places" });
    expect(backend.has("list_people")).toBe(false);
    frame.setPlacesMode("map");
    expect(backend.count("list_people")).toBe(1);
  });

  it("asks again after a failed lazy list and clears its loading flag", async () => {
    const { backend, frame, store } = setup();
    await openLoaded(backend, frame, "A");
    store.setState({ view: "review" });
    await backend.fail("list_issues", "Issues broke");
    expect(store.getState().issuesLoading).toBe(false);
    expect(store.getState().errorMessage).toBe("Issues broke");
    store.setState({ view: "tree" });
    store.setState({ view: "review" });
    expect(backend.count("list_issues")).toBe(2);
  });

  it("asks for a tree's kept branches once, with its core, and drops the last tree's at once", async () => {
    const { backend, frame, store } = setup();
    await openLoaded(backend, frame, "A");
    expect(backend.count("list_intentional_disconnected_groups")).toBe(1);
    frame.openTree("A");
    await backend.answer("load_tree_core", core(["p1"]), { treeId: "A" });
    await backend.answer("list_intentional_disconnected_groups", ["branch-a"]);
    expect(store.getState().intentionalGroups).toEqual(["branch-a"]);

    frame.openTree("B");
    expect(store.getState().intentionalGroups).toEqual([]);
    expect(backend.count("list_intentional_disconnected_groups")).toBe(2);
    await backend.answer("load_tree_core", core(["p2"]), { treeId: "B" });
    expect(backend.count("list_intentional_disconnected_groups")).toBe(3);
    await backend.answer("list_intentional_disconnected_groups", ["branch-b"]);
    expect(store.getState().intentionalGroups).toEqual(["branch-b"]);
  });

  it("closing a tree clears its data and goes back to the tree list", async () => {
    const { backend, frame, store } = setup();
    await openLoaded(backend, frame, "A", ["p1"]);
    store.setState({ view: "people" });
    frame.closeTree();
    const state = store.getState();
    expect(state.activeTreeId).toBeNull();
    expect(state.peopleList).toEqual([]);
    expect(state.view).toBe("people");
    expect(frame.shownTreeId()).toBeNull();
    expect(state.intentionalGroups).toEqual([]);
  });
});

describe("activity queue", () => {
  it("takes a write through saving, updating and done, then removes its row", async () => {
    const { backend, frame, store } = setup();
    await openLoaded(backend, frame, "A");
    const result = frame.runActivity(() => backend.api.renameTree("A", "B"), "Tree renamed", { working: "Renaming tree…" });
    expect(store.getState().activities).toMatchObject([{ id: 1, label: "Tree renamed", working: "Renaming tree…", state: "saving", treeId: "A" }]);
    await backend.answer("rename_tree", null);
    expect(await result).toBeNull();
    expect(store.getState().activities[0].state).toBe("updating");
    expect(store.getState().toast).toEqual({ text: "Tree renamed", changeId: undefined, treeId: "A" });
    await backend.answer("list_trees", [tree("A", "B")]);
    expect(store.getState().activities[0].state).toBe("updating");
    await backend.answer("load_tree_core", core(["p1"]));
    expect(store.getState().activities[0].state).toBe("done");
    vi.advanceTimersByTime(6999);
    expect(store.getState().activities).toHaveLength(1);
    vi.advanceTimersByTime(1);
    expect(store.getState().activities).toHaveLength(0);
  });

  it("with refresh false reloads only the tree list", async () => {
    const { backend, frame, store } = setup();
    await openLoaded(backend, frame, "A");
    void frame.runActivity(() => backend.api.renameTree("A", "B"), "Tree renamed", { refresh: false });
    await backend.answer("rename_tree", null);
    expect(backend.has("load_tree_core")).toBe(false);
    await backend.answer("list_trees", []);
    expect(store.getState().activities[0].state).toBe("done");
  });

  it("refuses a second write on the same key while the first is saving, not while it is updating", async () => {
    const { backend, frame, store } = setup();
    await openLoaded(backend, frame, "A");
    const action = vi.fn(() => backend.api.renameTree("A", "C"));
    void frame.runActivity(() => backend.api.renameTree("A", "B"), "Tree renamed");
    expect(await frame.runActivity(action, "Tree renamed")).toBeUndefined();
    expect(action).not.toHaveBeenCalled();
    expect(store.getState().errorMessage).toBe(BUSY_MESSAGE);
    expect(store.getState().activities).toHaveLength(1);
    await backend.answer("rename_tree", null);
    void frame.runActivity(action, "Tree renamed");
    expect(action).toHaveBeenCalledTimes(1);
    expect(store.getState().errorMessage).toBe("");
  });

  it.each([
    [{}, "A"],
    [{ treeId: null }, "catalog"],
    [{ treeId: null, key: "create" }, "create"],
    [{ treeId: "B" }, "B"],
  ])("with options %j holds the key %j", async (options, key) => {
    const { backend, frame } = setup();
    await openLoaded(backend, frame, "A");
    void frame.runActivity(() => new Promise(() => undefined), "Held", options);
    expect(frame.isBusy(key)).toBe(true);
  });

  it("keeps a failed write's row with its message and shows the banner", async () => {
    const { backend, frame, store } = setup();
    const onError = vi.fn();
    const result = frame.runActivity(() => backend.api.deleteTree("X"), "Tree deleted", { treeId: "X", onError });
    await backend.fail("delete_tree", "Tree not found");
    expect(await result).toBeUndefined();
    expect(store.getState().activities).toMatchObject([{ state: "error", error: "Tree not found" }]);
    expect(store.getState().errorMessage).toBe("Tree not found");
    expect(onError).toHaveBeenCalledWith("Tree not found", 1);
    expect(frame.isBusy("X")).toBe(false);
    vi.advanceTimersByTime(60_000);
    expect(store.getState().activities).toHaveLength(1);
    frame.dismissRow(1);
    expect(store.getState().activities).toHaveLength(0);
  });

  it("sends the write's own events, and only with consent", async () => {
    const { backend, frame, store } = setup();
    const pair = analyticsPair({ name: "source_added" });
    store.setState({ analyticsStatus: { available: true, consented: true } });
    void frame.runActivity(() => Promise.resolve(null), "Source added", { treeId: null, analytics: pair });
    void frame.runActivity(() => Promise.reject("no"), "Source added", { treeId: null, key: "other", analytics: pair });
    void frame.runActivity(() => Promise.resolve(null), "Tree renamed", { treeId: null, key: "third" });
    await flush();
    store.setState({ analyticsStatus: { available: true, consented: false } });
    void frame.runActivity(() => Promise.resolve(null), "Source added", { treeId: null, key: "fourth", analytics: pair });
    await flush();
    expect(backend.calls.filter((c) => c.command === "track_analytics_event").map((c) => c.args.event)).toEqual([
      { name: "source_added", status: "success" },
      { name: "source_added", status: "failure" },
    ]);
  });

  it("shows only the later toast, for a full seven seconds", async () => {
    const { frame, store } = setup();
    void frame.runActivity(() => Promise.resolve(null), "First", { treeId: null, key: "a" });
    await flush();
    vi.advanceTimersByTime(5000);
    void frame.runActivity(() => Promise.resolve(null), "Second", { treeId: null, key: "b" });
    await flush();
    expect(store.getState().toast?.text).toBe("Second");
    vi.advanceTimersByTime(6999);
    expect(store.getState().toast?.text).toBe("Second");
    vi.advanceTimersByTime(1);
    expect(store.getState().toast).toBeNull();
  });

  it("offers Undo when the write names its change, and the undo's toast has none", async () => {
    const { backend, frame, store } = setup();
    await openLoaded(backend, frame, "A");
    void frame.runActivity(() => Promise.resolve("change-1"), "Fix applied", { undoChangeId: (id) => id });
    await flush();
    expect(store.getState().toast).toEqual({ text: "Fix applied", changeId: "change-1", treeId: "A" });
    await backend.answerAll("list_trees", []);
    await backend.answerAll("load_tree_core", core(["p1"]));
    frame.undoFromToast();
    expect(backend.pending("undo_change").args).toEqual({ treeId: "A", changeId: "change-1" });
    await backend.answer("undo_change", null);
    expect(store.getState().toast).toEqual({ text: "Suggestion undone", changeId: undefined, treeId: "A" });
  });

  it("keeps a failed draft reopenable in its tree", async () => {
    const { backend, frame, store } = setup();
    await openLoaded(backend, frame, "A");
    const draft = { treeId: "A", kind: "source" as const, draft: { title: "Census", url: "", citation: "", notes: "" } };
    void frame.runActivity(() => Promise.reject("Enter a source title"), "Source added", {
      onError: (_error, rowId) => frame.keepDraft(rowId, draft),
    });
    await flush();
    expect(store.getState().activities[0].recoverable).toBe(true);
    frame.reopenDraft(1);
    expect(store.getState()).toMatchObject({ activeTreeId: "A", dialog: "source", reopenedDraft: draft, activities: [] });
    expect(store.getState().drafts.size).toBe(0);
  });
});

describe("theme", () => {
  it.each([
    ["dark", "dark"],
    ["Dark", "light"],
    ["blue", "light"],
    [null, "light"],
  ])("a stored %j starts %j and is written back", (stored, theme) => {
    const storage = new Map<string, string>(stored === null ? [] : [["brevanty.theme", stored]]);
    const { store } = createPage(fakeBackend().api, fakeDialogs().dialogs, {
      getItem: (key) => storage.get(key) ?? null,
      setItem: (key, value) => void storage.set(key, value),
    });
    expect(store.getState().theme).toBe(theme);
    expect(storage.get("brevanty.theme")).toBe(theme);
    expect(document.documentElement.getAttribute("data-theme")).toBe(theme);
  });
});
