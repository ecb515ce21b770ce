// The shell's native open and save dialogs: the only two shell calls the page may make.

import { invoke } from "./invoke";

export interface DialogFilter {
  name: string;
  extensions: string[];
}

// The page always picks one file.
export interface OpenDialogOptions {
  filters?: DialogFilter[];
}

export interface SaveDialogOptions {
  defaultPath?: string;
  filters?: DialogFilter[];
}

export const OPEN_DIALOG_COMMAND = "plugin:dialog|open";
export const SAVE_DIALOG_COMMAND = "plugin:dialog|save";

// A cancelled dialog answers null; anything that is not a non-empty path counts as a cancel.
function chosenPath(answer: unknown): string | null {
  return typeof answer === "string" && answer !== "" ? answer : null;
}

export async function openDialog(options: OpenDialogOptions = {}): Promise<string | null> {
  return chosenPath(await invoke(OPEN_DIALOG_COMMAND, { options: { ...options, multiple: false } }));
}

export async function saveDialog(options: SaveDialogOptions = {}): Promise<string | null> {
  return chosenPath(await invoke(SAVE_DIALOG_COMMAND, { options }));
}
