import { describe, expect, it, vi } from "vitest";
import { createApi } from "./client";

function recordingApi(answer: unknown = []) {
  const invoke = vi.fn((_command: string, _args: Record<string, unknown>) => Promise.resolve(answer));
  const handlers: unknown[] = [];
  const api = createApi(invoke, (onMessage) => {
    handlers.push(onMessage);
    return { onmessage: onMessage };
  });
  return { api, invoke, handlers };
}

async function sentBy(method: string, args: unknown[], answer?: unknown) {
  const { api, invoke } = recordingApi(answer);
  await (api as unknown as Record<string, (...a: unknown[]) => Promise<unknown>>)[method](...args);
  expect(invoke).toHaveBeenCalledTimes(1);
  return invoke.mock.calls[0];
}

// What the client adds to the caller's arguments; that every method reaches its command with
// keys the command reads is shown against the real dispatcher (contract.test.ts).
describe("api", () => {
  it.each([
    ["listPeople", ["t"], { treeId: "t", search: null }],
    ["listPeople", ["t", ""], { treeId: "t", search: null }],
    ["addRelationship", ["t", "a", "b", "spouse"], { treeId: "t", fromId: "a", toId: "b", kind: "spouse", sourceId: null }],
    ["addRelationship", ["t", "a", "b", "spouse", ""], { treeId: "t", fromId: "a", toId: "b", kind: "spouse", sourceId: null }],
    ["updateRelationship", ["t", "r", "a", "b", "spouse", ""], { treeId: "t", relationshipId: "r", fromId: "a", toId: "b", kind: "spouse", sourceId: null }],
    ["updateRelationship", ["t", "r", "a", "b", "spouse"], { treeId: "t", relationshipId: "r", fromId: "a", toId: "b", kind: "spouse", sourceId: null }],
    ["getPlaceMap", ["t"], { treeId: "t", filter: { eventKinds: [] } }],
    ["listPlaceReviewItems", ["t"], { treeId: "t", filter: {} }],
  ])("%s fills defaults: %j", async (method, args, sent) => {
    expect((await sentBy(method, args))[1]).toEqual(sent);
  });

  it("passes a rejection through unchanged", async () => {
    const invoke = vi.fn(() => Promise.reject("Backup manifest missing"));
    const api = createApi(invoke, (onMessage) => ({ onmessage: onMessage }));
    await expect(api.restoreTree("/b.zip")).rejects.toBe("Backup manifest missing");
  });

  it("gives importGedcom's handler to a new channel for each call", async () => {
    const { api, handlers } = recordingApi("tree-id");
    const first = vi.fn();
    const second = vi.fn();
    expect(await api.importGedcom("/a.ged", "A", first)).toBe("tree-id");
    await api.importGedcom("/b.ged", "B", second);
    expect(handlers).toEqual([first, second]);
  });

  it("fills in missing change subjects and keeps stored ones", async () => {
    const stored = [{ kind: "tree", id: "t", label: "Lee" }];
    const { api } = recordingApi([
      { id: "1", createdAt: "", summary: "Added person: Ann Lee", kind: "k", canUndo: false, subjects: stored },
      { id: "2", createdAt: "", summary: "Added person: Ann Lee", kind: "k", canUndo: false, subjects: [] },
      { id: "3", createdAt: "", summary: "Renamed tree", kind: "k", canUndo: true, subjects: [] },
    ]);
    const entries = await api.listChanges("t");
    expect(entries.map((entry) => entry.subjects)).toEqual([
      stored,
      [{ kind: "person", id: null, label: "Ann Lee" }],
      [],
    ]);
    expect(entries.map((entry) => entry.id)).toEqual(["1", "2", "3"]);
  });
});
