import { useState } from "react";
import { api } from "../../api";
import type { PlaceCandidate, PlaceResolutionInput, PlaceReviewItem } from "../../api/types";
import type { ActivityOptions } from "../../frame/activity";
import type { Frame } from "../../frame/frame";
import { eventYearOf, personInputWithPlace } from "../resolve";
import type { PlaceQueue } from "./usePlaceQueue";

// The frame's activity queue: one write at a time per tree.
export type RunActivity = Frame["runActivity"];

// The web view's own modal dialog with OK and Cancel.
const showConfirm = async (text: string) => window.confirm(text);

const LOW_CONFIDENCE_TEXT = "This is a low-confidence place. Approve only if you have verified it.";
const CONSENT_TEXT =
  "Local AI consent\n\nBrevanty will send only this recorded place, event type/year, and the minimal geographic and family context shown here to Ollama running on this computer. It does not send your full family tree. Continue?";

const DECISION_LABELS: Record<PlaceResolutionInput["status"], string> = {
  approved: "Place resolution approved",
  skipped: "Place skipped",
  permanently_unresolved: "Place kept unresolved",
};
const REVERTED_LABEL = "Place decision reverted";
const RECORDED_PLACE_LABEL = "Recorded place updated";
const CONSENT_LABEL = "Local AI consent given";

// Runs a write through the activity queue and answers whether it was stored; a failure or a
// refusal while the tree is saving answers false, and the queue has shown why.
async function stored<R>(runActivity: RunActivity, action: () => Promise<R>, label: string, options: ActivityOptions<R>) {
  let done = false;
  await runActivity(action, label, {
    ...options,
    onCommit: (result) => {
      done = true;
      options.onCommit?.(result);
    },
  });
  return done;
}

type Writes = { treeId: string; model: string; onError: (error: unknown) => void; runActivity: RunActivity; queue: PlaceQueue };

// The view's writes, all through the frame's activity queue, so that they wait their turn behind
// (or refuse beside) any other write of the tree. None reloads the tree: that would take the view
// down while it reloads, and a decision needs only its item out and the summary.
export function useResolverWrites({ treeId, model, onError, runActivity, queue }: Writes) {
  // A decision, a recorded-text save or a local-AI request is running.
  const [busy, setBusy] = useState(false);
  const whileBusy = async <R>(task: () => Promise<R>) => {
    setBusy(true);
    try {
      return await task();
    } finally {
      setBusy(false);
    }
  };
  const forTree = { treeId, refresh: false } as const;
  // The view shows a decision itself: the next item at once, with no row, toast or reload.
  const decision = { ...forTree, quiet: true } as const;

  const decide = async (input: PlaceResolutionInput) => {
    if (input.status === "approved" && input.confidence === "low" && !(await showConfirm(LOW_CONFIDENCE_TEXT))) return;
    await whileBusy(() =>
      runActivity(() => api.savePlaceResolution(treeId, input), DECISION_LABELS[input.status], {
        ...decision,
        onCommit: () => queue.removeDecided(input.factId),
      }),
    );
  };

  const revert = (factId: string) =>
    runActivity(() => api.revertPlaceResolution(treeId, factId), REVERTED_LABEL, { ...decision, onCommit: () => queue.restoreReverted(factId) });

  // The person is read inside the write, so that it comes after any save of them before it.
  const saveRecordedPlace = (item: PlaceReviewItem, text: string) =>
    whileBusy(() =>
      stored(
        runActivity,
        async () => api.savePerson(treeId, personInputWithPlace(await api.getPerson(treeId, item.personId), item.factId, text.trim())),
        RECORDED_PLACE_LABEL,
        { ...forTree, onCommit: () => void queue.reloadQueue() },
      ),
    );

  const giveConsent = async () =>
    (await showConfirm(CONSENT_TEXT)) &&
    stored(runActivity, () => api.setPlaceAiConsent(true), CONSENT_LABEL, { treeId: null, quiet: true, onCommit: queue.markConsented });

  // The model's candidates for the item, or null when none were asked for or the request failed.
  const suggestPlaces = async (item: PlaceReviewItem): Promise<PlaceCandidate[] | null> => {
    if (!queue.aiStatus?.available) return null;
    if (!queue.aiStatus.consented && !(await giveConsent())) return null;
    return whileBusy(async () => {
      try {
        return await api.findLikelyPlacesWithAi({
          rawPlace: item.rawPlace,
          eventType: item.eventType,
          eventYear: eventYearOf(item.eventDate),
          geographicContext: item.candidates.map((candidate) => candidate.label).join("; "),
          familyContext: item.familyContext,
          model,
        });
      } catch (error) {
        onError(error);
        return null;
      }
    });
  };

  return { busy, decide, revert, saveRecordedPlace, suggestPlaces };
}

export type ResolverWrites = ReturnType<typeof useResolverWrites>;
