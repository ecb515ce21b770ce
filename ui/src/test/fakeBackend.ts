import { createApi } from "../api/client";
import type { ShellDialogs } from "../frame/frame";
import { person } from "../tree/fixtures";

type Pending = {
  command: string;
  args: Record<string, unknown>;
  resolve: (value: unknown) => void;
  reject: (reason: unknown) => void;
  settled: boolean;
};

// A back end whose answers the test gives, one call at a time and in any order.
export function fakeBackend() {
  const calls: Pending[] = [];
  const channels: ((message: unknown) => void)[] = [];
  const invoke = (command: string, args: Record<string, unknown>) =>
    new Promise<unknown>((resolve, reject) => {
      const call: Pending = { command, args, resolve, reject, settled: false };
      call.resolve = (value) => {
        call.settled = true;
        resolve(value);
      };
      call.reject = (reason) => {
        call.settled = true;
        reject(reason);
      };
      calls.push(call);
    });
  const api = createApi(invoke, (onMessage) => {
    channels.push(onMessage as (message: unknown) => void);
    return `channel-${channels.length}`;
  });

  function pending(command: string, match: Record<string, unknown> = {}): Pending {
    const call = calls.find(
      (c) => !c.settled && c.command === command && Object.entries(match).every(([k, v]) => c.args[k] === v),
    );
    if (!call) throw new Error(`no pending ${command} ${JSON.stringify(match)}`);
    return call;
  }

  return {
    api,
    calls,
    channels,
    pending,
    has: (command: string) => calls.some((c) => !c.settled && c.command === command),
    count: (command: string) => calls.filter((c) => c.command === command).length,
    answer: async (command: string, value: unknown, match?: Record<string, unknown>) => {
      pending(command, match).resolve(value);
      await flush();
    },
    fail: async (command: string, message: unknown, match?: Record<string, unknown>) => {
      pending(command, match).reject(message);
      await flush();
    },
    // Answers every pending call of a command that the test does not look at.
    answerAll: async (command: string, value: unknown) => {
      for (const c of calls.filter((c) => !c.settled && c.command === command)) c.resolve(value);
      await flush();
    },
  };
}

export async function flush(): Promise<void> {
  for (let i = 0; i < 10; i += 1) await Promise.resolve();
}

export function fakeDialogs(answers: { open?: unknown[]; save?: unknown[] } = {}) {
  const seen: { kind: "open" | "save"; options: unknown }[] = [];
  const dialogs: ShellDialogs = {
    open: async (options) => {
      seen.push({ kind: "open", options });
      return answers.open?.shift() ?? null;
    },
    save: async (options) => {
      seen.push({ kind: "save", options });
      return answers.save?.shift() ?? null;
    },
  };
  return { dialogs, seen };
}

export function tree(id: string, name = id, peopleCount = 0) {
  return { id, name, createdAt: "2024-03-05T10:00:00Z", peopleCount };
}

export function core(peopleIds: string[] = []) {
  return { people: peopleIds.map((id) => person(id)), relationships: [], homePersonId: null };
}

// A page storage that keeps its values in memory, for the tests to look at.
export function memoryStorage(initial: Record<string, string> = {}) {
  const values = new Map(Object.entries(initial));
  return { getItem: (key: string) => values.get(key) ?? null, setItem: (key: string, value: string) => void values.set(key, value), values };
}
