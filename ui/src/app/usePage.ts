import { createContext, useContext } from "react";
import { useStore } from "zustand";
import type { Page, PageState } from "./page";

export const PageContext = createContext<Page | null>(null);

// The page's actions, for a component's event handlers.
export function usePage(): Page {
  const page = useContext(PageContext);
  if (!page) throw new Error("usePage outside the page");
  return page;
}

// The part of the page's state a component reads. The component renders again only when that
// part changes, so a busy writer (an import's progress) redraws only the rows that show it.
export function useAppState<T>(select: (state: PageState) => T): T {
  return useStore(usePage().store, select);
}
