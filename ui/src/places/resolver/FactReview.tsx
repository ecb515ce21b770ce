import { AlertCircle, Pencil, Search, Sparkles } from "lucide-react";
import { useState } from "react";
import { api } from "../../api";
import type { PlaceAiStatus, PlaceCandidate, PlaceReviewItem } from "../../api/types";
import { Button } from "../../components/Button";
import { candidateFromHit, reasonLabel, resolutionFromCandidate } from "../resolve";
import { ResolutionEditor, useResolutionDraft } from "./ResolutionEditor";
import type { ResolverWrites } from "./useResolverWrites";

function RecordedPlace({ item, busy, onSave }: { item: PlaceReviewItem; busy: boolean; onSave: (text: string) => Promise<boolean> }) {
  const [editing, setEditing] = useState(false);
  const [text, setText] = useState(item.rawPlace);
  const save = async () => {
    if (await onSave(text)) setEditing(false);
  };
  return (
    <div className="place-original">
      <span className="eyebrow">RECORDED PLACE</span>
      {editing ? (
        <div className="place-raw-editor">
          <input autoFocus value={text} placeholder="Place as recorded" aria-label="Place as recorded" onChange={(event) => setText(event.target.value)} />
          <Button size="sm" disabled={busy} onClick={() => void save()}>
            Save recorded text
          </Button>
          <Button
            size="sm"
            variant="ghost"
            onClick={() => {
              setText(item.rawPlace);
              setEditing(false);
            }}
          >
            Cancel
          </Button>
        </div>
      ) : (
        <div className="place-original-title">
          <h3>{item.rawPlace}</h3>
          <Button size="sm" variant="ghost" onClick={() => setEditing(true)}>
            <Pencil size={13} aria-hidden="true" /> Edit recorded place
          </Button>
        </div>
      )}
      <p>
        <strong>{item.personName}</strong> · {item.eventType} {item.eventDate || "date unknown"}
        {item.familyContext ? ` · related to ${item.familyContext}` : ""}
      </p>
      <span className="review-reason">
        <AlertCircle size={13} aria-hidden="true" /> {reasonLabel(item.reason)}
      </span>
    </div>
  );
}

function CandidateList({ candidates, chosenLabel, onChoose }: { candidates: PlaceCandidate[]; chosenLabel: string; onChoose: (candidate: PlaceCandidate) => void }) {
  return (
    <div className="place-candidate-list">
      <h3>Candidates</h3>
      {candidates.length === 0 ? (
        <p className="quiet">No offline candidate found. Search or enter a location manually.</p>
      ) : (
        candidates.map((candidate, index) => (
          <button
            type="button"
            key={`${candidate.source}:${candidate.id}:${index}`}
            className={candidate.label === chosenLabel ? "candidate selected" : "candidate"}
            aria-pressed={candidate.label === chosenLabel}
            onClick={() => onChoose(candidate)}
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
  );
}

function GazetteerSearch({ onHits, onError }: { onHits: (candidates: PlaceCandidate[]) => void; onError: (error: unknown) => void }) {
  const [text, setText] = useState("");
  const search = async () => {
    if (text.trim().length < 2) return;
    try {
      onHits((await api.searchGazetteer(text)).map(candidateFromHit));
    } catch (error) {
      onError(error);
    }
  };
  return (
    <div className="place-manual-search">
      <input
        value={text}
        placeholder="Search the offline gazetteer"
        aria-label="Search the offline gazetteer"
        onChange={(event) => setText(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === "Enter") void search();
        }}
      />
      <Button size="sm" variant="outline" onClick={() => void search()}>
        <Search size={13} aria-hidden="true" /> Search
      </Button>
    </div>
  );
}

type Props = {
  item: PlaceReviewItem;
  aiStatus: PlaceAiStatus | null;
  model: string;
  writes: ResolverWrites;
  onError: (error: unknown) => void;
};

// The review of one queued fact: its recorded place, the candidates and the resolution being
// edited. Keyed by the fact, so another item starts from a blank resolution with the editor closed
// and no extra candidates; a search or model answer for an item the user has left reaches a
// component that is gone, and is dropped.
export function FactReview({ item, aiStatus, model, writes, onError }: Props) {
  const [extraCandidates, setExtraCandidates] = useState<PlaceCandidate[]>([]);
  const draft = useResolutionDraft(item.factId);
  const { busy } = writes;
  const suggest = async () => {
    const answer = await writes.suggestPlaces(item);
    if (answer) setExtraCandidates(answer);
  };
  return (
    <>
      <div className="place-review-main">
        <RecordedPlace item={item} busy={busy} onSave={(text) => writes.saveRecordedPlace(item, text)} />
        <div className="place-ai-banner">
          <span>
            <Sparkles size={14} aria-hidden="true" /> {aiStatus ? aiStatus.message : "Checking AI availability…"}
          </span>
          <Button size="sm" variant="outline" disabled={busy || !aiStatus?.available || !model} onClick={() => void suggest()}>
            Find likely places with AI
          </Button>
        </div>
        <CandidateList
          candidates={[...item.candidates, ...extraCandidates]}
          chosenLabel={draft.resolution.label}
          onChoose={(candidate) => draft.show(resolutionFromCandidate(item.factId, candidate))}
        />
        <GazetteerSearch onHits={setExtraCandidates} onError={onError} />
      </div>
      <ResolutionEditor
        draft={draft}
        busy={busy}
        onDecide={(input) => void writes.decide(input)}
        onRevert={() => void writes.revert(item.factId)}
      />
    </>
  );
}
