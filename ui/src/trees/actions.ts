import { errorText } from "../api/errors";
import type { Store } from "../app/store";
import { analyticsPair } from "../frame/activity";
import type { Frame } from "../frame/frame";
import { activeTree, type FrameState } from "../frame/state";
import type { TreesState } from "./state";
import { backupFileName, proposedTreeName } from "./treeText";

const IMPORT_FILTERS = [{ name: "GEDCOM or ZIP", extensions: ["ged", "zip"] }];
const BACKUP_FILTERS = [{ name: "Brevanty backup", extensions: ["zip"] }];

// The whole-tree flows: create, rename, delete, import, back up and restore.
export class TreeActions {
  private previewGeneration = 0;
  private importRunning = false;

  constructor(
    private readonly store: Store<FrameState & TreesState>,
    private readonly frame: Frame,
  ) {}

  setTreeNameText(treeNameText: string): void {
    this.store.setState({ treeNameText });
  }

  openCreateDialog(): void {
    this.store.setState({ treeNameText: "", dialog: "create" });
  }

  openRenameDialog(treeId: string): void {
    const tree = this.store.getState().treeList.find((entry) => entry.id === treeId);
    this.store.setState({ dialogTreeId: treeId, treeNameText: tree?.name ?? "", dialog: "rename" });
  }

  openDeleteDialog(treeId: string): void {
    this.store.setState({ dialogTreeId: treeId, dialog: "delete" });
  }

  createTree(): void {
    const { frame, store } = this;
    const name = store.getState().treeNameText.trim();
    if (name === "" || frame.isBusy("create")) return;
    store.setState({ dialog: null });
    void frame.runActivity(() => frame.api.createTree(name), "Tree created", {
      key: "create",
      treeId: null,
      working: "Creating tree…",
      refresh: false,
      onCommit: (tree) => frame.openTree(tree.id),
      analytics: analyticsPair({ name: "tree_created" }),
    });
  }

  renameTree(): void {
    const { frame, store } = this;
    const { dialogTreeId: treeId, treeNameText } = store.getState();
    const name = treeNameText.trim();
    if (treeId === null || name === "" || frame.isBusy(treeId)) return;
    store.setState({ dialog: null });
    void frame.runActivity(() => frame.api.renameTree(treeId, name), "Tree renamed", {
      treeId,
      working: "Renaming tree…",
      refresh: false,
    });
  }

  deleteTree(): void {
    const { frame, store } = this;
    const treeId = store.getState().dialogTreeId;
    if (treeId === null || frame.isBusy(treeId)) return;
    store.setState({ dialog: null });
    void frame.runActivity(() => frame.api.deleteTree(treeId), "Tree deleted", {
      treeId,
      working: "Deleting tree…",
      refresh: false,
      onCommit: () => {
        if (store.getState().activeTreeId === treeId) frame.closeTree();
      },
    });
  }

  openImportDialog(): void {
    this.store.setState({ dialog: "import" });
    void this.chooseImportFile();
  }

  async chooseImportFile(): Promise<void> {
    const { frame, store } = this;
    const path = await frame.dialogs.open({ multiple: false, filters: IMPORT_FILTERS });
    if (typeof path !== "string") return;
    const generation = ++this.previewGeneration;
    const newest = () => generation === this.previewGeneration;
    store.setState({ importPath: path, gedcomPreview: null, previewing: true, errorMessage: "" });
    try {
      const preview = await frame.api.previewGedcom(path);
      if (newest()) store.setState({ gedcomPreview: preview, treeNameText: proposedTreeName(path) });
    } catch (error) {
      if (newest()) frame.showError(error);
    }
    if (newest()) store.setState({ previewing: false });
  }

  async startImport(path: string, name: string): Promise<void> {
    if (this.importRunning) return;
    this.importRunning = true;
    const { frame, store } = this;
    store.setState({
      dialog: null,
      errorMessage: "",
      importStatus: { state: "running", path, name, progress: { phase: "reading", completed: 0, total: 0 } },
    });
    try {
      const treeId = await frame.api.importGedcom(path, name, (progress) => {
        const status = store.getState().importStatus;
        if (status?.state === "running") store.setState({ importStatus: { ...status, progress } });
      });
      store.setState((state) => ({
        importStatus: state.importStatus && { ...state.importStatus, state: "done", treeId },
      }));
      frame.trackEvent({ name: "gedcom_import_completed", status: "success" });
      await frame.refreshTrees();
    } catch (error) {
      store.setState((state) => ({
        importStatus: state.importStatus && { ...state.importStatus, state: "error", error: errorText(error) },
      }));
      frame.trackEvent({ name: "gedcom_import_completed", status: "failure" });
      frame.showError(error);
    } finally {
      this.importRunning = false;
    }
  }

  importFromDialog(): void {
    const { importPath, treeNameText } = this.store.getState();
    if (importPath === null) return;
    void this.startImport(importPath, treeNameText.trim());
  }

  retryImport(): void {
    const status = this.store.getState().importStatus;
    if (status) void this.startImport(status.path, status.name);
  }

  openImportedTree(): void {
    const treeId = this.store.getState().importStatus?.treeId;
    if (!treeId) return;
    this.frame.openTree(treeId);
    this.store.setState({ importStatus: null });
  }

  dismissImportStatus(): void {
    this.store.setState({ importStatus: null });
  }

  isImportRunning(): boolean {
    return this.importRunning;
  }

  async backupActiveTree(): Promise<void> {
    const { frame, store } = this;
    const state = store.getState();
    const treeId = state.activeTreeId;
    if (treeId === null) return;
    const path = await frame.dialogs.save({
      defaultPath: backupFileName(activeTree(state)?.name),
      filters: BACKUP_FILTERS,
    });
    if (typeof path !== "string" || path === "") return;
    await frame.runActivity(() => frame.api.backupTree(treeId, path), "Backup created", {
      treeId,
      working: "Creating backup…",
      refresh: false,
    });
  }

  async restoreBackup(): Promise<void> {
    const { frame } = this;
    const path = await frame.dialogs.open({ multiple: false, filters: BACKUP_FILTERS });
    if (typeof path !== "string") return;
    await frame.runActivity(() => frame.api.restoreTree(path), "Backup restored as a separate tree", {
      key: "restore",
      treeId: null,
      working: "Restoring backup…",
      refresh: false,
      onCommit: (treeId) => frame.openTree(treeId, "opening"),
    });
  }
}
