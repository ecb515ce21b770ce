import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { Channel, deliverChannelMessage } from "./channel";
import { OPEN_DIALOG_COMMAND, SAVE_DIALOG_COMMAND, openDialog, saveDialog } from "./dialog";
import { ANSWER_LOST, BRIDGE_MISSING, encodeCall, invoke, plainMessage } from "./invoke";

type PostMessage = (message: string) => Promise<unknown>;

function installBridge(postMessage: PostMessage) {
  const spy = vi.fn(postMessage);
  (window as unknown as { webkit: unknown }).webkit = { messageHandlers: { invoke: { postMessage: spy } } };
  return spy;
}

function sentCall(spy: ReturnType<typeof installBridge>, index = 0) {
  return JSON.parse(spy.mock.calls[index][0]) as { cmd: string; args: Record<string, unknown> };
}

function receiver() {
  return (window as unknown as { __BREVANTY_CHANNEL__: (id: number, text: string) => void }).__BREVANTY_CHANNEL__;
}

// A channel that records what reaches it. It is closed when a message sent now is dropped.
function recordingChannel() {
  const received: unknown[] = [];
  const channel = new Channel((message) => received.push(message));
  const isClosed = () => {
    const before = received.length;
    receiver()(channel.id, '"late"');
    return received.length === before;
  };
  return { channel, received, isClosed };
}

afterEach(() => {
  delete (window as unknown as { webkit?: unknown }).webkit;
  vi.unstubAllGlobals();
});

// The page's own address, answering each path from the table (a missing path: 404); what was
// asked is recorded.
function stubFetch(answers: Record<string, string>) {
  const fetched: string[] = [];
  const fetchSpy = vi.fn(async (input: RequestInfo | URL) => {
    const path = String(input);
    fetched.push(path);
    const body = answers[path];
    return body === undefined ? new Response("", { status: 404 }) : new Response(body, { status: 200 });
  });
  vi.stubGlobal("fetch", fetchSpy);
  return fetched;
}

