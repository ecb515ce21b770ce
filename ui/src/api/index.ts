import { Channel, invoke } from "../shell";
import { createApi } from "./client";

export { errorText } from "./errors";
export { inferChangeSubjects } from "./changes";
export type { Api } from "./client";

// Hands the call to the shell unchanged; an absent argument object is sent as {}.
export function callCommand(name: string, args: Record<string, unknown> = {}): Promise<unknown> {
  return invoke(name, args);
}

export const api = createApi(callCommand, (onMessage) => new Channel(onMessage));
