import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import type { TreeCore } from "../api/types";
import { App } from "../app/App";
import { createPage } from "../app/page";
import { fakeBackend, fakeDialogs, tree } from "../test/fakeBackend";
import { fact, person, rel } from "../tree/fixtures";

afterEach(cleanup);

// Ann and her husband Bob are the parents of Cat and Dan; Cat married Eve.
const FAMILY: TreeCore = {
  people: [
    person("ann", "Ann Lee", { sex: "F", facts: [fact("birth", "ABT 1850"), fact("death", "1901")] }),
    person("bob", "Bob Lee", { sex: "M" }),
    person("cat", "Cat Lee", { livingStatus: "living", facts: [fact("birth", "1880")] }),
    person("dan", "Dan Lee"),
    person("eve", "Eve Moss"),
  ],
  relationships: [rel("r0", "ann", "bob", "spouse"), rel("r1", "ann", "cat"), rel("r2", "bob", "cat"), rel("r3", "ann", "dan"), rel("r4", "bob", "dan"), rel("r5", "cat", "eve", "spouse")],
  homePersonId: null,
};

async function openTreeView(core: Partial<TreeCore> = {}) {
  const backend = fakeBackend();
  const page = createPage(backend.api, fakeDialogs().dialogs);
  const { frame, store } = page;
  render(<App page={page} />);
  await act(() => backend.answer("list_trees", [tree("t1", "Lee family", 5)]));
  act(() => frame.openTree("t1"));
  await act(() => backend.answer("load_tree_core", { ...FAMILY, ...core }));
  // The view's module is fetched on first showing, which takes a while under a loaded test run.
  await screen.findByText("Family tree", {}, { timeout: 15_000 });
  return { backend, frame, store };
}

const cardNames = () => [...document.querySelectorAll(".tree-node strong")].map((node) => node.textContent);
const focused = () => document.querySelector(".tree-node.focused")?.getAttribute("data-person-id");

