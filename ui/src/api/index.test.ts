import { beforeEach, describe, expect, it, vi } from "vitest";

const invoke = vi.fn((_command: string, _args: Record<string, unknown>) => Promise.resolve("answer"));
vi.mock("../shell", async (original) => ({ ...(await original<typeof import("../shell")>()), invoke }));

const { api, callCommand } = await import("./index");
const { Channel } = await import("../shell");

beforeEach(() => invoke.mockClear());

describe("callCommand", () => {
  it.each([
    [["list_trees"], ["list_trees", {}]],
    [["rename_tree", { treeId: "t", name: "Lee" }], ["rename_tree", { treeId: "t", name: "Lee" }]],
  ] as const)("%j hands %j to the shell", async (args, sent) => {
    expect(await (callCommand as (...a: unknown[]) => Promise<unknown>)(...args)).toBe("answer");
    expect(invoke.mock.calls).toEqual([sent]);
  });

  it("gives an import a shell channel whose messages reach the handler", async () => {
    const onMessage = vi.fn();
    await api.importGedcom("/a.ged", "A", onMessage);
    const channel = invoke.mock.calls[0][1].onProgress as InstanceType<typeof Channel>;
    expect(channel).toBeInstanceOf(Channel);
    channel.onmessage({ phase: "people", completed: 1, total: 2 });
    expect(onMessage).toHaveBeenCalledWith({ phase: "people", completed: 1, total: 2 });
  });
});
