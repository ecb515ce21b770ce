import { useEffect, useEffectEvent, useMemo, useRef, useState } from "react";
import { api } from "../../api";
import type { PlaceAiStatus, PlaceResolutionSummary, PlaceReviewFilter } from "../../api/types";
import { present, queueOf, queueWithout, withoutDecided, type Queue } from "../resolve";

export type LoadState = "loading" | "ready" | "failed";

// The review queue of one tree under the chosen filter, with the summary counts and the local
// model's status, and the current item.
export function usePlaceQueue(treeId: string, onError: (error: unknown) => void) {
  const [summary, setSummary] = useState<PlaceResolutionSummary | null>(null);
  const [queue, setQueue] = useState<Queue>(() => queueOf([]));
  const { items } = queue;
  const [filter, setFilter] = useState<PlaceReviewFilter>({});
  const [chosenIndex, setCurrentIndex] = useState(0);
  const [aiStatus, setAiStatus] = useState<PlaceAiStatus | null>(null);
  const [loadState, setLoadState] = useState<LoadState>("loading");
  const reloadGeneration = useRef(0);
  const summaryGeneration = useRef(0);
  // Facts decided here: a queue answer asked for before a decision was stored may still list them.
  const decidedFacts = useRef(new Set<string>());

  const currentIndex = Math.min(chosenIndex, items.length - 1);
  const currentItem = items.length > 0 ? items[currentIndex] : null;
  const filterKey = JSON.stringify(filter);

  // The queue and the summary are shown together as soon as both answer; the local model's status
  // comes on its own, since its probe may wait for a server that does not answer.
  const reloadQueue = async () => {
    const generation = ++reloadGeneration.current;
    const summaryTicket = ++summaryGeneration.current;
    api.placeAiStatus().then(
      (status) => generation === reloadGeneration.current && setAiStatus(status),
      (error) => generation === reloadGeneration.current && onError(error),
    );
    try {
      const [nextSummary, nextItems] = await Promise.all([api.getPlaceResolutionSummary(treeId), api.listPlaceReviewItems(treeId, filter)]);
      if (generation !== reloadGeneration.current) return;
      const undecided = withoutDecided(nextItems, decidedFacts.current);
      if (summaryTicket === summaryGeneration.current) setSummary(nextSummary);
      setQueue(queueOf(undecided));
      setLoadState("ready");
    } catch (error) {
      if (generation !== reloadGeneration.current) return;
      setLoadState((state) => (state === "loading" ? "failed" : state));
      onError(error);
    }
  };

  const refreshSummary = async () => {
    const ticket = ++summaryGeneration.current;
    try {
      const next = await api.getPlaceResolutionSummary(treeId);
      if (ticket === summaryGeneration.current) setSummary(next);
    } catch (error) {
      onError(error);
    }
  };

  // A new tree or filter (by content) asks again.
  const reloadForFilter = useEffectEvent(() => void reloadQueue());
  useEffect(() => reloadForFilter(), [treeId, filterKey]);

  // A shorter queue (a reload, a decision) keeps the index where it can: the item after the one
  // that left becomes current, the last one when the last left.
  useEffect(() => setCurrentIndex((index) => Math.max(0, Math.min(index, items.length - 1))), [items.length]);

  // A stored decision takes its fact out of the queue, and nothing else: the decided item leaves
  // the list and the one after it becomes current, with no new queue fetched.
  const removeDecided = (factId: string) => {
    decidedFacts.current.add(factId);
    setQueue((current) => queueWithout(current, factId, currentIndex));
    void refreshSummary();
  };

  // A reverted decision may bring its fact back.
  const restoreReverted = (factId: string) => {
    decidedFacts.current.delete(factId);
    void reloadQueue();
  };

  const eventTypes = useMemo(() => present(queue.eventTypes), [queue]);
  const countryCodes = useMemo(() => present(queue.countryCodes), [queue]);

  return {
    summary,
    items,
    eventTypes,
    countryCodes,
    filter,
    setFilterKey: (key: keyof PlaceReviewFilter, value: string) => setFilter((current) => ({ ...current, [key]: value })),
    currentIndex,
    currentItem,
    setCurrentIndex,
    aiStatus,
    markConsented: () => setAiStatus((status) => (status ? { ...status, consented: true } : status)),
    loadState,
    reloadQueue,
    removeDecided,
    restoreReverted,
  };
}

export type PlaceQueue = ReturnType<typeof usePlaceQueue>;