// The first test fetches the view's module, which takes a while under a loaded test run.
describe("Tree view", { timeout: 30_000 }, () => {
  it("draws the selected person's family with counts, legend and life spans", async () => {
    const { store } = await openTreeView();
    expect(document.querySelector(".view-toolbar")!.textContent).toBe("5 people · 6 relationships");
    // No Home person: the focus is the selected person, the first one.
    expect(focused()).toBe("ann");
    expect(screen.getByText("Choose a Home person in Settings to anchor this tree.")).toBeTruthy();
    expect(screen.queryByText("Return Home")).toBeNull();
    expect(document.querySelector(".tree-home-badge")).toBeNull();
    expect(screen.getByLabelText("Ann Lee. 1850–1901")).toBeTruthy();
    expect(cardNames()).toEqual(["Ann Lee", "Bob Lee", "Cat Lee", "Dan Lee"]);
    expect(document.querySelector(".tree-foot")!.textContent).toBe(
      " Biological parent-child Adoptive, step, or unknown parent Partner or spouse",
    );
    expect(store.getState().selectedPersonId).toBe("ann");
  });

  it("moves the focus to a clicked person, tells the frame and asks for the shown portraits", async () => {
    const { backend, store } = await openTreeView();
    await act(() => backend.answer("list_portraits", [], { treeId: "t1" }));
    fireEvent.click(screen.getByLabelText("View Cat Lee's family"));
    expect(focused()).toBe("cat");
    expect(store.getState().selectedPersonId).toBe("cat");
    expect(screen.getByText("1 recorded sibling")).toBeTruthy();
    expect(backend.pending("list_portraits").args).toEqual({ treeId: "t1", personIds: ["cat", "dan", "eve", "ann", "bob"] });
    const portrait = { personId: "eve", attachmentId: "a1", dataUrl: "data:image/png;base64,AAAA" };
    await act(() => backend.answer("list_portraits", [portrait]));
    const eve = document.querySelector('[data-person-id="eve"] img')!;
    expect(eve.getAttribute("src")).toBe(portrait.dataUrl);
    expect(document.querySelector('[data-person-id="cat"] img')!.className).toBe("tree-node-photo tree-node-generic-icon");
  });

  it("anchors the chart on the Home person with the phrase for the focus", async () => {
    await openTreeView({ homePersonId: "ann" });
    expect(focused()).toBe("ann");
    expect(document.querySelector(".tree-context-bar")!.textContent).toContain("HOMEAnn LeeHome person");
    expect(document.querySelector(".tree-node.home .tree-home-badge")!.textContent).toBe("Home");
    fireEvent.click(screen.getByLabelText("View Cat Lee's family"));
    expect(document.querySelector(".relationship-copy")!.textContent).toBe("Ann Lee's biological child");
    expect(document.querySelector(".tree-edge.route")).not.toBeNull();
    fireEvent.click(screen.getByLabelText("View Eve Moss's family"));
    expect(document.querySelector(".relationship-copy")!.textContent).toBe("Ann Lee's biological child → spouse");
    fireEvent.click(screen.getByText("Return Home"));
    expect(focused()).toBe("ann");
  });

  it("finds people by the typed text and opens the quick card and the profile", async () => {
    const { store } = await openTreeView();
    fireEvent.change(screen.getByPlaceholderText("Find a person"), { target: { value: "moss" } });
    fireEvent.click(screen.getByRole("button", { name: "Eve Moss" }));
    expect(focused()).toBe("eve");
    expect((screen.getByPlaceholderText("Find a person") as HTMLInputElement).value).toBe("");
    fireEvent.click(document.querySelector('[data-person-id="cat"] .tree-node-main')!);
    const card = screen.getByRole("dialog", { name: "Cat Lee quick details" });
    expect(card.querySelector(".quick-relatives")!.textContent).toBe("Parents: Ann Lee · Bob LeePartner: Eve Moss");
    fireEvent.click(screen.getByText("Open profile"));
    expect(store.getState()).toMatchObject({ view: "people", selectedPersonId: "cat" });
  });

  it("closes the quick card on Escape, wherever the keyboard focus is", async () => {
    await openTreeView();
    fireEvent.click(document.querySelector('[data-person-id="bob"] .tree-node-main')!);
    expect(screen.getByRole("dialog", { name: "Bob Lee quick details" })).toBeTruthy();
    fireEvent.keyDown(document.body, { key: "Enter" });
    expect(screen.queryByRole("dialog")).toBeTruthy();
    fireEvent.keyDown(document.querySelector(".tree-finder input")!, { key: "Escape" });
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("reveals and hides a parent's parents", async () => {
    await openTreeView({
      people: [...FAMILY.people, person("gma", "Gran Lee")],
      relationships: [...FAMILY.relationships, rel("r6", "gma", "ann")],
    });
    fireEvent.click(screen.getByLabelText("View Cat Lee's family"));
    fireEvent.click(screen.getByLabelText("Show 1 parent for Ann Lee"));
    expect(cardNames()).toContain("Gran Lee");
    fireEvent.click(screen.getByLabelText("Hide Ann Lee's parents"));
    expect(cardNames()).not.toContain("Gran Lee");
  });

  it("marks the shown view in the sidebar as the user moves between views", async () => {
    await openTreeView();
    const active = () => document.querySelector(".nav-item.active")!.id;
    for (const view of ["settings", "tree", "people", "tree"]) {
      fireEvent.click(document.getElementById(view)!);
      expect(active()).toBe(view);
    }
    expect(await screen.findByText("Family tree")).toBeTruthy();
  });

  it("shows the empty state for a tree without people", async () => {
    await openTreeView({ people: [], relationships: [] });
    expect(screen.getByText("Start with someone you know")).toBeTruthy();
    expect(document.querySelector(".tree-workspace")).toBeNull();
  });
});

describe("Home person", { timeout: 30_000 }, () => {
  async function openSettings(homePersonId: string | null) {
    const opened = await openTreeView({ homePersonId });
    act(() => opened.frame.showView("settings"));
    await screen.findByText("Home person", {}, { timeout: 15_000 });
    return opened;
  }

  it("chooses the Home person from the chooser and selects them once saved", async () => {
    const { backend, store } = await openSettings(null);
    expect(screen.getByText("Choose the person who should anchor your family tree.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Choose Home person" }));
    fireEvent.change(screen.getByLabelText("Find a person"), { target: { value: " LEE " } });
    const results = [...document.querySelectorAll(".home-person-results button")].map((b) => b.textContent);
    expect(results).toEqual(["Ann LeeABT 1850 — 1901 · F", "Bob LeeBirth unknown · M", "Cat Lee1880", "Dan LeeBirth unknown"]);
    fireEvent.click(screen.getByText("Dan Lee"));
    expect(store.getState().dialog).toBeNull();
    expect(backend.pending("set_home_person").args).toEqual({ treeId: "t1", personId: "dan" });
    await act(() => backend.answer("set_home_person", null));
    expect(store.getState().selectedPersonId).toBe("dan");
    expect(store.getState().activities[0].label).toBe("Home person updated");
  });

  it("clears the Home person", async () => {
    const { backend } = await openSettings("bob");
    expect(screen.getByText("Bob Lee anchors your tree.")).toBeTruthy();
    fireEvent.click(screen.getByText("Clear Home person"));
    expect(backend.pending("clear_home_person").args).toEqual({ treeId: "t1" });
  });
});