describe("invoke", () => {
  it("sends the name and one argument object and resolves with the parsed result", async () => {
    const spy = installBridge(async () => '[{"id":"t1","name":"Lee family"}]');
    await expect(invoke("list_trees")).resolves.toEqual([{ id: "t1", name: "Lee family" }]);
    expect(sentCall(spy)).toEqual({ cmd: "list_trees", args: {} });
  });

  it.each([
    ["an Error", new Error("Enter a tree name"), "Enter a tree name"],
    ["a DOMException-like object", { name: "UnknownError", message: "Tree not found" }, "Tree not found"],
    ["a plain text", "Command nope not found", "Command nope not found"],
    ["another value", 42, "42"],
  ])("rejects with the plain message text when the bridge rejects with %s", async (_, rejection, text) => {
    installBridge(() => Promise.reject(rejection));
    await expect(invoke("create_tree", { name: "" })).rejects.toBe(text);
  });

  it("resolves JSON null, texts and numbers unchanged", async () => {
    for (const [answer, value] of [["null", null], ['"abc"', "abc"], ["7", 7]] as const) {
      installBridge(async () => answer);
      await expect(invoke("get_last_opened_tree")).resolves.toEqual(value);
    }
  });

  it("fetches a large answer the reply names from the page's own address, once", async () => {
    const token = "0123456789abcdef0123456789abcdef";
    const people = [{ id: "p1", name: "Ann \"Nan\" Lee" }, { id: "p2", name: "Ben Lee" }];
    const fetched = stubFetch({ [`/answers/${token}`]: JSON.stringify(people) });
    installBridge(async () => ({ heldAnswer: token }));
    await expect(invoke("list_people", { treeId: "t1" })).resolves.toEqual(people);
    expect(fetched).toEqual([`/answers/${token}`]);
  });

  // The page extension's function: hands each buffer over once, and records what it was asked.
  function installTakeAnswer(buffers: Record<string, ArrayBuffer>) {
    const asked: string[] = [];
    const take = vi.fn((token: string) => {
      asked.push(token);
      const buffer = buffers[token] ?? null;
      delete buffers[token];
      return buffer;
    });
    vi.stubGlobal("__BREVANTY_TAKE_ANSWER__", take);
    return asked;
  }

  const people = [{ id: "p1", name: "Åsa Lindqvist" }, { id: "p2", name: "Ḱari \"K\" Ødegård 𝄞" }];
  // The window's ASCII form of a JSON text: every other UTF-16 unit as its escape.
  const asciiJson = (json: string) =>
    json.replace(/[\u0080-\uffff]/g, (unit) => `\\u${unit.charCodeAt(0).toString(16).padStart(4, "0")}`);

  it.each([
    ["UTF-8", JSON.stringify(people), false],
    ["ASCII", asciiJson(JSON.stringify(people)), true],
  ])("takes a mapped answer's bytes in %s from the page extension, once, and reads the same value", async (_, text, ascii) => {
    const token = "00112233445566778899aabbccddeeff";
    const bytes = new TextEncoder().encode(text);
    const asked = installTakeAnswer({ [token]: bytes.buffer as ArrayBuffer });
    const fetched = stubFetch({});
    installBridge(async () => ({ mappedAnswer: token, ascii }));
    await expect(invoke("list_people", { treeId: "t1" })).resolves.toEqual(people);
    expect(asked).toEqual([token]);
    expect(fetched).toEqual([]);
  });

  it.each([
    ["the extension is not there", undefined],
    ["the extension has no such answer", {}],
  ])("rejects with a plain message text when %s", async (_, buffers) => {
    if (buffers) installTakeAnswer(buffers);
    const { channel, isClosed } = recordingChannel();
    installBridge(async () => ({ mappedAnswer: "0123456789abcdef0123456789abcdef" }));
    await expect(invoke("list_issues", { treeId: "t1", onProgress: channel })).rejects.toBe(
      `${ANSWER_LOST} (not mapped)`,
    );
    expect(isClosed()).toBe(true);
  });

  it("keeps small answers on the reply without fetching", async () => {
    const fetched = stubFetch({});
    const texts = [
      ['{"heldAnswer":"abc"}', { heldAnswer: "abc" }],
      ['{"mappedAnswer":"abc"}', { mappedAnswer: "abc" }],
      ["[1,2]", [1, 2]],
    ] as const;
    const asked = installTakeAnswer({});
    for (const [answer, value] of texts) {
      installBridge(async () => answer);
      await expect(invoke("load_tree_core", { treeId: "t1" })).resolves.toEqual(value);
    }
    expect(fetched).toEqual([]);
    expect(asked).toEqual([]);
  });

  it.each([
    ["an unknown or used answer", async () => new Response("", { status: 404 }), `${ANSWER_LOST} (status 404)`],
    ["a failed fetch", () => Promise.reject(new TypeError("Load failed")), `${ANSWER_LOST} (Load failed)`],
  ])("rejects with a plain message text for %s", async (_, fetchImpl, text) => {
    vi.stubGlobal("fetch", vi.fn(fetchImpl));
    const { channel, isClosed } = recordingChannel();
    installBridge(async () => ({ heldAnswer: "0123456789abcdef0123456789abcdef" }));
    await expect(invoke("list_issues", { treeId: "t1", onProgress: channel })).rejects.toBe(text);
    expect(isClosed()).toBe(true);
  });

  it("rejects with the parser's message when a fetched answer is not JSON", async () => {
    stubFetch({ "/answers/ab": "[1," });
    installBridge(async () => ({ heldAnswer: "ab" }));
    const failure = await invoke("list_people").catch((error: unknown) => error);
    expect(typeof failure).toBe("string");
    expect(failure).toMatch(/JSON|Unexpected|end/i);
  });

  it("rejects with a fixed text outside the Brevanty window", async () => {
    await expect(invoke("list_trees")).rejects.toBe(BRIDGE_MISSING);
  });

  it("rejects with the message when the arguments cannot be written", async () => {
    installBridge(async () => "null");
    const cyclic: Record<string, unknown> = {};
    cyclic.self = cyclic;
    await expect(invoke("save_person", { input: cyclic })).rejects.toMatch(/circular|cyclic/i);
  });
});

