import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { PlaceCandidate, PlaceResolutionSummary, PlaceReviewItem } from "../api/types";
import { createPage, type Page } from "../app/page";
import { BUSY_MESSAGE } from "../frame/activity";
import { core, fakeBackend, fakeDialogs } from "../test/fakeBackend";
import { person } from "../tree/fixtures";

const backendRef = vi.hoisted(() => ({ current: null as ReturnType<typeof fakeBackend> | null }));
vi.mock("../api", () => ({
  get api() {
    return backendRef.current!.api;
  },
}));

const { PlaceResolver } = await import("./PlaceResolver");

afterEach(cleanup);

function item(factId: string, rawPlace: string, candidates: PlaceCandidate[] = []): PlaceReviewItem {
  return {
    factId,
    personId: `person-${factId}`,
    personName: `Owner of ${rawPlace}`,
    eventType: "birth",
    eventDate: "1881",
    rawPlace,
    familyContext: "",
    reason: "no_match",
    status: "pending",
    candidates,
  };
}

function summary(over: Partial<PlaceResolutionSummary> = {}): PlaceResolutionSummary {
  return { unresolved: 3, ambiguous: 0, resolved: 0, reviewed: 0, skipped: 0, ...over };
}

const QUEUE = [item("f1", "Old Mill Farm"), item("f2", "Sunken Pier"), item("f3", "Hollow Lane")];
const AI_OFF = { available: false, consented: false, message: "Local AI is not running" };

let errors: unknown[];
let backend: ReturnType<typeof fakeBackend>;
// The page, whose frame's activity queue runs the view's writes.
let page: Page;

beforeEach(() => {
  backend = fakeBackend();
  backendRef.current = backend;
  errors = [];
  page = createPage(backend.api, fakeDialogs().dialogs);
});

function show(model = "") {
  render(
    <PlaceResolver
      treeId="t"
      model={model}
      onError={(error) => errors.push(error)}
      runActivity={(action, label, options) => page.frame.runActivity(action, label, options)}
    />,
  );
}

const activity = () => page.store.getState().activities.map((row) => `${row.label}: ${row.state}`);

async function answerQueue(queue: PlaceReviewItem[], counts = summary()) {
  await act(async () => {
    await backend.answer("get_place_resolution_summary", counts);
    await backend.answer("list_place_review_items", queue);
  });
}

const current = () => document.querySelector(".place-original h3")?.textContent;
const queueRows = () => [...document.querySelectorAll(".place-queue button strong")].map((row) => row.textContent);
const counts = () => [...document.querySelectorAll(".place-counts strong")].map((count) => count.textContent);
const status = () => document.querySelector(".place-review-controls > span")?.textContent;

