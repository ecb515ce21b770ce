import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createPage } from "../app/page";
import { core, fakeBackend, fakeDialogs, flush, tree } from "../test/fakeBackend";

const preview = { peopleCount: 42, relationshipCount: 30, sourceCount: 2, warnings: [], encoding: "UTF-8" };

function setup(answers: { open?: unknown[]; save?: unknown[] } = {}) {
  const backend = fakeBackend();
  const { dialogs, seen } = fakeDialogs(answers);
  const { frame, store, trees: flows } = createPage(backend.api, dialogs);
  return { backend, frame, store, flows, seen };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("create, rename, delete", () => {
  it("creates a trimmed tree and opens it", async () => {
    const { backend, frame, store, flows } = setup();
    flows.openCreateDialog();
    store.setState({ treeNameText: "  Lee family " });
    flows.createTree();
    expect(store.getState().dialog).toBeNull();
    expect(frame.isBusy("create")).toBe(true);
    await backend.answer("create_tree", tree("new", "Lee family"), { name: "Lee family" });
    expect(store.getState()).toMatchObject({ activeTreeId: "new", view: "tree" });
    expect(store.getState().activities[0]).toMatchObject({ label: "Tree created", treeId: null, state: "updating" });
  });

  it.each([
    ["success", (backend: ReturnType<typeof fakeBackend>) => backend.answer("create_tree", tree("new"))],
    ["failure", (backend: ReturnType<typeof fakeBackend>) => backend.fail("create_tree", "Enter a tree name")],
  ] as const)("reports the created tree's %s to analytics when consented", async (status, settle) => {
    const { backend, store, flows } = setup();
    store.setState({ analyticsStatus: { available: true, consented: true }, treeNameText: "Lee" });
    flows.createTree();
    await settle(backend);
    expect(backend.pending("track_analytics_event").args).toEqual({ event: { name: "tree_created", status } });
  });

  it("keeps the create dialog open for a blank name or while a create runs", async () => {
    const { backend, store, flows } = setup();
    flows.openCreateDialog();
    store.setState({ treeNameText: "   " });
    flows.createTree();
    expect(store.getState().dialog).toBe("create");
    store.setState({ treeNameText: "A" });
    flows.createTree();
    flows.openCreateDialog();
    store.setState({ treeNameText: "B" });
    flows.createTree();
    expect(store.getState().dialog).toBe("create");
    expect(backend.count("create_tree")).toBe(1);
  });

  it("renames the dialog's tree with the trimmed name and reloads only the list", async () => {
    const { backend, store, flows } = setup();
    store.setState({ treeList: [tree("t1", "Old")] });
    flows.openRenameDialog("t1");
    expect(store.getState()).toMatchObject({ dialog: "rename", dialogTreeId: "t1", treeNameText: "Old" });
    store.setState({ treeNameText: " New " });
    flows.renameTree();
    await backend.answer("rename_tree", null, { treeId: "t1", name: "New" });
    expect(backend.has("list_trees")).toBe(true);
    expect(backend.has("load_tree_core")).toBe(false);
  });

  it("closes the open tree only when it is the one deleted", async () => {
    const { backend, frame, store, flows } = setup();
    frame.openTree("open");
    await backend.answer("load_tree_core", core([]));
    flows.openDeleteDialog("other");
    flows.deleteTree();
    await backend.answer("delete_tree", null, { treeId: "other" });
    expect(store.getState().activeTreeId).toBe("open");
    flows.openDeleteDialog("open");
    flows.deleteTree();
    await backend.answer("delete_tree", null, { treeId: "open" });
    expect(store.getState().activeTreeId).toBeNull();
  });
});

describe("import", () => {
  it("previews the chosen file and proposes its name", async () => {
    const { backend, store, flows, seen } = setup({ open: ["/data/Hartley.GED"] });
    store.setState({ errorMessage: "old" });
    flows.openImportDialog();
    await flush();
    expect(seen[0]).toEqual({
      kind: "open",
      options: { multiple: false, filters: [{ name: "GEDCOM or ZIP", extensions: ["ged", "zip"] }] },
    });
    expect(store.getState()).toMatchObject({ dialog: "import", importPath: "/data/Hartley.GED", previewing: true, errorMessage: "" });
    await backend.answer("preview_gedcom", preview, { path: "/data/Hartley.GED" });
    expect(store.getState()).toMatchObject({ gedcomPreview: preview, treeNameText: "Hartley", previewing: false });
  });

  it("shows only the newest preview when a second file is chosen during the first", async () => {
    const { backend, store, flows } = setup({ open: ["/a.ged", "/b.ged"] });
    const first = flows.chooseImportFile();
    await flush();
    const second = flows.chooseImportFile();
    await flush();
    await backend.answer("preview_gedcom", { ...preview, peopleCount: 2 }, { path: "/b.ged" });
    await second;
    await backend.answer("preview_gedcom", { ...preview, peopleCount: 1 }, { path: "/a.ged" });
    await first;
    expect(store.getState()).toMatchObject({ importPath: "/b.ged", treeNameText: "b", previewing: false });
    expect(store.getState().gedcomPreview?.peopleCount).toBe(2);
  });

  it("keeps the chosen file and preview when the file chooser is cancelled", async () => {
    const { backend, store, flows } = setup({ open: ["/a.ged", null] });
    const first = flows.chooseImportFile();
    await flush();
    await backend.answer("preview_gedcom", preview);
    await first;
    await flows.chooseImportFile();
    expect(store.getState()).toMatchObject({ importPath: "/a.ged", gedcomPreview: preview });
    expect(backend.count("preview_gedcom")).toBe(1);
  });

  it("leaves a failed preview without statistics and shows the message", async () => {
    const { backend, store, flows } = setup({ open: ["/bad.ged"] });
    const choosing = flows.chooseImportFile();
    await flush();
    await backend.fail("preview_gedcom", "GEDCOM contains no people");
    await choosing;
    expect(store.getState()).toMatchObject({ importPath: "/bad.ged", gedcomPreview: null, previewing: false, errorMessage: "GEDCOM contains no people" });
  });

  it("runs one import at a time, follows its progress and refreshes the tree list", async () => {
    const { backend, store, flows } = setup();
    store.setState({ dialog: "import", importPath: "/a.ged", treeNameText: " Lee " });
    flows.importFromDialog();
    flows.importFromDialog();
    expect(backend.count("import_gedcom")).toBe(1);
    expect(backend.pending("import_gedcom").args).toMatchObject({ path: "/a.ged", name: "Lee" });
    expect(store.getState().dialog).toBeNull();
    expect(store.getState().importStatus).toEqual({
      state: "running",
      path: "/a.ged",
      name: "Lee",
      progress: { phase: "reading", completed: 0, total: 0 },
    });
    backend.channels[0]({ phase: "people", completed: 100, total: 42 });
    expect(store.getState().importStatus?.progress).toEqual({ phase: "people", completed: 100, total: 42 });
    await backend.answer("import_gedcom", "new-tree");
    expect(store.getState().importStatus).toMatchObject({ state: "done", treeId: "new-tree" });
    backend.channels[0]({ phase: "finalizing", completed: 0, total: 0 });
    expect(store.getState().importStatus?.progress.phase).toBe("people");
    expect(store.getState().activeTreeId).toBeNull();
    await backend.answer("list_trees", [tree("new-tree", "Lee", 42)]);
    expect(flows.isImportRunning()).toBe(false);
    expect(backend.has("track_analytics_event")).toBe(false);
    flows.openImportedTree();
    expect(store.getState()).toMatchObject({ activeTreeId: "new-tree", importStatus: null });
  });

  it("reports a failed import in its row and the banner, and retries with the same file and name", async () => {
    const { backend, store, flows } = setup();
    void flows.startImport("/a.ged", "Lee");
    await backend.fail("import_gedcom", "Malformed GEDCOM level");
    expect(store.getState().importStatus).toMatchObject({ state: "error", error: "Malformed GEDCOM level" });
    expect(store.getState().errorMessage).toBe("Malformed GEDCOM level");
    flows.retryImport();
    expect(backend.pending("import_gedcom").args).toMatchObject({ path: "/a.ged", name: "Lee" });
    expect(store.getState().importStatus?.state).toBe("running");
  });
});

describe("backup and restore", () => {
  it("proposes the open tree's name for the backup file", async () => {
    const { backend, frame, store, flows, seen } = setup({ save: ["/b/Hartley Line.brevanty.zip"] });
    store.setState({ treeList: [tree("t1", "Hartley Line")] });
    frame.openTree("t1");
    await backend.answer("load_tree_core", core([]));
    const backup = flows.backupActiveTree();
    await flush();
    expect(seen[0]).toEqual({
      kind: "save",
      options: { defaultPath: "Hartley Line.brevanty.zip", filters: [{ name: "Brevanty backup", extensions: ["zip"] }] },
    });
    await backend.answer("backup_tree", null, { treeId: "t1", path: "/b/Hartley Line.brevanty.zip" });
    await backup;
    expect(store.getState().activities[0]).toMatchObject({ label: "Backup created", state: "updating" });
    expect(backend.has("load_tree_core")).toBe(false);
  });

  it.each([null, "", undefined])("changes nothing when the save dialog answers %j", async (answer) => {
    const { backend, frame, store, flows } = setup({ save: [answer] });
    frame.openTree("t1");
    await flows.backupActiveTree();
    expect(backend.has("backup_tree")).toBe(false);
    expect(store.getState().activities).toEqual([]);
  });

  it("names the backup family-tree when the open tree is not listed yet", async () => {
    const { frame, flows, seen } = setup();
    frame.openTree("t1");
    await flows.backupActiveTree();
    expect(seen[0].options).toMatchObject({ defaultPath: "family-tree.brevanty.zip" });
  });

  it("restores the chosen archive as a new tree and opens it", async () => {
    const { backend, frame, store, flows, seen } = setup({ open: ["/b/lee.brevanty.zip"] });
    const restore = flows.restoreBackup();
    await flush();
    expect(seen[0].options).toEqual({ multiple: false, filters: [{ name: "Brevanty backup", extensions: ["zip"] }] });
    expect(frame.isBusy("restore")).toBe(true);
    await backend.answer("restore_tree", "restored", { path: "/b/lee.brevanty.zip" });
    await restore;
    expect(store.getState()).toMatchObject({ activeTreeId: "restored", treeLoad: { treeId: "restored", reason: "opening" } });
    expect(store.getState().activities[0].label).toBe("Backup restored as a separate tree");
  });

  it("shows a failed restore in its row and the banner", async () => {
    const { backend, store, flows } = setup({ open: ["/b/x.zip"] });
    const restore = flows.restoreBackup();
    await flush();
    await backend.fail("restore_tree", "Backup manifest missing");
    await restore;
    expect(store.getState().activities[0]).toMatchObject({ state: "error", error: "Backup manifest missing", label: "Backup restored as a separate tree" });
    expect(store.getState().errorMessage).toBe("Backup manifest missing");
  });
});
