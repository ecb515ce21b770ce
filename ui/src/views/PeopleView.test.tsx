import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import type { MapPlace, Person, Relationship } from "../api/types";
import { App } from "../app/App";
import { createPage } from "../app/page";
import { fakeBackend, fakeDialogs } from "../test/fakeBackend";

afterEach(cleanup);

function person(id: string, name: string, extra: Partial<Person> = {}): Person {
  return { id, name, variants: [], notes: "", livingStatus: "unknown", sex: "", version: 1, preferredBirthFactId: null, facts: [], ...extra };
}

function link(fromId: string, toId: string): Relationship {
  return { id: `${fromId}>${toId}`, fromId, toId, kind: "biological_parent", provenance: "user", sourceId: null };
}

function country(countryCode: string, name: string, personIds: string[]): MapPlace {
  return { id: countryCode, name, level: "country", countryCode, regionCode: null, longitude: 0, latitude: 0, peopleCount: personIds.length, personIds, eventKinds: ["birth"] };
}

async function peopleView(people: Person[], relationships: Relationship[] = []) {
  const backend = fakeBackend();
  const page = createPage(backend.api, fakeDialogs().dialogs);
  const { frame, store } = page;
  render(<App page={page} />);
  await act(async () => {
    frame.openTree("t");
    await backend.answer("load_tree_core", { people, relationships, homePersonId: null });
    frame.showView("people");
  });
  await screen.findByText("THE PEOPLE IN YOUR TREE", {}, { timeout: 15_000 });
  await act(() => backend.answerAll("list_sources", []));
  return { backend, frame, store };
}

const rows = () => [...document.querySelectorAll(".person-row strong")].map((row) => row.textContent);