describe("plainMessage", () => {
  it("takes an Error's message and the text form of anything else", () => {
    expect(plainMessage(new TypeError("bad"))).toBe("bad");
    expect(plainMessage("Backup manifest missing")).toBe("Backup manifest missing");
    expect(plainMessage(null)).toBe("null");
    expect(plainMessage({ message: 3 })).toBe("[object Object]");
  });
});

describe("Channel", () => {
  let messages: unknown[];
  beforeEach(() => {
    messages = [];
  });

  it("gives every channel of a page load its own id and writes it as a channel reference", () => {
    const first = new Channel();
    const second = new Channel();
    expect(second.id).not.toBe(first.id);
    expect(JSON.stringify({ onProgress: first })).toBe(`{"onProgress":"__CHANNEL__:${first.id}"}`);
    first.close();
    second.close();
  });

  it("delivers the native side's messages in sending order to its handler", () => {
    const channel = new Channel<{ completed: number }>((message) => messages.push(message));
    receiver()(channel.id, '{"completed":1}');
    receiver()(channel.id, '{"completed":2}');
    deliverChannelMessage(channel.id, '{"completed":3}');
    expect(messages).toEqual([{ completed: 1 }, { completed: 2 }, { completed: 3 }]);
    channel.close();
  });

  it("drops messages for a closed or unknown channel", () => {
    const channel = new Channel((message) => messages.push(message));
    channel.close();
    receiver()(channel.id, "1");
    receiver()(123456, "2");
    expect(messages).toEqual([]);
  });

  it("travels inside a call and is closed once the call settles, whichever way", async () => {
    const resolved = recordingChannel();
    const spy = installBridge(async (text) => {
      const id = Number(String(JSON.parse(text).args.onProgress).split(":")[1]);
      receiver()(id, '{"phase":"reading"}');
      return '"new-tree-id"';
    });
    await expect(
      invoke("import_gedcom", { path: "/x.ged", name: "X", onProgress: resolved.channel }),
    ).resolves.toBe("new-tree-id");
    expect(sentCall(spy).args.onProgress).toBe(`__CHANNEL__:${resolved.channel.id}`);
    expect(resolved.received).toEqual([{ phase: "reading" }]);
    expect(resolved.isClosed()).toBe(true);

    const rejected = recordingChannel();
    installBridge(() => Promise.reject(new Error("GEDCOM file is empty")));
    await expect(invoke("import_gedcom", { nested: { onProgress: rejected.channel } })).rejects.toBe(
      "GEDCOM file is empty",
    );
    expect(rejected.isClosed()).toBe(true);
  });

  it("encodeCall finds channels at any depth", () => {
    const a = new Channel();
    const b = new Channel();
    const { channels } = encodeCall("x", { a, list: [{ b }] });
    expect(channels.map((c) => c.id)).toEqual([a.id, b.id]);
    a.close();
    b.close();
  });
});

describe("dialogs", () => {
  it("open sends its filters with multiple false and answers the chosen path", async () => {
    const spy = installBridge(async () => '"/home/ann/lee.ged"');
    const filters = [{ name: "GEDCOM or ZIP", extensions: ["ged", "zip"] }];
    await expect(openDialog({ filters })).resolves.toBe("/home/ann/lee.ged");
    expect(sentCall(spy)).toEqual({ cmd: OPEN_DIALOG_COMMAND, args: { options: { filters, multiple: false } } });
  });

  it("save sends the default path and filters", async () => {
    const spy = installBridge(async () => '"/home/ann/Lee.brevanty.zip"');
    const options = { defaultPath: "Lee.brevanty.zip", filters: [{ name: "Brevanty backup", extensions: ["zip"] }] };
    await expect(saveDialog(options)).resolves.toBe("/home/ann/Lee.brevanty.zip");
    expect(sentCall(spy)).toEqual({ cmd: SAVE_DIALOG_COMMAND, args: { options } });
  });

  it.each([["null"], ['""'], ['["/a","/b"]'], ["3"]])("treats the answer %s as a cancel", async (answer) => {
    installBridge(async () => answer);
    await expect(openDialog()).resolves.toBeNull();
    await expect(saveDialog()).resolves.toBeNull();
  });
});
