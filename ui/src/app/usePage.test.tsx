import { act, cleanup, render } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { useShallow } from "zustand/react/shallow";
import { fakeBackend, fakeDialogs, tree } from "../test/fakeBackend";
import { createPage, type PageState } from "./page";
import { PageContext, useAppState } from "./usePage";

afterEach(cleanup);

function pageWithProbes(probes: Record<string, (state: PageState) => unknown>) {
  const page = createPage(fakeBackend().api, fakeDialogs().dialogs);
  const renders: Record<string, number> = {};
  const seen: Record<string, unknown[]> = {};
  function Probe({ name }: { name: string }) {
    const value = useAppState(probes[name]);
    renders[name] = (renders[name] ?? 0) + 1;
    (seen[name] ??= []).push(value);
    return null;
  }
  render(
    <PageContext.Provider value={page}>
      {Object.keys(probes).map((name) => (
        <Probe key={name} name={name} />
      ))}
    </PageContext.Provider>,
  );
  return { ...page, renders, seen };
}

const RUNNING = { state: "running", path: "/a.ged", name: "Lee" } as const;

describe("useAppState", () => {
  it("renders a reader again only when the part it reads changes", () => {
    const { store, renders, seen } = pageWithProbes({
      trees: (state) => state.treeList,
      progress: (state) => state.importStatus?.progress.completed,
    });
    for (let completed = 1; completed <= 5; completed += 1) {
      act(() => store.setState({ importStatus: { ...RUNNING, progress: { phase: "people", completed, total: 5 } } }));
    }
    expect(renders.trees).toBe(1);
    expect(seen.progress).toEqual([undefined, 1, 2, 3, 4, 5]);
    act(() => store.setState({ treeList: [tree("a", "Lee")] }));
    expect(renders).toEqual({ trees: 2, progress: 6 });
  });

  it("keeps a selected object under useShallow while its members stay the same", () => {
    const pair = (state: PageState) => ({ view: state.view, theme: state.theme });
    function ShallowProbe({ onValue }: { onValue: (value: unknown) => void }) {
      onValue(useAppState(useShallow(pair)));
      return null;
    }
    const page = createPage(fakeBackend().api, fakeDialogs().dialogs);
    const seen: unknown[] = [];
    render(
      <PageContext.Provider value={page}>
        <ShallowProbe onValue={(value) => seen.push(value)} />
      </PageContext.Provider>,
    );
    act(() => page.store.setState({ errorMessage: "x" }));
    act(() => page.store.setState({ errorMessage: "y" }));
    expect(seen).toHaveLength(1);
    act(() => page.frame.showView("people"));
    expect(seen).toEqual([
      { view: "tree", theme: "light" },
      { view: "people", theme: "light" },
    ]);
  });
});