describe("People view", { timeout: 30_000 }, () => {
  it("a search of 250 matches shows the count, 200 rows and the refinement line", async () => {
    const many = Array.from({ length: 260 }, (_, index) => person(`p${index}`, index < 250 ? `Ann ${String(index).padStart(3, "0")}` : `Bob ${index}`));
    await peopleView(many);
    fireEvent.change(screen.getByPlaceholderText("Search names and variants"), { target: { value: "  ann " } });
    await screen.findByText("250 PEOPLE");
    expect(rows()).toHaveLength(200);
    expect(screen.getByText("Showing the first 200 matches. Refine your search to narrow the list.")).toBeTruthy();
    fireEvent.change(screen.getByPlaceholderText("Search names and variants"), { target: { value: "nobody" } });
    await screen.findByText("No people match this search.");
    expect(screen.getByText("0 PEOPLE")).toBeTruthy();
  });

  it("the profile shows the fetched record; a failed load falls back to the list entry silently", async () => {
    const { backend, frame } = await peopleView([person("a", "Ann", { facts: [] }), person("b", "Bob")]);
    expect(screen.getByText("Loading full record…")).toBeTruthy();
    await act(async () => {
      await backend.answer("get_person", person("a", "Ann", { notes: "Line one &amp; two\nLine three", variants: ["Anna"], sex: "F" }));
      await backend.answer("list_attachments", [{ id: "f", personId: "a", name: "scan.png", relativePath: "media/scan.png", contentType: "image/png", createdAt: "" }]);
    });
    expect(document.querySelector(".notes-text")!.textContent).toBe("Line one & two\nLine three");
    expect(screen.getByText("Also known as Anna")).toBeTruthy();
    expect(screen.getByText("GEDCOM sex: F")).toBeTruthy();
    expect(screen.getByText("scan.png")).toBeTruthy();
    expect(screen.getByText("No direct descendants are linked to this person yet.")).toBeTruthy();
    expect(backend.count("get_place_map")).toBe(0);

    act(() => frame.selectPerson("b"));
    await act(async () => {
      await backend.fail("get_person", "Person not found");
    });
    await act(() => backend.answerAll("list_attachments", []));
    expect(screen.queryByRole("alert")).toBeNull();
    expect(screen.getByText("No facts recorded. Add a date or event when you have evidence.")).toBeTruthy();
  });

  it("draws the ancestors' donut from the place map and applies only the latest answer", async () => {
    const { backend, store } = await peopleView(
      [person("c", "Child"), person("m", "Mother"), person("f", "Father")],
      [link("m", "c"), link("f", "c")],
    );
    await act(async () => {
      await backend.answer("get_person", person("c", "Child"));
      await backend.answer("list_attachments", []);
    });
    expect(screen.getByText("Loading ancestor birth countries…")).toBeTruthy();
    const call = backend.pending("get_place_map");
    expect(call.args).toEqual({ treeId: "t", filter: { eventKinds: ["birth"], personIds: ["m", "f"] } });
    // A reload asks again; the first answer is stale by then.
    act(() => store.setState({ treeDataVersion: store.getState().treeDataVersion + 1 }));
    await act(async () => {
      await backend.answerAll("get_person", person("c", "Child"));
      await backend.answerAll("list_attachments", []);
    });
    await act(() => call.resolve({ countries: [country("DE", "Germany", ["m", "f"])], places: [], unresolved: [], mappedPeopleCount: 2 }));
    expect(document.querySelector(".descendant-country-chart")).toBeNull();
    expect(backend.count("get_place_map")).toBe(2);
    await act(() => backend.answer("get_place_map", { countries: [country("SE", "Sweden", ["m"])], places: [], unresolved: [], mappedPeopleCount: 1 }));
    const legend = [...document.querySelectorAll(".country-chart-legend li")].map((row) => row.textContent);
    expect(legend).toEqual(["Sweden1 · 50%", "Not mapped1 · 50%"]);
    expect(screen.getByRole("img", { name: "Birth countries for 2 direct ancestors" })).toBeTruthy();
    const slices = [...document.querySelectorAll(".country-donut-slice")];
    expect(slices.map((slice) => [slice.getAttribute("stroke"), slice.getAttribute("stroke-dasharray"), slice.getAttribute("stroke-dashoffset")])).toEqual([
      ["#b45f3d", "0.5 0.5", "0"],
      ["#c8c8bb", "0.5 0.5", "-0.5"],
    ]);
    expect(slices[0].querySelector("title")!.textContent).toBe("Sweden: 1 ancestor (50%)");
  });

  it("a failed place map shows the fixed message, not the back end's words", async () => {
    const { backend } = await peopleView([person("c", "Child"), person("m", "Mother")], [link("m", "c")]);
    await act(async () => {
      await backend.answer("get_person", person("c", "Child"));
      await backend.answer("list_attachments", []);
    });
    await act(() => backend.fail("get_place_map", "no such table: places"));
    expect(screen.getByText("Birth countries could not be loaded.")).toBeTruthy();
  });

  it("connect person in a tree of one keeps Add relationship disabled; a parent kind labels the child", async () => {
    const { backend } = await peopleView([person("a", "Ann")]);
    await act(async () => {
      await backend.answer("get_person", person("a", "Ann"));
      await backend.answer("list_attachments", []);
    });
    fireEvent.click(screen.getByText("Connect person"));
    expect(screen.getByText("Connect two people")).toBeTruthy();
    expect(screen.getByText("Second person (child)")).toBeTruthy();
    expect((screen.getByRole("button", { name: "Add relationship" }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(screen.getByLabelText("Relationship"), { target: { value: "spouse" } });
    expect(document.querySelector('label[for="relation-to"]')!.textContent!.trim()).toBe("Second person");
  });

  it("connect person offers the tree's people as they are when the dialog opens", async () => {
    const { backend, frame } = await peopleView([person("a", "Ann")]);
    act(() => void frame.loadTree("t"));
    await act(() => backend.answer("load_tree_core", { people: [person("a", "Ann"), person("b", "Bob")], relationships: [], homePersonId: null }));
    await act(async () => {
      await backend.answerAll("get_person", person("a", "Ann"));
      await backend.answerAll("list_attachments", []);
    });
    fireEvent.click(await screen.findByText("Connect person"));
    const options = (id: string) => [...document.querySelectorAll(`#${id} option`)].map((option) => option.textContent);
    expect(options("relation-from")).toEqual(["Ann", "Bob"]);
    expect(options("relation-to")).toEqual(["Ann", "Bob"]);
  });
});
