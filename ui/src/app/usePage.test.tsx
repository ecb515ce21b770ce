import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { fakeBackend, fakeDialogs, tree } from "../test/fakeBackend";
import { TreeFlows } from "../trees/flows";
import { App } from "./App";
import { FrameContext, shallowEqual, useFrameSelector } from "./context";
import { Frame } from "./frame";
import type { FrameState } from "./state";
import { ViewBoundary } from "./ViewBoundary";

afterEach(cleanup);

function frameWithProbes(probes: Record<string, (state: FrameState) => unknown>, equal = Object.is) {
  const frame = new Frame(fakeBackend().api, fakeDialogs().dialogs);
  const renders: Record<string, number> = {};
  const seen: Record<string, unknown[]> = {};
  function Probe({ name }: { name: string }) {
    const value = useFrameSelector(probes[name], equal);
    renders[name] = (renders[name] ?? 0) + 1;
    (seen[name] ??= []).push(value);
    return null;
  }
  render(
    <FrameContext.Provider value={{ frame, flows: new TreeFlows(frame) }}>
      {Object.keys(probes).map((name) => (
        <Probe key={name} name={name} />
      ))}
    </FrameContext.Provider>,
  );
  return { frame, renders, seen };
}

const RUNNING = { state: "running", path: "/a.ged", name: "Lee" } as const;

describe("useFrameSelector", () => {
  it("renders a reader again only when the part it reads changes", () => {
    const { frame, renders, seen } = frameWithProbes({
      trees: (state) => state.treeList,
      progress: (state) => state.importStatus?.progress.completed,
    });
    for (let completed = 1; completed <= 5; completed += 1) {
      act(() => frame.set({ importStatus: { ...RUNNING, progress: { phase: "people", completed, total: 5 } } }));
    }
    expect(renders.trees).toBe(1);
    expect(seen.progress).toEqual([undefined, 1, 2, 3, 4, 5]);
    act(() => frame.set({ treeList: [tree("a", "Lee")] }));
    expect(renders).toEqual({ trees: 2, progress: 6 });
  });

  it("keeps a selected object while its members stay the same under the given equality", () => {
    const { frame, renders, seen } = frameWithProbes(
      { pair: (state) => ({ view: state.view, theme: state.theme }) },
      shallowEqual,
    );
    act(() => frame.set({ errorMessage: "x" }));
    act(() => frame.set({ errorMessage: "y" }));
    expect(renders.pair).toBe(1);
    act(() => frame.showView("people"));
    expect(seen.pair).toEqual([
      { view: "tree", theme: "light" },
      { view: "people", theme: "light" },
    ]);
  });

  it.each([
    [{ a: 1 }, { a: 1 }, true],
    [{ a: 1 }, { a: 2 }, false],
    [{ a: 1 }, { a: 1, b: 2 }, false],
    [{ a: [] }, { a: [] }, false],
    [null, {}, false],
    [3, 3, true],
  ])("shallowEqual(%j, %j) is %s", (a, b, equal) => {
    expect(shallowEqual<unknown>(a, b)).toBe(equal);
  });
});

describe("ViewBoundary", () => {
  it("shows a failing view's message in its place and draws it again on Try again", () => {
    let fail = true;
    const error = vi.spyOn(console, "error").mockImplementation(() => undefined);
    function Chart() {
      if (fail) throw new Error("layout exploded");
      return <p>chart drawn</p>;
    }
    render(
      <>
        <nav>sidebar</nav>
        <ViewBoundary title="Tree">
          <Chart />
        </ViewBoundary>
      </>,
    );
    expect(screen.getByRole("alert").textContent).toBe("The Tree view could not be shownlayout explodedTry again");
    expect(screen.getByText("sidebar")).toBeTruthy();
    fail = false;
    fireEvent.click(screen.getByText("Try again"));
    expect(screen.getByText("chart drawn")).toBeTruthy();
    error.mockRestore();
  });
});

describe("lazy views", { timeout: 30_000 }, () => {
  it("fetches a view's module when it is first shown", async () => {
    const backend = fakeBackend();
    const frame = new Frame(backend.api, fakeDialogs().dialogs);
    render(<App createFrame={() => frame} />);
    await act(() => backend.answer("list_trees", [tree("a", "Lee")]));
    frame.openTree("a");
    await act(() => backend.answer("load_tree_core", { people: [], relationships: [], homePersonId: null }));
    act(() => frame.showView("settings"));
    expect(await screen.findByText("Tree & recovery", {}, { timeout: 15_000 })).toBeTruthy();
  });
});
