// The page's one road to the back end: a command name and one JSON argument object, answered
// with the parsed JSON result, or rejected with the plain message text.

import { Channel } from "./channel";

export type InvokeArgs = Record<string, unknown>;

interface ScriptMessageHandler {
  postMessage(message: string): Promise<unknown>;
}

interface BridgeHost {
  webkit?: { messageHandlers?: { invoke?: ScriptMessageHandler } };
}

export const BRIDGE_MISSING = "Brevanty's window bridge is not available";
export const ANSWER_LOST = "The command's answer could not be fetched";

// A large answer is not carried by the reply: the reply names it, and the page takes it once,
// either from the page extension, which has mapped it into this process ({mappedAnswer}), or
// by a fetch from its own address ({heldAnswer}). Only these objects are ever a reply other
// than a text.
interface HeldAnswer {
  heldAnswer: string;
}

interface MappedAnswer {
  mappedAnswer: string;
  // Every byte is ASCII (the window writes a large answer's JSON with escapes for the rest).
  ascii?: boolean;
}

type TakeAnswer = (token: string) => ArrayBuffer | null;

// The page extension's one function on the window.
const TAKE_ANSWER = "__BREVANTY_TAKE_ANSWER__";

function tokenOf<K extends string>(answer: unknown, key: K): string | undefined {
  if (typeof answer !== "object" || answer === null) return undefined;
  const token = (answer as Record<K, unknown>)[key];
  return typeof token === "string" ? token : undefined;
}

// The extension hands over the answer's bytes, copied from the mapped file, once. Bytes known to
// be ASCII are decoded as Latin-1, the same text for them and two to three times quicker here
// than the UTF-8 decoder.
function takeMappedAnswer(token: string, ascii: boolean): unknown {
  const take = (window as unknown as Record<typeof TAKE_ANSWER, TakeAnswer | undefined>)[TAKE_ANSWER];
  const bytes = typeof take === "function" ? take(token) : null;
  if (!(bytes instanceof ArrayBuffer)) throw `${ANSWER_LOST} (not mapped)`;
  return JSON.parse(new TextDecoder(ascii ? "latin1" : "utf-8").decode(bytes));
}

async function fetchHeldAnswer(token: string): Promise<unknown> {
  let text: string;
  try {
    const response = await fetch(`/answers/${encodeURIComponent(token)}`);
    if (!response.ok) throw `status ${response.status}`;
    text = await response.text();
  } catch (error) {
    throw `${ANSWER_LOST} (${plainMessage(error)})`;
  }
  return JSON.parse(text);
}

// The native side rejects with an Error whose message is the text; the page only ever sees the text.
export function plainMessage(error: unknown): string {
  if (typeof error === "string") return error;
  if (error instanceof Error) return error.message;
  if (typeof error === "object" && error !== null && typeof (error as { message?: unknown }).message === "string") {
    return (error as { message: string }).message;
  }
  return String(error);
}

// Writes the call and collects the channels it carries, so they can be closed once it settles.
export function encodeCall(command: string, args: InvokeArgs): { text: string; channels: Channel[] } {
  const channels: Channel[] = [];
  const text = JSON.stringify({ cmd: command, args }, function (this: Record<string, unknown>, key, value) {
    const original = key === "" ? undefined : this[key];
    if (original instanceof Channel) channels.push(original);
    return value;
  });
  return { text, channels };
}

export async function invoke<T = unknown>(command: string, args: InvokeArgs = {}): Promise<T> {
  const handler = (window as unknown as BridgeHost).webkit?.messageHandlers?.invoke;
  if (!handler) throw BRIDGE_MISSING;
  let call: { text: string; channels: Channel[] };
  try {
    call = encodeCall(command, args);
  } catch (error) {
    throw plainMessage(error);
  }
  try {
    const answer = await handler.postMessage(call.text);
    if (typeof answer === "string") return JSON.parse(answer) as T;
    const mapped = tokenOf<keyof MappedAnswer>(answer, "mappedAnswer");
    if (mapped !== undefined) return takeMappedAnswer(mapped, (answer as MappedAnswer).ascii === true) as T;
    const held = tokenOf<keyof HeldAnswer>(answer, "heldAnswer");
    if (held !== undefined) return (await fetchHeldAnswer(held)) as T;
    return answer as T;
  } catch (error) {
    throw plainMessage(error);
  } finally {
    // Every message of a channel arrives before the answer, so nothing is lost by closing now.
    for (const channel of call.channels) channel.close();
  }
}
