import { useLayoutEffect, useRef, useState, type UIEvent } from "react";
import type { PlaceReviewItem } from "../../api/types";
import { visibleRange } from "../resolve";

// Queue entries have a fixed extent so that a queue of any length renders only the entries in
// sight: rows down the column, or, where the narrow window lays the queue out as one row, columns
// across it.
const QUEUE_ROW = 56;
const QUEUE_COLUMN = 180;
const QUEUE_OVERSCAN = 12;

type Room = { across: boolean; length: number };

// Which way the queue runs and how far it reaches, as laid out now.
function measure(element: HTMLElement): Room {
  const across = getComputedStyle(element).display === "flex";
  return { across, length: (across ? element.clientWidth : element.clientHeight) || 600 };
}

type Offset = { left: number; top: number };

// The element's scroll offsets, as a state update that keeps the state when they are unchanged.
function offsetOf(element: HTMLElement): (before: Offset) => Offset {
  const { scrollLeft: left, scrollTop: top } = element;
  return (before) => (before.left === left && before.top === top ? before : { left, top });
}

export function QueueList({ items, currentIndex, onChoose }: { items: PlaceReviewItem[]; currentIndex: number; onChoose: (index: number) => void }) {
  // Both offsets are kept: the way the queue runs can change after a scroll (the first layout, a
  // narrower window), and the entries drawn must follow the offset along the way it runs then.
  const [offset, setOffset] = useState<Offset>({ left: 0, top: 0 });
  const [room, setRoom] = useState<Room>({ across: false, length: 600 });
  const ref = useRef<HTMLElement>(null);
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element) return;
    const remeasure = () => {
      const now = measure(element);
      setRoom((before) => (now.across === before.across && now.length === before.length ? before : now));
      setOffset(offsetOf(element));
    };
    remeasure();
    if (typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(remeasure);
    observer.observe(element);
    return () => observer.disconnect();
  }, []);
  const scrolled = room.across ? offset.left : offset.top;
  const extent = room.across ? QUEUE_COLUMN : QUEUE_ROW;
  const { first, last } = visibleRange(scrolled, room.length, extent, QUEUE_OVERSCAN, items.length);
  const spacer = (count: number) => (room.across ? { width: count * extent, flexShrink: 0 } : { height: count * extent });
  return (
    <nav
      ref={ref}
      className="place-queue"
      aria-label="Place review queue"
      onScroll={(event: UIEvent<HTMLElement>) => setOffset(offsetOf(event.currentTarget))}
    >
      <div style={spacer(first)} aria-hidden="true" />
      {items.slice(first, last).map((item, step) => {
        const index = first + step;
        return (
          <button
            type="button"
            key={item.factId}
            className={index === currentIndex ? "selected" : undefined}
            aria-current={index === currentIndex ? "true" : undefined}
            onClick={() => onChoose(index)}
          >
            <strong>{item.rawPlace}</strong>
            <small>
              {item.personName} · {item.eventType}
            </small>
          </button>
        );
      })}
      <div style={spacer(items.length - last)} aria-hidden="true" />
    </nav>
  );
}
