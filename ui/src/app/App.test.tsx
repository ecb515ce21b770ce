import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { fakeBackend, fakeDialogs, tree } from "../test/fakeBackend";
import { person } from "../tree/fixtures";
import { App } from "./App";
import { createPage } from "./page";

afterEach(cleanup);

// Notes when the Tree view's code is first asked for; the view itself is the real one.
const treeViewCode = vi.hoisted(() => ({ requested: false }));
vi.mock("../views/TreeView", async (importOriginal) => {
  treeViewCode.requested = true;
  return importOriginal();
});

function renderApp() {
  const backend = fakeBackend();
  const page = createPage(backend.api, fakeDialogs().dialogs);
  const { frame, store } = page;
  render(<App page={page} />);
  return { backend, frame, store };
}

describe("App", () => {
  it("lists the trees with their counts, names shown as text", async () => {
    const { backend } = renderApp();
    await act(() => backend.answer("list_trees", [tree("a", "<b>Lee</b> & co", 1), tree("b", "Hartley", 42)]));
    expect(screen.getByText("2 archives")).toBeTruthy();
    expect(screen.getByText("<b>Lee</b> & co")).toBeTruthy();
    expect(document.querySelector(".tree-list b")).toBeNull();
    const lines = [...document.querySelectorAll(".tree-list-item small")].map((small) => small.textContent);
    expect(lines[0]).toMatch(/^1 people · Started /);
    expect(lines[1]).toMatch(/^42 people · Started /);
    expect(screen.getByLabelText("Rename Hartley")).toBeTruthy();
  });

  it("lists a tree that cannot be opened with its reason, beside the others, and does not open it", async () => {
    const { backend, frame } = renderApp();
    const damaged = { ...tree("d", "Damaged", 0), openError: "file is not a database" };
    await act(() => backend.answer("list_trees", [tree("a", "Hartley", 3), damaged]));
    const lines = [...document.querySelectorAll(".tree-list-item small")].map((small) => small.textContent);
    expect(lines[0]).toMatch(/^3 people · Started /);
    expect(lines[1]).toBe("Cannot be opened: file is not a database");
    const open = vi.spyOn(frame, "openTree").mockImplementation(() => {});
    fireEvent.click(screen.getByText("Damaged"));
    expect(open).not.toHaveBeenCalled();
    expect(screen.queryByLabelText("Rename Damaged")).toBeNull();
    expect(screen.getByLabelText("Delete Damaged")).toBeTruthy();
    fireEvent.click(screen.getByText("Hartley"));
    expect(open).toHaveBeenCalledWith("a");
  });

  it("does not repeat the start-up calls of a frame the page started before its first render", async () => {
    const backend = fakeBackend();
    const page = createPage(backend.api, fakeDialogs().dialogs);
    page.frame.start();
    render(<App page={page} />);
    await act(() => backend.answer("list_trees", [tree("a", "Hartley")]));
    for (const command of ["list_trees", "get_last_opened_tree", "source_registry", "ollama_status", "analytics_status"]) {
      expect(backend.count(command), command).toBe(1);
    }
    expect(screen.getByText("Hartley")).toBeTruthy();
  });

  it("fetches the Tree view's code while an opened tree's records are still on their way", async () => {
    const { backend, frame } = renderApp();
    await act(() => backend.answer("list_trees", [tree("t1", "Lee family", 1)]));
    expect(treeViewCode.requested).toBe(false);
    act(() => frame.openTree("t1"));
    await vi.waitFor(() => expect(treeViewCode.requested).toBe(true));
    expect(backend.pending("load_tree_core").args).toEqual({ treeId: "t1" });
  });

  it("shows an empty archive and a failing call's message in the banner until dismissed", async () => {
    const { backend } = renderApp();
    await act(() => backend.fail("list_trees", "database is locked"));
    expect(screen.getByText("Your archive begins here")).toBeTruthy();
    expect(screen.getByRole("alert").textContent).toBe("database is locked");
    fireEvent.click(screen.getByLabelText("Dismiss error"));
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("shows a refused preview inside the import dialog, and back in the banner once it closes", async () => {
    const backend = fakeBackend();
    const page = createPage(backend.api, fakeDialogs({ open: ["/broken.ged"] }).dialogs);
    render(<App page={page} />);
    await act(() => backend.answer("list_trees", []));
    fireEvent.click(screen.getByRole("button", { name: /Import GEDCOM/ }));
    await vi.waitFor(() => backend.pending("preview_gedcom"));
    await act(() => backend.fail("preview_gedcom", "Malformed GEDCOM level"));
    const dialog = screen.getByRole("dialog");
    expect(dialog.querySelector("[role=alert]")?.textContent).toBe("Malformed GEDCOM level");
    expect(document.querySelector(".main-area [role=alert]")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Close" }));
    expect(document.querySelector(".main-area [role=alert]")?.textContent).toBe("Malformed GEDCOM level");
  });

  it("draws the import row with its phase and progress, then its result", async () => {
    const { backend, store } = renderApp();
    act(() => store.setState({ importStatus: { state: "running", path: "/a.ged", name: "Lee", progress: { phase: "people", completed: 100, total: 420 } } }));
    const row = () => document.querySelector(".activity-list .activity-row")!;
    expect(row().className).toBe("activity-row running");
    expect(row().textContent).toBe("Importing people100 of 420");
    act(() => store.setState({ importStatus: { state: "error", path: "/a.ged", name: "Lee", progress: { phase: "reading", completed: 0, total: 0 }, error: "Malformed GEDCOM level" } }));
    expect(row().textContent).toContain("Import failed");
    expect(row().textContent).toContain("Malformed GEDCOM level");
    fireEvent.click(screen.getByText("Retry"));
    expect(backend.pending("import_gedcom").args).toMatchObject({ path: "/a.ged", name: "Lee" });
  });

  it("opens the rename dialog with the tree's name and keeps the same name from being saved", async () => {
    const { backend } = renderApp();
    await act(() => backend.answer("list_trees", [tree("a", "Hartley")]));
    fireEvent.click(screen.getByLabelText("Rename Hartley"));
    const input = screen.getByLabelText("Tree name") as HTMLInputElement;
    expect(input.value).toBe("Hartley");
    const rename = screen.getByRole("button", { name: "Rename" }) as HTMLButtonElement;
    expect(rename.disabled).toBe(true);
    fireEvent.change(input, { target: { value: "  Hartley " } });
    expect(rename.disabled).toBe(true);
    fireEvent.change(input, { target: { value: "Hartley Line" } });
    expect(rename.disabled).toBe(false);
    fireEvent.click(rename);
    expect(backend.pending("rename_tree").args).toEqual({ treeId: "a", name: "Hartley Line" });
  });

  it.each([
    [{ state: "saving" }, "Renaming tree…", null],
    [{ state: "updating" }, "Tree renamed · Updating view…", null],
    [{ state: "done" }, "Tree renamed", "Dismiss Tree renamed status"],
    [{ state: "error", error: "Tree not found" }, "Tree renamed failedTree not found", "Dismiss Tree renamed status"],
    [{ state: "error", error: "Enter a name", recoverable: true }, "Tree renamed failedEnter a nameReopen draftDiscard draft", "Discard saved draft"],
  ] as const)("draws a write row in %j", (patch, text, dismissLabel) => {
    const { store } = renderApp();
    const row = { id: 1, label: "Tree renamed", working: "Renaming tree…", treeId: "t", recoverable: false, ...patch };
    act(() => store.setState({ activities: [row] }));
    const drawn = document.querySelector(".activity-row")!;
    expect(drawn.className).toBe(`activity-row ${patch.state}`);
    expect(drawn.textContent).toBe(text);
    expect(drawn.querySelector(".activity-dismiss")?.getAttribute("aria-label") ?? null).toBe(dismissLabel);
  });

  // The first visit to Settings in this file, so its code is still on the way. A panel drawn
  // before the view would stand at the top of the empty page, then jump below the view as it
  // arrives: a click aimed at it meanwhile lands on the view instead.
  it("draws the Home person panel only with the Settings view, after the view's content", async () => {
    const { backend, frame } = renderApp();
    await act(() => backend.answer("list_trees", [tree("t1", "Lee family", 1)]));
    act(() => frame.openTree("t1"));
    await act(() => backend.answer("load_tree_core", { people: [person("bob", "Bob Lee")], relationships: [], homePersonId: "bob" }));
    act(() => frame.showView("settings"));
    expect(document.querySelector(".view-loading")).not.toBeNull();
    expect(document.querySelector(".home-settings")).toBeNull();
    await screen.findByText("Bob Lee anchors your tree.", {}, { timeout: 15_000 });
    const content = document.querySelector("section.content")!;
    const panel = document.querySelector(".home-settings-float")!;
    expect(content.querySelector("h1")?.textContent).toBe("Settings");
    expect(content.contains(panel)).toBe(false);
    expect(content.compareDocumentPosition(panel) & Node.DOCUMENT_POSITION_FOLLOWING).toBeTruthy();
  });
});

describe("lazy views", { timeout: 30_000 }, () => {
  it("fetches a view's module when it is first shown", async () => {
    const backend = fakeBackend();
    const page = createPage(backend.api, fakeDialogs().dialogs);
    const { frame } = page;
    render(<App page={page} />);
    await act(() => backend.answer("list_trees", [tree("a", "Lee")]));
    frame.openTree("a");
    await act(() => backend.answer("load_tree_core", { people: [], relationships: [], homePersonId: null }));
    act(() => frame.showView("settings"));
    expect(await screen.findByText("Tree & recovery", {}, { timeout: 15_000 })).toBeTruthy();
  });
});
