import { describe, expect, it } from "vitest";
import type { Person } from "../api/types";
import { createPage } from "../app/page";
import { fakeBackend, fakeDialogs, flush } from "../test/fakeBackend";

function person(id: string, name: string): Person {
  return { id, name, variants: [], notes: "", livingStatus: "unknown", sex: "", version: 1, preferredBirthFactId: null, facts: [] };
}

async function openTree(people: Person[], openAnswers: unknown[] = []) {
  const backend = fakeBackend();
  const { frame, store, people: flows } = createPage(backend.api, fakeDialogs({ open: openAnswers }).dialogs);
  frame.openTree("t");
  await backend.answer("load_tree_core", { people, relationships: [], homePersonId: null });
  frame.showView("people");
  return { backend, frame, store, flows };
}

describe("people actions", () => {
  it("a new person goes to save_person without ids, is added in name order and selected", async () => {
    const { backend, store, flows } = await openTree([person("b", "Bob"), person("d", "Dora")]);
    await flows.openPersonEditor();
    expect(store.getState().dialog).toBe("person");
    flows.updatePersonDraft({ name: "Cleo" });
    flows.setOtherNamesText("Smith, Smyth,, Smithe");
    flows.savePersonDraft();
    expect(store.getState().dialog).toBeNull();
    const call = backend.pending("save_person");
    expect(call.args).toEqual({
      treeId: "t",
      input: { name: "Cleo", variants: ["Smith", "Smyth", "Smithe"], notes: "", livingStatus: "unknown", sex: "", facts: [{ kind: "birth", dateText: "", place: "", detail: "", sourceId: null }] },
    });
    await backend.answer("save_person", person("c", "Cleo"));
    expect(store.getState().peopleList.map((entry) => entry.name)).toEqual(["Bob", "Cleo", "Dora"]);
    expect(store.getState().selectedPersonId).toBe("c");
    expect(store.getState().toast?.text).toBe("Person added");
  });

  it("an existing person is fetched afresh; a failed fetch shows the message and opens nothing", async () => {
    const { backend, frame, store, flows } = await openTree([person("a", "Ann")]);
    const opening = flows.openPersonEditor({ id: "a" });
    await backend.answer("get_person", { ...person("a", "Ann"), variants: ["Smith", "Smyth"] });
    await opening;
    expect(store.getState().otherNamesText).toBe("Smith,Smyth");
    expect(store.getState().personDraft.id).toBe("a");
    frame.closeDialog();
    const failing = flows.openPersonEditor({ id: "a" });
    await backend.fail("get_person", "Person not found");
    await failing;
    expect(store.getState().dialog).toBeNull();
    expect(store.getState().errorMessage).toBe("Person not found");
  });

  it("a refused save keeps the draft, which Reopen draft gives back to the editor", async () => {
    const { backend, frame, store, flows } = await openTree([person("a", "Ann")]);
    const opening = flows.openPersonEditor({ id: "a" });
    await backend.answer("get_person", person("a", "Ann"));
    await opening;
    flows.updatePersonDraft({ notes: "from the parish book" });
    flows.setOtherNamesText("Anne ,");
    flows.savePersonDraft();
    await backend.fail("save_person", "Fact does not belong to this person");
    const row = store.getState().activities[0];
    expect(row).toMatchObject({ label: "Person updated", state: "error", recoverable: true });
    expect(store.getState().errorMessage).toBe("Fact does not belong to this person");
    store.setState({ personDraft: { ...store.getState().personDraft, notes: "" }, otherNamesText: "" });
    frame.reopenDraft(row.id);
    flows.takeReopenedDraft();
    expect(store.getState().personDraft.notes).toBe("from the parish book");
    expect(store.getState().otherNamesText).toBe("Anne ,");
    expect(store.getState().dialog).toBe("person");
  });

  it("connect person starts from the person towards the first other one; none in a tree of one", async () => {
    const { store, flows } = await openTree([person("a", "Ann"), person("b", "Bob")]);
    expect(flows.newRelationshipFrom("b")).toEqual({ fromId: "b", toId: "a", kind: "biological_parent", sourceId: null });
    store.setState({ peopleList: [person("a", "Ann")] });
    expect(flows.newRelationshipFrom("a").toId).toBe("");
  });

  it("the editor and the relationship dialog open over the view the user is in", async () => {
    const { backend, frame, store, flows } = await openTree([person("a", "Ann"), person("b", "Bob")]);
    frame.showView("review");
    const opening = flows.openPersonEditor({ id: "b" });
    await backend.answer("get_person", person("b", "Bob"));
    await opening;
    expect(store.getState()).toMatchObject({ view: "review", dialog: "person", selectedPersonId: "a" });
    frame.closeDialog();
    frame.showView("cleanup");
    flows.connectPerson("b");
    expect(store.getState()).toMatchObject({
      view: "cleanup",
      dialog: "relationship",
      selectedPersonId: "b",
      relationshipDraft: { fromId: "b", toId: "a", kind: "biological_parent", sourceId: null },
    });
    frame.closeDialog();
    frame.showView("review");
    flows.correctRelationship({ id: "r1", fromId: "a", toId: "b", kind: "unknown_parent", sourceId: "s1" });
    expect(store.getState()).toMatchObject({
      view: "review",
      dialog: "relationship",
      relationshipDraft: { id: "r1", fromId: "a", toId: "b", kind: "unknown_parent", sourceId: "s1" },
    });
  });

  it.each([
    ["Ann Lee", "Ann Lee"],
    ["?", ""],
    [" ? ", " ? "],
  ])("find duplicates of %j searches the People view for %j with the person selected", async (name, search) => {
    const { store, flows } = await openTree([person("a", "Ann"), person("b", name)]);
    store.setState({ view: "cleanup", peopleSearchText: "old search", placeFilterIds: new Set(["a"]) });
    flows.findDuplicatesOf({ id: "b", name });
    expect(store.getState()).toMatchObject({ view: "people", peopleSearchText: search, selectedPersonId: "b", placeFilterIds: null });
  });

  it.each([
    [undefined, "add_relationship", { treeId: "t", fromId: "a", toId: "b", kind: "spouse", sourceId: null }, "Relationship added"],
    ["r1", "update_relationship", { treeId: "t", relationshipId: "r1", fromId: "a", toId: "b", kind: "spouse", sourceId: null }, "Relationship updated"],
  ])("a relationship draft with id %s calls %s", async (id, command, args, label) => {
    const { backend, store, flows } = await openTree([person("a", "Ann"), person("b", "Bob")]);
    flows.openRelationshipDialog({ ...(id ? { id } : {}), fromId: "a", toId: "b", kind: "spouse", sourceId: null });
    flows.saveRelationshipDraft();
    expect(backend.pending(command).args).toEqual(args);
    await backend.answer(command, {});
    expect(store.getState().toast?.text).toBe(label);
  });

  it("a source save resets the draft and sends the four fields", async () => {
    const { backend, store, flows } = await openTree([person("a", "Ann")]);
    flows.openSourceDialog();
    flows.updateSourceDraft({ title: "Parish book", url: "https://example.org" });
    flows.saveSourceDraft();
    expect(store.getState().sourceDraft).toEqual({ title: "", url: "", citation: "", notes: "" });
    expect(backend.pending("add_source").args).toEqual({ treeId: "t", title: "Parish book", url: "https://example.org", citation: "", notes: "" });
  });

  it.each([
    ["/home/me/letter.pdf", 1],
    [null, 0],
  ])("attaching the dialog's answer %j makes %i add_attachment call", async (answer, calls) => {
    const { backend, store, flows } = await openTree([person("a", "Ann")], [answer]);
    await flows.attachFileToPerson();
    await flush();
    expect(backend.count("add_attachment")).toBe(calls);
    if (calls) {
      expect(backend.pending("add_attachment").args).toEqual({ treeId: "t", personId: "a", path: answer });
      expect(store.getState().activities[0]).toMatchObject({ label: "Media copied into this tree", working: "Copying media…" });
    }
  });

  it("while the tree saves, a second save does nothing and the dialog stays open", async () => {
    const { backend, store, flows } = await openTree([person("a", "Ann")]);
    flows.removeRelationship("r1");
    flows.openSourceDialog();
    flows.updateSourceDraft({ title: "Census" });
    flows.saveSourceDraft();
    expect(store.getState().dialog).toBe("source");
    expect(backend.count("add_source")).toBe(0);
  });
});
