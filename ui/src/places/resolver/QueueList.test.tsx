import { act, cleanup, fireEvent, render } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { PlaceReviewItem } from "../../api/types";
import { QueueList } from "./QueueList";

// The page lays the queue out down a column or, in a narrow window, along one row (display: flex);
// jsdom has no layout, so the way it runs and the resize notices are played by hand here.
let display = "block";
let resized: (() => void) | null = null;

beforeEach(() => {
  display = "block";
  resized = null;
  const computed = window.getComputedStyle.bind(window);
  vi.spyOn(window, "getComputedStyle").mockImplementation((element, pseudo) =>
    element instanceof HTMLElement && element.classList.contains("place-queue")
      ? ({ display } as CSSStyleDeclaration)
      : computed(element, pseudo),
  );
  vi.stubGlobal(
    "ResizeObserver",
    class {
      constructor(callback: () => void) {
        resized = callback;
      }
      observe() {}
      disconnect() {}
    },
  );
});

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

const ITEMS: PlaceReviewItem[] = Array.from({ length: 96 }, (_, index) => ({
  factId: `f${index}`,
  personId: `p${index}`,
  personName: `Person ${index}`,
  eventType: "birth",
  eventDate: "1900",
  rawPlace: `Place ${index}`,
  familyContext: "",
  reason: "no_match",
  status: "pending",
  candidates: [],
}));

function scrollTo(queue: HTMLElement, left: number, top: number) {
  Object.defineProperty(queue, "scrollLeft", { value: left, configurable: true });
  Object.defineProperty(queue, "scrollTop", { value: top, configurable: true });
  fireEvent.scroll(queue);
}

const drawn = (queue: HTMLElement) => [...queue.querySelectorAll("button strong")].map((row) => row.textContent);

describe("the place queue's drawn entries", () => {
  it.each([
    ["down its column", "block", 0, 95 * 56],
    ["along its row", "flex", 95 * 180, 0],
  ])("shows the last entry when scrolled to its end %s", (_, way, left, top) => {
    display = way;
    const { container } = render(<QueueList items={ITEMS} currentIndex={0} onChoose={() => {}} />);
    const queue = container.querySelector<HTMLElement>(".place-queue")!;
    expect(drawn(queue)).toContain("Place 0");
    scrollTo(queue, left, top);
    expect(drawn(queue)).toContain("Place 95");
    expect(drawn(queue)).not.toContain("Place 0");
  });

  it("follows the row's offset when the queue turns into a row after it was scrolled", () => {
    const { container } = render(<QueueList items={ITEMS} currentIndex={0} onChoose={() => {}} />);
    const queue = container.querySelector<HTMLElement>(".place-queue")!;
    // Scrolled along the row before the first resize notice says it is one.
    display = "flex";
    scrollTo(queue, 95 * 180, 0);
    act(() => resized?.());
    expect(drawn(queue)).toContain("Place 95");
  });
});
