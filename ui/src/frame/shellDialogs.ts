import { openDialog, saveDialog } from "../shell";
import type { ShellDialogs } from "./frame";

// The page always opens one file, so only the filters travel to the open dialog.
export const shellDialogs: ShellDialogs = {
  open: (options) => openDialog({ filters: options.filters }),
  save: (options) => saveDialog(options),
};
