import { AlertCircle, Check, LoaderCircle, Pencil, RotateCcw, Search, SkipForward, Sparkles } from "lucide-react";
import { useEffect, useMemo, useRef, useState, type CSSProperties, type UIEvent } from "react";
import { api } from "../api";
import type {
  PlaceAiStatus,
  PlaceCandidate,
  PlaceResolutionInput,
  PlaceResolutionSummary,
  PlaceReviewFilter,
  PlaceReviewItem,
} from "../api/types";
import { Button } from "../components/Button";
import {
  blankManualResolution,
  candidateFromHit,
  eventYearOf,
  parseCoordinate,
  personInputWithPlace,
  withoutDecided,
  previewDot,
  present,
  queueOf,
  queueWithout,
  type Queue,
  reasonLabel,
  resolutionFromCandidate,
  visibleRange,
} from "../places/resolve";

// The web view's own modal dialog with OK and Cancel.
const showConfirm = async (text: string) => window.confirm(text);

type Props = { treeId: string; model: string; onError: (error: unknown) => void };

type TextField = "label" | "locality" | "region" | "country";

// Until the first queue answer: no count is known yet, and "no records" would be untrue.
const NO_COUNT = "—";
const LOADING_TEXT = "Loading place records…";
const LOAD_FAILED_TEXT = "Place records could not be loaded.";

// Queue entries have a fixed extent so that a queue of any length renders only the entries in
// sight: rows down the column, or, where the narrow window lays the queue out as one row, columns
// across it.
const QUEUE_ROW = 56;
const QUEUE_COLUMN = 180;
const QUEUE_OVERSCAN = 12;

