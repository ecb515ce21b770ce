import type { GedcomPreview, ImportProgress } from "../api/types";

export type ImportStatus = {
  state: "running" | "done" | "error";
  path: string;
  name: string;
  progress: ImportProgress;
  treeId?: string;
  error?: string;
};

// The tree list's dialogs (create, rename, delete, import) and the running import.
export type TreesState = {
  treeNameText: string;
  dialogTreeId: string | null;
  importPath: string | null;
  gedcomPreview: GedcomPreview | null;
  previewing: boolean;
  importStatus: ImportStatus | null;
};

export function initialTreesState(): TreesState {
  return { treeNameText: "", dialogTreeId: null, importPath: null, gedcomPreview: null, previewing: false, importStatus: null };
}
