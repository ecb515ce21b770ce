import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { Channel, deliverChannelMessage, isChannelOpen } from "./channel";
import { OPEN_DIALOG_COMMAND, SAVE_DIALOG_COMMAND, openDialog, saveDialog } from "./dialog";
import { BRIDGE_MISSING, encodeCall, invoke, plainMessage } from "./invoke";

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

afterEach(() => {
  delete (window as unknown as { webkit?: unknown }).webkit;
});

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
    const resolved = new Channel((message) => messages.push(message));
    const spy = installBridge(async (text) => {
      const id = Number(String(JSON.parse(text).args.onProgress).split(":")[1]);
      receiver()(id, '{"phase":"reading"}');
      return '"new-tree-id"';
    });
    await expect(invoke("import_gedcom", { path: "/x.ged", name: "X", onProgress: resolved })).resolves.toBe(
      "new-tree-id",
    );
    expect(sentCall(spy).args.onProgress).toBe(`__CHANNEL__:${resolved.id}`);
    expect(messages).toEqual([{ phase: "reading" }]);
    expect(isChannelOpen(resolved.id)).toBe(false);

    const rejected = new Channel();
    installBridge(() => Promise.reject(new Error("GEDCOM file is empty")));
    await expect(invoke("import_gedcom", { nested: { onProgress: rejected } })).rejects.toBe("GEDCOM file is empty");
    expect(isChannelOpen(rejected.id)).toBe(false);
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