function QueueList({ items, currentIndex, onChoose }: { items: PlaceReviewItem[]; currentIndex: number; onChoose: (index: number) => void }) {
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

function MapPreview({ resolution }: { resolution: PlaceResolutionInput | null }) {
  const dot = previewDot(resolution);
  const label = resolution?.label ? resolution.label : "No place selected";
  // The picture is contained in the box: its drawn width is the smaller of the box's width and
  // the box's height times the picture's aspect, and the dot is placed inside that drawn area.
  const style = dot
    ? ({ "--dot-x": dot.x, "--dot-y": dot.y } as CSSProperties)
    : undefined;
  return (
    <div className="place-map-preview" role="img" aria-label={`Map preview: ${label}`}>
      <img src="/maps/world.svg" alt="" />
      {dot && <span style={style} />}
    </div>
  );
}

export function PlaceResolver({ treeId, model, onError }: Props) {
  const [summary, setSummary] = useState<PlaceResolutionSummary | null>(null);
  const [queue, setQueue] = useState<Queue>(() => queueOf([]));
  const { items } = queue;
  const [filter, setFilter] = useState<PlaceReviewFilter>({});
  const [currentIndex, setCurrentIndex] = useState(0);
  const [editedResolution, setEditedResolution] = useState<PlaceResolutionInput | null>(null);
  const [coordinateText, setCoordinateText] = useState({ latitude: "", longitude: "" });
  const [recordedText, setRecordedText] = useState("");
  const [editingRecorded, setEditingRecorded] = useState(false);
  const [aiStatus, setAiStatus] = useState<PlaceAiStatus | null>(null);
  const [busy, setBusy] = useState(false);
  const [searchText, setSearchText] = useState("");
  const [extraCandidates, setExtraCandidates] = useState<PlaceCandidate[]>([]);
  const [loadState, setLoadState] = useState<"loading" | "ready" | "failed">("loading");
  const reloadGeneration = useRef(0);
  const summaryGeneration = useRef(0);
  // Facts decided here: a queue answer asked for before a decision was stored may still list them.
  const decidedFacts = useRef(new Set<string>());
  const currentFactRef = useRef<string | null>(null);

  const currentItem = items.length > 0 ? items[Math.min(currentIndex, items.length - 1)] : null;
  currentFactRef.current = currentItem?.factId ?? null;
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

  useEffect(() => {
    void reloadQueue();
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [treeId, filterKey]);

  // A shorter queue (a reload, a decision) keeps the index where it can: the item after the one
  // that left becomes current, the last one when the last left.
  useEffect(() => setCurrentIndex((index) => Math.max(0, Math.min(index, items.length - 1))), [items.length]);

  const showResolution = (resolution: PlaceResolutionInput | null) => {
    setEditedResolution(resolution);
    setCoordinateText({
      latitude: resolution?.latitude == null ? "" : String(resolution.latitude),
      longitude: resolution?.longitude == null ? "" : String(resolution.longitude),
    });
  };

  const currentFactId = currentItem?.factId ?? null;
  useEffect(() => {
    setExtraCandidates([]);
    setSearchText("");
    setEditingRecorded(false);
    setRecordedText(currentItem?.rawPlace ?? "");
    showResolution(currentItem ? blankManualResolution(currentItem.factId) : null);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [currentFactId]);

  const eventTypes = useMemo(() => present(queue.eventTypes), [queue]);
  const countryCodes = useMemo(() => present(queue.countryCodes), [queue]);
  const candidates = currentItem ? [...currentItem.candidates, ...extraCandidates] : [];

  const saveDecision = async (input: PlaceResolutionInput) => {
    if (!currentItem) return;
    if (input.status === "approved" && input.confidence === "low") {
      const ok = await showConfirm("This is a low-confidence place. Approve only if you have verified it.");
      if (!ok) return;
    }
    setBusy(true);
    try {
      await api.savePlaceResolution(treeId, input);
      // A stored decision takes its fact out of the queue, and nothing else: the decided item
      // leaves the list here and the one after it becomes current, with no new queue fetched.
      decidedFacts.current.add(input.factId);
      const near = Math.min(currentIndex, items.length - 1);
      setQueue((current) => queueWithout(current, input.factId, near));
      void refreshSummary();
    } catch (error) {
      onError(error);
    } finally {
      setBusy(false);
    }
  };

  const revert = async () => {
    if (!currentItem) return;
    try {
      await api.revertPlaceResolution(treeId, currentItem.factId);
      decidedFacts.current.delete(currentItem.factId);
      await reloadQueue();
    } catch (error) {
      onError(error);
    }
  };

  const findWithAi = async () => {
    if (!currentItem || !aiStatus?.available) return;
    const item = currentItem;
    if (!aiStatus.consented) {
      const ok = await showConfirm(
        "Local AI consent\n\nBrevanty will send only this recorded place, event type/year, and the minimal geographic and family context shown here to Ollama running on this computer. It does not send your full family tree. Continue?",
      );
      if (!ok) return;
      try {
        await api.setPlaceAiConsent(true);
        setAiStatus((status) => (status ? { ...status, consented: true } : status));
      } catch (error) {
        onError(error);
        return;
      }
    }
    setBusy(true);
    try {
      const answer = await api.findLikelyPlacesWithAi({
        rawPlace: item.rawPlace,
        eventType: item.eventType,
        eventYear: eventYearOf(item.eventDate),
        geographicContext: item.candidates.map((candidate) => candidate.label).join("; "),
        familyContext: item.familyContext,
        model,
      });
      if (currentFactRef.current === item.factId) setExtraCandidates(answer);
    } catch (error) {
      onError(error);
    } finally {
      setBusy(false);
    }
  };

  const search = async () => {
    if (!currentItem || searchText.trim().length < 2) return;
    const factId = currentItem.factId;
    try {
      const hits = await api.searchGazetteer(searchText);
      if (currentFactRef.current === factId) setExtraCandidates(hits.map(candidateFromHit));
    } catch (error) {
      onError(error);
    }
  };

  const saveRecordedText = async () => {
    if (!currentItem) return;
    setBusy(true);
    try {
      const person = await api.getPerson(treeId, currentItem.personId);
      await api.savePerson(treeId, personInputWithPlace(person, currentItem.factId, recordedText.trim()));
      setEditingRecorded(false);
      await reloadQueue();
    } catch (error) {
      onError(error);
    } finally {
      setBusy(false);
    }
  };

  const editField = (field: TextField, value: string) =>
    setEditedResolution((resolution) => (resolution ? { ...resolution, [field]: value, source: "manual" } : resolution));
  const editCoordinate = (field: "latitude" | "longitude", text: string) => {
    setCoordinateText((texts) => ({ ...texts, [field]: text }));
    setEditedResolution((resolution) => (resolution ? { ...resolution, [field]: parseCoordinate(text), source: "manual" } : resolution));
  };
  const setFilterKey = (key: keyof PlaceReviewFilter, value: string) => setFilter((current) => ({ ...current, [key]: value }));

  const canApprove =
    !busy && !!editedResolution?.label && editedResolution.latitude != null && editedResolution.longitude != null;

  return (
    <section className="place-resolver">
      <div className="place-resolver-head">
        <div>
          <span className="eyebrow">AI SUGGESTIONS, HUMAN-CONFIRMED</span>
          <h2>Resolve places</h2>
          <p>Original place text remains unchanged unless you explicitly edit it.</p>
        </div>
        <div className="place-counts">
          <span>
            <strong>{summary ? summary.unresolved : NO_COUNT}</strong> unresolved
          </span>
          <span>
            <strong>{summary ? summary.ambiguous : NO_COUNT}</strong> ambiguous
          </span>
          <span>
            <strong>{summary ? summary.resolved : NO_COUNT}</strong> resolved
          </span>
        </div>
      </div>
      <div className="place-review-controls">
        <label>
          Reason
          <select value={filter.reason ?? ""} onChange={(event) => setFilterKey("reason", event.target.value)}>
            <option value="">All reasons</option>
            <option value="no_match">No match</option>
            <option value="multiple_matches">Multiple matches</option>
            <option value="incomplete_context">Incomplete context</option>
          </select>
        </label>
        <label>
          Event
          <select value={filter.eventType ?? ""} onChange={(event) => setFilterKey("eventType", event.target.value)}>
            <option value="">All events</option>
            {eventTypes.map((type) => (
              <option key={type} value={type}>
                {type}
              </option>
            ))}
          </select>
        </label>
        <label>
          Confidence
          <select value={filter.confidence ?? ""} onChange={(event) => setFilterKey("confidence", event.target.value)}>
            <option value="">All confidence</option>
            <option value="high">High</option>
            <option value="medium">Medium</option>
            <option value="low">Low</option>
          </select>
        </label>
        <label>
          Country
          <select value={filter.country ?? ""} onChange={(event) => setFilterKey("country", event.target.value)}>
            <option value="">All countries</option>
            {countryCodes.map((code) => (
              <option key={code} value={code}>
                {code}
              </option>
            ))}
          </select>
        </label>
        <span>
          {loadState === "loading"
            ? LOADING_TEXT
            : `${summary?.reviewed ?? 0} reviewed · ${items.length} remaining · ${summary?.skipped ?? 0} skipped`}
        </span>
      </div>
      {currentItem && editedResolution ? (
        <div className="place-review-layout">
          <QueueList items={items} currentIndex={Math.min(currentIndex, items.length - 1)} onChoose={setCurrentIndex} />
          <div className="place-review-main">
            <div className="place-original">
              <span className="eyebrow">RECORDED PLACE</span>
              {editingRecorded ? (
                <div className="place-raw-editor">
                  <input
                    autoFocus
                    value={recordedText}
                    placeholder="Place as recorded"
                    aria-label="Place as recorded"
                    onChange={(event) => setRecordedText(event.target.value)}
                  />
                  <Button size="sm" disabled={busy} onClick={() => void saveRecordedText()}>
                    Save recorded text
                  </Button>
                  <Button
                    size="sm"
                    variant="ghost"
                    onClick={() => {
                      setRecordedText(currentItem.rawPlace);
                      setEditingRecorded(false);
                    }}
                  >
                    Cancel
                  </Button>
                </div>
              ) : (
                <div className="place-original-title">
                  <h3>{currentItem.rawPlace}</h3>
                  <Button size="sm" variant="ghost" onClick={() => setEditingRecorded(true)}>
                    <Pencil size={13} aria-hidden="true" /> Edit recorded place
                  </Button>
                </div>
              )}
              <p>
                <strong>{currentItem.personName}</strong> · {currentItem.eventType} {currentItem.eventDate || "date unknown"}
                {currentItem.familyContext ? ` · related to ${currentItem.familyContext}` : ""}
              </p>
              <span className="review-reason">
                <AlertCircle size={13} aria-hidden="true" /> {reasonLabel(currentItem.reason)}
              </span>
            </div>
            <div className="place-ai-banner">
              <span>
                <Sparkles size={14} aria-hidden="true" /> {aiStatus ? aiStatus.message : "Checking AI availability…"}
              </span>
              <Button size="sm" variant="outline" disabled={busy || !aiStatus?.available || !model} onClick={() => void findWithAi()}>
                Find likely places with AI
              </Button>
            </div>
            <div className="place-candidate-list">
              <h3>Candidates</h3>
              {candidates.length === 0 ? (
                <p className="quiet">No offline candidate found. Search or enter a location manually.</p>
              ) : (
                candidates.map((candidate, index) => (
                  <button
                    type="button"
                    key={`${candidate.source}:${candidate.id}:${index}`}
                    className={candidate.label === editedResolution.label ? "candidate selected" : "candidate"}
                    aria-pressed={candidate.label === editedResolution.label}
                    onClick={() => showResolution(resolutionFromCandidate(currentItem.factId, candidate))}
                  >
                    <span>
                      <strong>{candidate.label}</strong>
                      <small>
                        {candidate.source === "ai" ? "AI suggestion" : "Offline match"} · {candidate.confidence} confidence
                      </small>
                    </span>
                    <small>
                      {candidate.rationale}
                      {candidate.alternatives.length > 0 ? ` · Alternatives: ${candidate.alternatives.join(", ")}` : ""}
                    </small>
                  </button>
                ))
              )}
            </div>
            <div className="place-manual-search">
              <input
                value={searchText}
                placeholder="Search the offline gazetteer"
                aria-label="Search the offline gazetteer"
                onChange={(event) => setSearchText(event.target.value)}
                onKeyDown={(event) => {
                  if (event.key === "Enter") void search();
                }}
              />
              <Button size="sm" variant="outline" onClick={() => void search()}>
                <Search size={13} aria-hidden="true" /> Search
              </Button>
            </div>
          </div>
          <div className="place-resolution-editor">
            <span className="eyebrow">SELECTED RESOLUTION</span>
            <MapPreview resolution={editedResolution} />
            <label>
              Display label
              <input value={editedResolution.label} onChange={(event) => editField("label", event.target.value)} />
            </label>
            <label>
              Locality
              <input value={editedResolution.locality} onChange={(event) => editField("locality", event.target.value)} />
            </label>
            <label>
              Region/state
              <input value={editedResolution.region} onChange={(event) => editField("region", event.target.value)} />
            </label>
            <label>
              Country
              <input value={editedResolution.country} onChange={(event) => editField("country", event.target.value)} />
            </label>
            <div className="field-row">
              <label>
                Latitude
                <input inputMode="decimal" value={coordinateText.latitude} onChange={(event) => editCoordinate("latitude", event.target.value)} />
              </label>
              <label>
                Longitude
                <input inputMode="decimal" value={coordinateText.longitude} onChange={(event) => editCoordinate("longitude", event.target.value)} />
              </label>
            </div>
            <Button className="approve-resolution" disabled={!canApprove} onClick={() => void saveDecision(editedResolution)}>
              <Check size={15} aria-hidden="true" /> Approve resolution
            </Button>
            <div className="place-secondary-actions">
              <Button
                size="sm"
                variant="outline"
                disabled={busy}
                onClick={() => void saveDecision({ ...blankManualResolution(currentItem.factId), status: "skipped" })}
              >
                <SkipForward size={13} aria-hidden="true" /> Skip
              </Button>
              <Button
                size="sm"
                variant="outline"
                disabled={busy}
                onClick={() => void saveDecision({ ...blankManualResolution(currentItem.factId), status: "permanently_unresolved" })}
              >
                Keep unresolved
              </Button>
              <Button size="sm" variant="ghost" onClick={() => void revert()}>
                <RotateCcw size={13} aria-hidden="true" /> Revert
              </Button>
            </div>
          </div>
        </div>
      ) : loadState === "loading" ? (
        <div className="empty-block compact place-loading" role="status">
          <LoaderCircle size={22} className="spin" aria-hidden="true" />
          <h3>{LOADING_TEXT}</h3>
        </div>
      ) : loadState === "failed" ? (
        <div className="empty-block compact">
          <AlertCircle size={22} aria-hidden="true" />
          <h3>{LOAD_FAILED_TEXT}</h3>
          <Button size="sm" variant="outline" onClick={() => void reloadQueue()}>
            <RotateCcw size={13} aria-hidden="true" /> Try again
          </Button>
        </div>
      ) : (
        <div className="empty-block compact">
          <Check size={22} aria-hidden="true" />
          <h3>No place records need review</h3>
          <p>Offline matches and your approved resolutions are reflected on the map.</p>
        </div>
      )}
    </section>
  );
}
