import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { PlaceCandidate, PlaceResolutionSummary, PlaceReviewItem } from "../api/types";
import { fakeBackend } from "../test/fakeBackend";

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

beforeEach(() => {
  backend = fakeBackend();
  backendRef.current = backend;
  errors = [];
});

function show() {
  render(<PlaceResolver treeId="t" model="" onError={(error) => errors.push(error)} />);
}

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
    await act(() => backend.answer("save_place_resolution", null));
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
    expect(errors).toEqual(["Place event no longer exists"]);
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
