import { act, cleanup, fireEvent, render } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { fakeBackend, fakeDialogs } from "../test/fakeBackend";
import { App } from "../app/App";
import { createPage } from "../app/page";
import { toastRecedes, type Box, type Point } from "./toastRecede";

afterEach(cleanup);

// A toast in the bottom-right corner of a 1360 by 900 window, its Undo at its right end.
const toast: Box = { left: 1100, top: 830, right: 1335, bottom: 877 };
const undo: Box = { left: 1280, top: 844, right: 1319, bottom: 862 };

describe("toastRecedes", () => {
  const cases: Array<[string, Box | null, Point | null, Box | null, boolean]> = [
    ["no pointer and no focus", null, null, null, false],
    ["pointer elsewhere on the page", null, { x: 400, y: 300 }, null, false],
    ["pointer over the toast", null, { x: 1200, y: 850 }, null, true],
    ["pointer on the toast's very edge", null, { x: 1100, y: 877 }, null, true],
    ["pointer over the toast's Undo", undo, { x: 1300, y: 850 }, null, false],
    ["pointer over the toast beside its Undo", undo, { x: 1200, y: 850 }, null, true],
    ["focus on a button beneath the toast", null, null, { left: 1250, top: 850, right: 1330, bottom: 880 }, true],
    ["focus on a button just above the toast", null, null, { left: 1250, top: 790, right: 1330, bottom: 830 }, false],
    ["focus beneath the toast while pointing at Undo", undo, { x: 1300, y: 850 }, { left: 1150, top: 850, right: 1200, bottom: 870 }, false],
  ];
  it.each(cases)("%s", (_name, undoBox, pointer, focused, expected) => {
    expect(toastRecedes(toast, undoBox, pointer, focused)).toBe(expected);
  });
});

describe("the drawn toast", () => {
  it("recedes while the pointer is over it and comes back when the pointer leaves", () => {
    const page = createPage(fakeBackend().api, fakeDialogs().dialogs);
    const { frame } = page;
    render(<App page={page} />);
    act(() => frame.showToast("Person added"));
    const element = document.querySelector<HTMLElement>(".toast")!;
    element.getBoundingClientRect = () => DOMRect.fromRect({ x: 1100, y: 830, width: 235, height: 47 });
    expect(element.className).toBe("toast");
    act(() => void fireEvent.pointerMove(window, { clientX: 1200, clientY: 850 }));
    expect(element.className).toBe("toast receding");
    act(() => void fireEvent.pointerMove(window, { clientX: 600, clientY: 400 }));
    expect(element.className).toBe("toast");
  });
});
