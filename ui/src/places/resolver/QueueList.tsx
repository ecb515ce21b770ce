import { useEffect, useRef, useState, type UIEvent } from "react";
import type { PlaceReviewItem } from "../../api/types";
import { visibleRange } from "../resolve";

// Queue entries have a fixed extent so that a queue of any length renders only the entries in
// sight: rows down the column, or, where the narrow window lays the queue out as one row, columns
// across it.
const QUEUE_ROW = 56;
const QUEUE_COLUMN = 180;
const QUEUE_OVERSCAN = 12;

export function QueueList({ items, currentIndex, onChoose }: { items: PlaceReviewItem[]; currentIndex: number; onChoose: (index: number) => void }) {
  const [scrolled, setScrolled] = useState(0);
  const [room, setRoom] = useState({ across: false, length: 600 });
  const ref = useRef<HTMLElement>(null);
  useEffect(() => {
    const element = ref.current;
    if (!element || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(() => {
      const across = getComputedStyle(element).display === "flex";
      setRoom({ across, length: (across ? element.clientWidth : element.clientHeight) || 600 });
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, []);
  const extent = room.across ? QUEUE_COLUMN : QUEUE_ROW;
  const { first, last } = visibleRange(scrolled, room.length, extent, QUEUE_OVERSCAN, items.length);
  const spacer = (count: number) => (room.across ? { width: count * extent, flexShrink: 0 } : { height: count * extent });
  return (
    <nav
      ref={ref}
      className="place-queue"
      aria-label="Place review queue"
      onScroll={(event: UIEvent<HTMLElement>) => setScrolled(room.across ? event.currentTarget.scrollLeft : event.currentTarget.scrollTop)}
    >
      <div style={spacer(first)} aria-hidden="true" />
      {items.slice(first, last).map((item, offset) => {
        const index = first + offset;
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