describe("Resolve places", () => {
  it("shows a loading state, not an empty queue, until the first answer; the model's status need not come first", async () => {
    show();
    expect(screen.getByRole("status").textContent).toContain("Loading place records…");
    expect(screen.queryByText("No place records need review")).toBeNull();
    expect(counts()).toEqual(["—", "—", "—"]);
    await answerQueue(QUEUE);
    expect(backend.has("place_ai_status")).toBe(true);
    expect(current()).toBe("Old Mill Farm");
    expect(counts()).toEqual(["3", "0", "0"]);
    expect(status()).toBe("0 reviewed · 3 remaining · 0 skipped");
    expect(screen.getByText("Checking AI availability…")).toBeTruthy();
    await act(() => backend.answer("place_ai_status", AI_OFF));
    expect(screen.getByText("Local AI is not running")).toBeTruthy();
  });

  it("an empty first answer shows the empty queue; a failed one says so and can be tried again", async () => {
    show();
    await act(async () => {
      await backend.answer("get_place_resolution_summary", summary({ unresolved: 0 }));
      await backend.fail("list_place_review_items", "Tree not found");
    });
    expect(screen.getByText("Place records could not be loaded.")).toBeTruthy();
    expect(errors).toEqual(["Tree not found"]);
    fireEvent.click(screen.getByText("Try again"));
    await answerQueue([], summary({ unresolved: 0 }));
    expect(screen.getByText("No place records need review")).toBeTruthy();
    expect(status()).toBe("0 reviewed · 0 remaining · 0 skipped");
  });

  it.each([
    // button, stored status, index of the decided item, the item current afterwards
    ["Skip", "skipped", 0, "Sunken Pier"],
    ["Keep unresolved", "permanently_unresolved", 1, "Hollow Lane"],
    ["Skip", "skipped", 2, "Sunken Pier"],
  ])("%s stores the decision, and the next item shows without the queue fetched again", async (button, decided, start, next) => {
    show();
    await answerQueue(QUEUE);
    fireEvent.click(screen.getAllByRole("button", { name: /Old Mill Farm|Sunken Pier|Hollow Lane/ })[start]);
    const factId = QUEUE[start].factId;
    fireEvent.click(screen.getByText(button));
    expect(backend.pending("save_place_resolution").args.input).toMatchObject({ factId, status: decided });
    // The view shows the decision itself: no activity row, toast or reload.
    expect(activity()).toEqual([]);
    await act(() => backend.answer("save_place_resolution", null));
    expect(page.store.getState().toast).toBeNull();
    expect(backend.has("list_trees")).toBe(false);
    expect(queueRows()).toEqual(QUEUE.filter((entry) => entry.factId !== factId).map((entry) => entry.rawPlace));
    // The item after the decided one, or the new last one when the last was decided.
    expect(current()).toBe(next);
    expect(status()).toBe("0 reviewed · 2 remaining · 0 skipped");
    expect(backend.count("list_place_review_items")).toBe(1);
    await act(() => backend.answer("get_place_resolution_summary", summary({ unresolved: 2, skipped: 1 })));
    expect(counts()).toEqual(["2", "0", "0"]);
    expect(status()).toBe("0 reviewed · 2 remaining · 1 skipped");
  });

  it("a queue asked for before a decision was stored does not bring the decided item back", async () => {
    show();
    await answerQueue(QUEUE);
    fireEvent.change(screen.getByLabelText("Reason"), { target: { value: "no_match" } });
    fireEvent.click(screen.getByText("Skip"));
    await act(() => backend.answer("save_place_resolution", null));
    expect(current()).toBe("Sunken Pier");
    // The filter's queue was computed before the decision and still lists it.
    await answerQueue(QUEUE, summary());
    expect(queueRows()).toEqual(["Sunken Pier", "Hollow Lane"]);
    expect(current()).toBe("Sunken Pier");
  });

  it("after a decision the Event select offers only the event types still queued", async () => {
    show();
    await answerQueue([item("f1", "Old Mill Farm"), { ...item("f2", "Sunken Pier"), eventType: "death" }, item("f3", "Hollow Lane")]);
    const events = () => [...(screen.getByLabelText("Event") as HTMLSelectElement).options].map((option) => option.value);
    expect(events()).toEqual(["", "birth", "death"]);
    fireEvent.click(screen.getByRole("button", { name: /Sunken Pier/ }));
    fireEvent.click(screen.getByText("Skip"));
    await act(() => backend.answer("save_place_resolution", null));
    expect(events()).toEqual(["", "birth"]);
  });

  it("a failed decision keeps the item and the edits", async () => {
    show();
    await answerQueue(QUEUE);
    fireEvent.change(screen.getByLabelText("Display label"), { target: { value: "Mill, Norway" } });
    fireEvent.click(screen.getByText("Skip"));
    await act(() => backend.fail("save_place_resolution", "Place event no longer exists"));
    expect(page.store.getState().errorMessage).toBe("Place event no longer exists");
    expect(activity()).toEqual([]);
    expect(queueRows()).toEqual(QUEUE.map((entry) => entry.rawPlace));
    expect((screen.getByLabelText("Display label") as HTMLInputElement).value).toBe("Mill, Norway");
  });

  it("choosing a searched place fills Region/state and Country from its label", async () => {
    show();
    await answerQueue(QUEUE);
    fireEvent.change(screen.getByLabelText("Search the offline gazetteer"), { target: { value: "Dover" } });
    fireEvent.click(screen.getByText("Search"));
    await act(() =>
      backend.answer("search_gazetteer", [
        { id: "g1", name: "Dover", label: "Dover, Kent County, Delaware, United States", level: "locality", countryCode: "US", latitude: 39.16, longitude: -75.52 },
      ]),
    );
    fireEvent.click(screen.getByText("Dover, Kent County, Delaware, United States"));
    const editor = within(document.querySelector<HTMLElement>(".place-resolution-editor")!);
    const value = (label: string) => (editor.getByLabelText(label) as HTMLInputElement).value;
    expect([value("Locality"), value("Region/state"), value("Country"), value("Latitude")]).toEqual(["Dover", "Delaware", "United States", "39.16"]);
  });
});

