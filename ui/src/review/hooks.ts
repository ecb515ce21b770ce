import { useCallback, useEffect, useMemo, useRef, type RefObject } from "react";
import { useShallow } from "zustand/react/shallow";
import { useAppState, usePage } from "../app/usePage";
import { categoryCounts } from "./queue";
import { detailSignature, queueInputs, reviewQueue } from "./state";

// The queue as the user sorted and filtered it.
export function useReviewQueue() {
  const inputs = useAppState(useShallow(queueInputs));
  return useMemo(() => reviewQueue(inputs), [inputs]);
}

export function useCategoryCounts() {
  const issues = useAppState((state) => state.issueList);
  return useMemo(() => categoryCounts(issues), [issues]);
}

// The detail comes into view whenever another item is selected; `show` brings it there again.
export function useDetailInView(): [RefObject<HTMLElement | null>, () => void] {
  const ref = useRef<HTMLElement>(null);
  const selectedKey = useAppState((state) => state.selectedIssueKey);
  const show = useCallback(() => ref.current?.scrollIntoView({ behavior: "smooth", block: "start" }), []);
  useEffect(() => {
    if (selectedKey !== null) show();
  }, [selectedKey, show]);
  return [ref, show];
}

// While the view shows the selected item, its working state follows what it was prepared
// from: another item, a reload that changed it, another model.
export function useSelectedItemPrepared(): void {
  const { review } = usePage();
  const signature = useAppState(detailSignature);
  useEffect(() => review.followDetail(), [review, signature]);
  useEffect(() => () => review.releaseDetail(), [review]);
}
