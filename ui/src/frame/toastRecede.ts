import { useEffect, useState, type RefObject } from "react";

// The toast floats over the page's bottom-right corner, where sticky action bars and the last
// buttons of a scrolled view also end up. It never takes a click itself (only its Undo does), and
// it fades out of the way while the user points at what lies beneath it or moves the keyboard
// focus there, so the control the user needs next is both visible and reachable.

export type Box = { left: number; top: number; right: number; bottom: number };
export type Point = { x: number; y: number };

function contains(box: Box, point: Point): boolean {
  return point.x >= box.left && point.x <= box.right && point.y >= box.top && point.y <= box.bottom;
}

function overlaps(a: Box, b: Box): boolean {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// toast: where the toast is drawn; undo: its Undo button, when it has one; pointer: the last
// pointer position, if the pointer is in the window; focused: the box of the focused element
// outside the toast, if any.
export function toastRecedes(toast: Box, undo: Box | null, pointer: Point | null, focused: Box | null): boolean {
  if (pointer && undo && contains(undo, pointer)) return false;
  if (pointer && contains(toast, pointer)) return true;
  return focused !== null && overlaps(toast, focused);
}

function boxOf(element: Element): Box {
  const { left, top, right, bottom } = element.getBoundingClientRect();
  return { left, top, right, bottom };
}

// Follows the pointer and the focus while the toast is shown.
export function useToastRecedes(toastRef: RefObject<HTMLElement | null>, shown: boolean): boolean {
  const [receding, setReceding] = useState(false);
  useEffect(() => {
    if (!shown) {
      setReceding(false);
      return;
    }
    let pointer: Point | null = null;
    const update = () => {
      const toast = toastRef.current;
      if (!toast) return;
      const undo = toast.querySelector("button");
      const active = document.activeElement;
      const focused = active && active !== document.body && !toast.contains(active) ? boxOf(active) : null;
      setReceding(toastRecedes(boxOf(toast), undo ? boxOf(undo) : null, pointer, focused));
    };
    const onPointer = (event: PointerEvent) => {
      pointer = { x: event.clientX, y: event.clientY };
      update();
    };
    const onLeave = () => {
      pointer = null;
      update();
    };
    update();
    window.addEventListener("pointermove", onPointer, { passive: true });
    window.addEventListener("pointerdown", onPointer, { passive: true });
    document.documentElement.addEventListener("pointerleave", onLeave);
    document.addEventListener("focusin", update);
    document.addEventListener("focusout", update);
    // A scroll moves the focused element under or away from the toast.
    document.addEventListener("scroll", update, { capture: true, passive: true });
    return () => {
      window.removeEventListener("pointermove", onPointer);
      window.removeEventListener("pointerdown", onPointer);
      document.documentElement.removeEventListener("pointerleave", onLeave);
      document.removeEventListener("focusin", update);
      document.removeEventListener("focusout", update);
      document.removeEventListener("scroll", update, { capture: true });
    };
  }, [toastRef, shown]);
  return receding;
}
