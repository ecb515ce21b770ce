import { describe, expect, it } from "vitest";
import type { ResultItem } from "../api/types";
import { createPage } from "../app/page";
import { fakeBackend, fakeDialogs, flush, memoryStorage } from "../test/fakeBackend";

const LEAD: ResultItem = {
  id: "Brennik-12",
  sourceId: "wikitree",
  title: "Oda Brennik",
  url: "https://www.wikitree.com/wiki/Brennik-12",
  description: "",
  date: "1881",
  place: "",
  recordType: "tree_profile",
  evidenceClass: "tentative_match",
  confidence: "low",
  accessedAt: "2026-01-01T00:00:00Z",
  sourceCitation: "WikiTree profile Brennik-12",
  matchingEvidence: [],
  conflictingEvidence: [],
  unknownEvidence: [],
  livingLead: false,
};

function setUp(stored: Record<string, string> = {}) {
  const backend = fakeBackend();
  const storage = memoryStorage(stored);
  const { frame, store, research: session } = createPage(backend.api, fakeDialogs().dialogs, storage);
  // Events are sent only with consent; these tests look at them.
  store.setState({ analyticsStatus: { available: true, consented: true } });
  frame.openTree("t1");
  const events = () => backend.calls.filter((call) => call.command === "track_analytics_event").map((call) => call.args.event);
  const research = () => {
    const state = store.getState();
    return { ...state.researchForm, searching: state.researchSearching, result: state.researchResult };
  };
  return { backend, frame, store, session, storage, events, research };
}

describe("research actions", () => {
  it("keeps an empty stored selection and writes the selection back on every change", () => {
    const { session, storage, research } = setUp({ "brevanty.sources": "[]" });
    expect(research().sources).toEqual([]);
    session.toggleSource("europeana", true);
    session.toggleSource("wikidata", true);
    session.toggleSource("europeana", false);
    expect(storage.values.get("brevanty.sources")).toBe('["wikidata"]');
  });

  it.each([
    [{ results: [LEAD], providerErrors: ["Wikidata: down", "Chronicling America: down"], searchedSources: ["wikitree", "wikidata", "chronicling_america"] }, { status: "success", resultState: "partial" }],
    [{ results: [], providerErrors: ["a", "b"], searchedSources: ["wikitree", "wikidata"] }, { status: "failure" }],
    [{ results: [], providerErrors: [], searchedSources: ["wikitree"] }, { status: "success", resultState: "no_results" }],
  ])("shows the answer and sends its outcome event", async (answer, event) => {
    const { backend, session, events, research } = setUp();
    session.updateForm({ name: "Oda Brennik", birthYear: "1881" });
    const searching = session.search();
    expect(research().searching).toBe(true);
    expect(backend.pending("research_search").args.query).toMatchObject({ name: "Oda Brennik", birthYear: 1881, place: null });
    await backend.answer("research_search", { sessionId: "s", ...answer });
    await searching;
    expect(research()).toMatchObject({ searching: false, result: answer });
    expect(events()).toEqual([{ name: "research_search_completed", ...event }]);
  });

  it("drops an answer for a tree no longer shown, and a failure reaches the banner", async () => {
    const { backend, frame, store, session, events, research } = setUp();
    session.updateForm({ name: "Oda" });
    const first = session.search();
    frame.openTree("t2");
    await backend.answer("research_search", { sessionId: "s", results: [LEAD], providerErrors: [], searchedSources: ["wikitree"] });
    await first;
    expect(research().result).toBeNull();
    expect(events()).toHaveLength(1);

    const second = session.search();
    await backend.fail("research_search", "Enter an ancestor's name");
    await second;
    expect(store.getState().errorMessage).toBe("Enter an ancestor's name");
    expect(events().at(-1)).toEqual({ name: "research_search_completed", status: "failure" });
  });

  it("forgets the answer when the same tree is opened again, also one still on its way", async () => {
    const { backend, frame, session, research } = setUp();
    const answer = { sessionId: "s", results: [LEAD], providerErrors: [], searchedSources: ["wikitree"] };
    session.updateForm({ name: "Oda" });
    const shown = session.search();
    await backend.answer("research_search", answer);
    await shown;
    expect(research().result).toEqual(answer);
    frame.openTree("t1");
    expect(research().result).toBeNull();

    const late = session.search();
    frame.openTree("t1");
    await backend.answer("research_search", answer);
    await late;
    expect(research().result).toBeNull();
    expect(research().name).toBe("Oda");
  });

  it("promotes a lead after the question and shows the new person in the People view", async () => {
    const { backend, store, session } = setUp();
    await backend.answer("load_tree_core", { people: [], relationships: [], homePersonId: null });
    let question = "";
    const declined = session.promote(LEAD, (text) => ((question = text), false));
    await declined;
    expect(question).toBe(
      "Add Oda Brennik as an unverified person with the cited lead?\n\nSource: WikiTree profile Brennik-12\nhttps://www.wikitree.com/wiki/Brennik-12",
    );
    expect(backend.has("promote_candidate")).toBe(false);

    const promoting = session.promote(LEAD, () => true);
    await flush();
    expect(backend.pending("promote_candidate").args).toEqual({ treeId: "t1", result: LEAD });
    await backend.answer("promote_candidate", "p9");
    await promoting;
    expect(store.getState()).toMatchObject({ view: "people", selectedPersonId: "p9" });
    expect(store.getState().activities.at(-1)?.label).toBe("Candidate added as unverified");
  });

  it("refuses a manual search that has no place to look for", async () => {
    const { backend, store, session } = setUp();
    await session.openManualSearch("familysearch_wiki");
    expect(store.getState().errorMessage).toBe("Add a place to search FamilySearch Research Wiki guides.");
    session.updateForm({ name: "Oda Brennik" });
    const opening = session.openManualSearch("findagrave");
    await backend.answer("open_external", null);
    await opening;
    expect(backend.calls.find((call) => call.command === "open_external")?.args.url).toBe(
      "https://www.findagrave.com/memorial/search?firstname=Oda&lastname=Brennik",
    );
    expect(store.getState().toast?.text).toBe("Opened official source search");
  });
});