describe("Resolve places writes through the frame's activity queue", () => {
  const OWNER = person("person-f1", "Owner of Old Mill Farm", {
    facts: [{ id: "f1", personId: "person-f1", kind: "birth", dateText: "1881", place: "Old Mill Farm", detail: "", provenance: "", sourceId: null }],
  });

  // The tree open in the page, as when the user moved here from the People view.
  async function openTree() {
    act(() => page.frame.openTree("t"));
    await act(() => backend.answer("load_tree_core", core([OWNER.id])));
  }

  function editRecordedPlace(text: string) {
    fireEvent.click(screen.getByText("Edit recorded place"));
    fireEvent.change(screen.getByLabelText("Place as recorded"), { target: { value: text } });
  }

  // Each of the view's writes of the tree: the click that starts it and the first call it makes.
  const WRITES: [string, () => void, string][] = [
    ["a recorded-place save", () => fireEvent.click(screen.getByText("Save recorded text")), "get_person"],
    ["a decision", () => fireEvent.click(screen.getByText("Skip")), "save_place_resolution"],
    ["a revert", () => fireEvent.click(screen.getByText("Revert")), "revert_place_resolution"],
  ];

  it.each(WRITES)("while the People view saves a person, %s is refused as the tree is busy", async (_name, start, call) => {
    show();
    await answerQueue(QUEUE);
    await openTree();
    editRecordedPlace("Old Mill Farm, Norway");
    act(() => page.people.savePersonDraft());
    expect(backend.count("save_person")).toBe(1);
    await act(async () => start());
    expect(backend.count(call)).toBe(0);
    expect(page.store.getState().errorMessage).toBe(BUSY_MESSAGE);
    expect(queueRows()).toEqual(QUEUE.map((entry) => entry.rawPlace));
    // Once the People view's save is stored, the same write goes ahead.
    await act(() => backend.answer("save_person", OWNER));
    await act(async () => start());
    expect(backend.has(call)).toBe(true);
  });

  it.each(WRITES)("while %s runs, the People view's save of the tree does not start", async (_name, start, call) => {
    show();
    await answerQueue(QUEUE);
    await openTree();
    editRecordedPlace("Old Mill Farm, Norway");
    await act(async () => start());
    expect(backend.has(call)).toBe(true);
    act(() => page.people.savePersonDraft());
    expect(backend.count("save_person")).toBe(0);
  });

  it("the recorded place is saved on the person as read inside the write, and the queue reloads without the tree", async () => {
    show();
    await answerQueue(QUEUE);
    await openTree();
    editRecordedPlace("  Old Mill Farm, Norway ");
    await act(async () => fireEvent.click(screen.getByText("Save recorded text")));
    expect(activity()).toEqual(["Recorded place updated: saving"]);
    await act(() => backend.answer("get_person", OWNER));
    expect(backend.pending("save_person").args.input).toMatchObject({ id: OWNER.id, facts: [{ id: "f1", place: "Old Mill Farm, Norway" }] });
    await act(() => backend.answer("save_person", OWNER));
    expect(screen.queryByLabelText("Place as recorded")).toBeNull();
    expect(backend.has("list_place_review_items")).toBe(true);
    expect(backend.count("load_tree_core")).toBe(1);
  });

  it.each([
    ["stored", 1, null],
    ["refused", 0, "Settings could not be saved"],
  ])("consent to the local model goes through the queue; %s, the model is asked %d times", async (_name, asked, failure) => {
    const confirm = vi.fn(() => true);
    vi.stubGlobal("confirm", confirm);
    show("llama3");
    await answerQueue(QUEUE);
    await act(() => backend.answer("place_ai_status", { available: true, consented: false, message: "Local AI is ready" }));
    await act(async () => fireEvent.click(screen.getByText("Find likely places with AI")));
    expect(confirm).toHaveBeenCalledTimes(1);
    expect(backend.has("find_likely_places_with_ai")).toBe(false);
    await act(() => (failure === null ? backend.answer("set_place_ai_consent", null) : backend.fail("set_place_ai_consent", failure)));
    expect(backend.count("find_likely_places_with_ai")).toBe(asked);
    vi.unstubAllGlobals();
  });
});
