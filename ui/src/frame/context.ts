import { createContext, useContext, useRef, useSyncExternalStore } from "react";
import type { TreeFlows } from "../trees/flows";
import type { Frame } from "./frame";
import type { FrameState } from "./state";

export type FrameHandle = { frame: Frame; flows: TreeFlows };

export const FrameContext = createContext<FrameHandle | null>(null);

export function useFrame(): FrameHandle {
  const handle = useContext(FrameContext);
  if (!handle) throw new Error("useFrame outside the application frame");
  return handle;
}

// Equal when both hold the same members by identity: a selector may build a small object.
export function shallowEqual<T>(a: T, b: T): boolean {
  if (Object.is(a, b)) return true;
  if (typeof a !== "object" || typeof b !== "object" || a === null || b === null) return false;
  const keys = Object.keys(a);
  if (keys.length !== Object.keys(b).length) return false;
  return keys.every((key) => Object.is((a as Record<string, unknown>)[key], (b as Record<string, unknown>)[key]));
}

// The part of the frame state a component reads. The component renders again only when that
// part changes, so a busy writer (an import's progress) redraws only the rows that show it.
export function useFrameSelector<T>(select: (state: FrameState) => T, equal: (a: T, b: T) => boolean = Object.is): T {
  const { frame } = useFrame();
  const memo = useRef<{ state: FrameState; select: (state: FrameState) => T; value: T } | null>(null);
  const snapshot = () => {
    const state = frame.getState();
    const last = memo.current;
    if (last && last.state === state && last.select === select) return last.value;
    const value = select(state);
    const kept = last && equal(last.value, value) ? last.value : value;
    memo.current = { state, select, value: kept };
    return kept;
  };
  return useSyncExternalStore(frame.subscribe, snapshot);
}
