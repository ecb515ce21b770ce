export { Channel } from "./channel";
export { invoke, plainMessage } from "./invoke";
export type { InvokeArgs } from "./invoke";
export { openDialog, saveDialog } from "./dialog";
export type { DialogFilter, OpenDialogOptions, SaveDialogOptions } from "./dialog";
