import { createContext, useContext, useSyncExternalStore } from "react";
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

export function useFrameState(): FrameState {
  const { frame } = useFrame();
  return useSyncExternalStore(frame.subscribe, frame.getState);
}
