import { AlertCircle, Check, LoaderCircle, RotateCcw } from "lucide-react";
import type { PlaceResolutionSummary } from "../api/types";
import { Button } from "../components/Button";
import { SelectField, type SelectChoice } from "../components/SelectField";
import { FactReview } from "../places/resolver/FactReview";
import { QueueList } from "../places/resolver/QueueList";
import { usePlaceQueue, type PlaceQueue } from "../places/resolver/usePlaceQueue";
import { useResolverWrites, type RunActivity } from "../places/resolver/useResolverWrites";

type Props = { treeId: string; model: string; onError: (error: unknown) => void; runActivity: RunActivity };

// Until the first queue answer: no count is known yet, and "no records" would be untrue.
const NO_COUNT = "—";
const LOADING_TEXT = "Loading place records…";
const LOAD_FAILED_TEXT = "Place records could not be loaded.";

const REASON_CHOICES: readonly SelectChoice[] = [
  ["no_match", "No match"],
  ["multiple_matches", "Multiple matches"],
  ["incomplete_context", "Incomplete context"],
];
const CONFIDENCE_CHOICES: readonly SelectChoice[] = [
  ["high", "High"],
  ["medium", "Medium"],
  ["low", "Low"],
];

function PlaceCounts({ summary }: { summary: PlaceResolutionSummary | null }) {
  const count = (key: "unresolved" | "ambiguous" | "resolved") => (
    <span>
      <strong>{summary ? summary[key] : NO_COUNT}</strong> {key}
    </span>
  );
  return (
    <div className="place-counts">
      {count("unresolved")}
      {count("ambiguous")}
      {count("resolved")}
    </div>
  );
}

function ReviewControls({ queue }: { queue: PlaceQueue }) {
  const { filter, setFilterKey, summary } = queue;
  return (
    <div className="place-review-controls">
      <SelectField label="Reason" value={filter.reason ?? ""} emptyChoice="All reasons" choices={REASON_CHOICES} onChange={(value) => setFilterKey("reason", value)} />
      <SelectField label="Event" value={filter.eventType ?? ""} emptyChoice="All events" choices={queue.eventTypes} onChange={(value) => setFilterKey("eventType", value)} />
      <SelectField
        label="Confidence"
        value={filter.confidence ?? ""}
        emptyChoice="All confidence"
        choices={CONFIDENCE_CHOICES}
        onChange={(value) => setFilterKey("confidence", value)}
      />
      <SelectField label="Country" value={filter.country ?? ""} emptyChoice="All countries" choices={queue.countryCodes} onChange={(value) => setFilterKey("country", value)} />
      <span>
        {queue.loadState === "loading"
          ? LOADING_TEXT
          : `${summary?.reviewed ?? 0} reviewed · ${queue.items.length} remaining · ${summary?.skipped ?? 0} skipped`}
      </span>
    </div>
  );
}

// What stands in place of the review while there is no item: the first load, its failure, or an
// empty queue.
function NoItem({ queue }: { queue: PlaceQueue }) {
  if (queue.loadState === "loading") {
    return (
      <div className="empty-block compact place-loading" role="status">
        <LoaderCircle size={22} className="spin" aria-hidden="true" />
        <h3>{LOADING_TEXT}</h3>
      </div>
    );
  }
  if (queue.loadState === "failed") {
    return (
      <div className="empty-block compact">
        <AlertCircle size={22} aria-hidden="true" />
        <h3>{LOAD_FAILED_TEXT}</h3>
        <Button size="sm" variant="outline" onClick={() => void queue.reloadQueue()}>
          <RotateCcw size={13} aria-hidden="true" /> Try again
        </Button>
      </div>
    );
  }
  return (
    <div className="empty-block compact">
      <Check size={22} aria-hidden="true" />
      <h3>No place records need review</h3>
      <p>Offline matches and your approved resolutions are reflected on the map.</p>
    </div>
  );
}

export function PlaceResolver({ treeId, model, onError, runActivity }: Props) {
  const queue = usePlaceQueue(treeId, onError);
  const writes = useResolverWrites({ treeId, model, onError, runActivity, queue });
  const { currentItem } = queue;
  return (
    <section className="place-resolver">
      <div className="place-resolver-head">
        <div>
          <span className="eyebrow">AI SUGGESTIONS, HUMAN-CONFIRMED</span>
          <h2>Resolve places</h2>
          <p>Original place text remains unchanged unless you explicitly edit it.</p>
        </div>
        <PlaceCounts summary={queue.summary} />
      </div>
      <ReviewControls queue={queue} />
      {currentItem ? (
        <div className="place-review-layout">
          <QueueList items={queue.items} currentIndex={queue.currentIndex} onChoose={queue.setCurrentIndex} />
          <FactReview key={currentItem.factId} item={currentItem} aiStatus={queue.aiStatus} model={model} writes={writes} onError={onError} />
        </div>
      ) : (
        <NoItem queue={queue} />
      )}
    </section>
  );
}
