import { describe, expect, it, vi } from "vitest";
import { createApi } from "./client";

type Case = [method: string, args: unknown[], command: string, sent: Record<string, unknown>];

const person = { name: "Ann Lee", variants: [], notes: "", livingStatus: "unknown", facts: [] };
const placeInput = { factId: "f1", status: "skipped" };
const request = { rawPlace: "Boston", eventType: "birth", geographicContext: "", familyContext: "", model: "m" };
const resolution = { operation: "remove_fact", factId: "f1" };
const birthplace = { preferredFactId: "f1", alternatives: [] };
const query = { name: "Ann", sources: ["wikitree"] };
const hit = { id: "r1", sourceId: "wikitree" };
const event = { name: "tree_created", status: "success" };
const draft = { title: "Census", url: "u", citation: "c", notes: "n" };

// Every method in its order, with the command it calls and the argument object it sends.
const CASES: Case[] = [
  ["listTrees", [], "list_trees", {}],
  ["getLastOpenedTree", [], "get_last_opened_tree", {}],
  ["setLastOpenedTree", ["t"], "set_last_opened_tree", { treeId: "t" }],
  ["analyticsStatus", [], "analytics_status", {}],
  ["setAnalyticsConsent", [true], "set_analytics_consent", { consented: true }],
  ["trackAnalyticsEvent", [event], "track_analytics_event", { event }],
  ["createTree", ["Lee"], "create_tree", { name: "Lee" }],
  ["renameTree", ["t", "Lee"], "rename_tree", { treeId: "t", name: "Lee" }],
  ["deleteTree", ["t"], "delete_tree", { treeId: "t" }],
  ["listPeople", ["t", "Ann"], "list_people", { treeId: "t", search: "Ann" }],
  ["loadTreeCore", ["t"], "load_tree_core", { treeId: "t" }],
  ["getPlaceMap", ["t", { yearStart: 1800 }], "get_place_map", { treeId: "t", filter: { yearStart: 1800 } }],
  ["searchGazetteer", ["Bos"], "search_gazetteer", { query: "Bos" }],
  ["savePlaceOverride", ["t", "Boston", "g1"], "save_place_override", { treeId: "t", rawPlace: "Boston", gazetteerId: "g1" }],
  ["clearPlaceOverride", ["t", "Boston"], "clear_place_override", { treeId: "t", rawPlace: "Boston" }],
  ["getPlaceResolutionSummary", ["t"], "get_place_resolution_summary", { treeId: "t" }],
  ["listPlaceReviewItems", ["t", { country: "US" }], "list_place_review_items", { treeId: "t", filter: { country: "US" } }],
  ["savePlaceResolution", ["t", placeInput], "save_place_resolution", { treeId: "t", input: placeInput }],
  ["revertPlaceResolution", ["t", "f1"], "revert_place_resolution", { treeId: "t", factId: "f1" }],
  ["placeAiStatus", [], "place_ai_status", {}],
  ["setPlaceAiConsent", [false], "set_place_ai_consent", { consented: false }],
  ["findLikelyPlacesWithAi", [request], "find_likely_places_with_ai", { request }],
  ["getPerson", ["t", "p"], "get_person", { treeId: "t", personId: "p" }],
  ["savePerson", ["t", person], "save_person", { treeId: "t", input: person }],
  ["previewPeopleDeletion", ["t", ["p"]], "preview_people_deletion", { treeId: "t", personIds: ["p"] }],
  ["deletePeople", ["t", ["p"]], "delete_people", { treeId: "t", personIds: ["p"] }],
  ["listRelationships", ["t"], "list_relationships", { treeId: "t" }],
  ["getHomePerson", ["t"], "get_home_person", { treeId: "t" }],
  ["setHomePerson", ["t", "p"], "set_home_person", { treeId: "t", personId: "p" }],
  ["clearHomePerson", ["t"], "clear_home_person", { treeId: "t" }],
  ["listIntentionalDisconnectedGroups", ["t"], "list_intentional_disconnected_groups", { treeId: "t" }],
  ["markDisconnectedGroupIntentional", ["t", ["a", "b"]], "mark_disconnected_group_intentional", { treeId: "t", memberIds: ["a", "b"] }],
  ["reopenDisconnectedGroup", ["t", ["a", "b"]], "reopen_disconnected_group", { treeId: "t", memberIds: ["a", "b"] }],
  ["addRelationship", ["t", "a", "b", "spouse", "s1"], "add_relationship", { treeId: "t", fromId: "a", toId: "b", kind: "spouse", sourceId: "s1" }],
  ["removeRelationship", ["t", "r"], "remove_relationship", { treeId: "t", relationshipId: "r" }],
  ["updateRelationship", ["t", "r", "a", "b", "partner", "s1"], "update_relationship", { treeId: "t", relationshipId: "r", fromId: "a", toId: "b", kind: "partner", sourceId: "s1" }],
  ["listSources", ["t"], "list_sources", { treeId: "t" }],
  ["addSource", ["t", draft], "add_source", { treeId: "t", ...draft }],
  ["listAttachments", ["t", "p"], "list_attachments", { treeId: "t", personId: "p" }],
  ["listPortraits", ["t", ["p"]], "list_portraits", { treeId: "t", personIds: ["p"] }],
  ["addAttachment", ["t", "p", "/x.jpg"], "add_attachment", { treeId: "t", personId: "p", path: "/x.jpg" }],
  ["listChanges", ["t"], "list_changes", { treeId: "t" }],
  ["listIssues", ["t"], "list_issues", { treeId: "t" }],
  ["resolveBirthplaceConflict", ["t", "k", 7, birthplace], "resolve_birthplace_conflict", { treeId: "t", key: "k", expectedRevision: 7, resolution: birthplace }],
  ["dismissIssue", ["t", "k", "fp"], "dismiss_issue", { treeId: "t", key: "k", fingerprint: "fp" }],
  ["markIssueReviewed", ["t", "k", "fp"], "mark_issue_reviewed", { treeId: "t", key: "k", fingerprint: "fp" }],
  ["approveIssue", ["t", "k", 7], "approve_issue", { treeId: "t", key: "k", expectedRevision: 7 }],
  ["applyIssueResolution", ["t", "k", 7, resolution], "apply_issue_resolution", { treeId: "t", key: "k", expectedRevision: 7, resolution }],
  ["undoChange", ["t", "c"], "undo_change", { treeId: "t", changeId: "c" }],
  ["previewGedcom", ["/a.ged"], "preview_gedcom", { path: "/a.ged" }],
  ["importGedcom", ["/a.ged", "A", () => undefined], "import_gedcom", { path: "/a.ged", name: "A", onProgress: "channel" }],
  ["sourceRegistry", [], "source_registry", {}],
  ["researchSearch", ["t", query], "research_search", { treeId: "t", query }],
  ["promoteCandidate", ["t", hit], "promote_candidate", { treeId: "t", result: hit }],
  ["ollamaStatus", [], "ollama_status", {}],
  ["explainIssue", ["t", "k", "m"], "explain_issue", { treeId: "t", key: "k", model: "m" }],
  ["getOrCreateIssueSuggestion", ["t", "k", "m"], "get_or_create_issue_suggestion", { treeId: "t", key: "k", model: "m" }],
  ["backupTree", ["t", "/b.zip"], "backup_tree", { treeId: "t", path: "/b.zip" }],
  ["restoreTree", ["/b.zip"], "restore_tree", { path: "/b.zip" }],
  ["openExternal", ["https://x"], "open_external", { url: "https://x" }],
];

function recordingApi(answer: unknown = []) {
  const invoke = vi.fn((_command: string, _args: Record<string, unknown>) => Promise.resolve(answer));
  const handlers: unknown[] = [];
  const api = createApi(invoke, (onMessage) => {
    handlers.push(onMessage);
    return "channel";
  });
  return { api, invoke, handlers };
}

async function sentBy(method: string, args: unknown[], answer?: unknown) {
  const { api, invoke } = recordingApi(answer);
  await (api as unknown as Record<string, (...a: unknown[]) => Promise<unknown>>)[method](...args);
  expect(invoke).toHaveBeenCalledTimes(1);
  return invoke.mock.calls[0];
}

describe("api", () => {
  it("has one method per command, in the command table's order", () => {
    const { api } = recordingApi();
    expect(Object.keys(api)).toEqual(CASES.map(([method]) => method));
    expect(Object.keys(api)).toHaveLength(60);
  });

  it.each(CASES)("%s sends %s with its keys", async (method, args, command, sent) => {
    expect(await sentBy(method, args)).toEqual([command, sent]);
  });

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
    const api = createApi(invoke, () => "channel");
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
