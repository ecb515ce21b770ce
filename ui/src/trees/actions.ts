import { errorText } from "../api/errors";
import type { Frame } from "../frame/frame";
import { activeTree } from "../frame/state";
import { backupFileName, proposedTreeName } from "./treeText";

const IMPORT_FILTERS = [{ name: "GEDCOM or ZIP", extensions: ["ged", "zip"] }];
const BACKUP_FILTERS = [{ name: "Brevanty backup", extensions: ["zip"] }];

// The whole-tree flows: create, rename, delete, import, back up and restore.
export class TreeFlows {
  private previewGeneration = 0;
  private importRunning = false;

  constructor(private readonly frame: Frame) {}

  openCreateDialog(): void {
    this.frame.set({ treeNameText: "", dialog: "create" });
  }

  openRenameDialog(treeId: string): void {
    const tree = this.frame.getState().treeList.find((entry) => entry.id === treeId);
    this.frame.set({ dialogTreeId: treeId, treeNameText: tree?.name ?? "", dialog: "rename" });
  }

  openDeleteDialog(treeId: string): void {
    this.frame.set({ dialogTreeId: treeId, dialog: "delete" });
  }

  createTree(): void {
    const frame = this.frame;
    const name = frame.getState().treeNameText.trim();
    if (name === "" || frame.isBusy("create")) return;
    frame.set({ dialog: null });
    void frame.runActivity(() => frame.api.createTree(name), "Tree created", {
      key: "create",
      treeId: null,
      working: "Creating tree…",
      refresh: false,
      onCommit: (tree) => frame.openTree(tree.id),
      analytics: {
        success: { name: "tree_created", status: "success" },
        failure: { name: "tree_created", status: "failure" },
      },
    });
  }

  renameTree(): void {
    const frame = this.frame;
    const { dialogTreeId: treeId, treeNameText } = frame.getState();
    const name = treeNameText.trim();
    if (treeId === null || name === "" || frame.isBusy(treeId)) return;
    frame.set({ dialog: null });
    void frame.runActivity(() => frame.api.renameTree(treeId, name), "Tree renamed", {
      treeId,
      working: "Renaming tree…",
      refresh: false,
    });
  }

  deleteTree(): void {
    const frame = this.frame;
    const treeId = frame.getState().dialogTreeId;
    if (treeId === null || frame.isBusy(treeId)) return;
    frame.set({ dialog: null });
    void frame.runActivity(() => frame.api.deleteTree(treeId), "Tree deleted", {
      treeId,
      working: "Deleting tree…",
      refresh: false,
      onCommit: () => {
        if (frame.getState().activeTreeId === treeId) frame.closeTree();
      },
    });
  }

  openImportDialog(): void {
    this.frame.set({ dialog: "import" });
    void this.chooseImportFile();
  }

  async chooseImportFile(): Promise<void> {
    const frame = this.frame;
    const path = await frame.dialogs.open({ multiple: false, filters: IMPORT_FILTERS });
    if (typeof path !== "string") return;
    const generation = ++this.previewGeneration;
    const newest = () => generation === this.previewGeneration;
    frame.set({ importPath: path, gedcomPreview: null, previewing: true, errorMessage: "" });
    try {
      const preview = await frame.api.previewGedcom(path);
      if (newest()) frame.set({ gedcomPreview: preview, treeNameText: proposedTreeName(path) });
    } catch (error) {
      if (newest()) frame.showError(error);
    }
    if (newest()) frame.set({ previewing: false });
  }

  async startImport(path: string, name: string): Promise<void> {
    if (this.importRunning) return;
    this.importRunning = true;
    const frame = this.frame;
    frame.set({
      dialog: null,
      errorMessage: "",
      importStatus: { state: "running", path, name, progress: { phase: "reading", completed: 0, total: 0 } },
    });
    try {
      const treeId = await frame.api.importGedcom(path, name, (progress) => {
        const status = frame.getState().importStatus;
        if (status?.state === "running") frame.set({ importStatus: { ...status, progress } });
      });
      frame.set((state) => ({
        importStatus: state.importStatus && { ...state.importStatus, state: "done", treeId },
      }));
      frame.trackEvent({ name: "gedcom_import_completed", status: "success" });
      await frame.refreshTrees();
    } catch (error) {
      frame.set((state) => ({
        importStatus: state.importStatus && { ...state.importStatus, state: "error", error: errorText(error) },
      }));
      frame.trackEvent({ name: "gedcom_import_completed", status: "failure" });
      frame.showError(error);
    } finally {
      this.importRunning = false;
    }
  }

  importFromDialog(): void {
    const { importPath, treeNameText } = this.frame.getState();
    if (importPath === null) return;
    void this.startImport(importPath, treeNameText.trim());
  }

  retryImport(): void {
    const status = this.frame.getState().importStatus;
    if (status) void this.startImport(status.path, status.name);
  }

  openImportedTree(): void {
    const treeId = this.frame.getState().importStatus?.treeId;
    if (!treeId) return;
    this.frame.openTree(treeId);
    this.frame.set({ importStatus: null });
  }

  dismissImportStatus(): void {
    this.frame.set({ importStatus: null });
  }

  isImportRunning(): boolean {
    return this.importRunning;
  }

  async backupActiveTree(): Promise<void> {
    const frame = this.frame;
    const state = frame.getState();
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
    const frame = this.frame;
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
