import { MapPin } from "lucide-react";
import { useState } from "react";
import type { MapPlace, UnresolvedMapPlace } from "../../api/types";
import { peopleNoun, rankLabel } from "../mapModel";

type Tab = "ranked" | "review";

type Props = {
  places: MapPlace[];
  unresolved: UnresolvedMapPlace[];
  dataError: string;
  selectedPlaceId: string | null;
  onChoose: (placeId: string) => void;
};

function ResultsTab({ tab, shown, count, label, onShow }: { tab: Tab; shown: Tab; count: number; label: string; onShow: (tab: Tab) => void }) {
  return (
    <button type="button" role="tab" aria-selected={shown === tab} className={shown === tab ? "selected" : undefined} onClick={() => onShow(tab)}>
      {label} <span>{count}</span>
    </button>
  );
}

function RankedPlaces({ places, selectedPlaceId, onChoose }: Pick<Props, "places" | "selectedPlaceId" | "onChoose">) {
  if (places.length === 0) return <p className="places-result-message">No mapped place matches these filters.</p>;
  return places.map((place, index) => (
    <button
      type="button"
      key={place.id}
      className={place.id === selectedPlaceId ? "place-result selected" : "place-result"}
      onClick={() => onChoose(place.id)}
    >
      <span className="place-rank">{rankLabel(index)}</span>
      <span>
        <strong>{place.name}</strong>
        <small>
          {place.peopleCount} people · {place.eventKinds.join(", ")}
        </small>
      </span>
    </button>
  ));
}

function UnmappedPlaces({ unresolved }: Pick<Props, "unresolved">) {
  if (unresolved.length === 0) return <p className="places-result-message">Every recorded place has a map match.</p>;
  return unresolved.map((entry, index) => (
    <div className="unmapped-row" key={`${entry.place}:${index}`}>
      <MapPin size={14} aria-hidden="true" />
      <span>
        <strong>{entry.place}</strong>
        <small>
          {entry.peopleCount} {peopleNoun(entry.peopleCount)} · needs a reliable match
        </small>
      </span>
    </div>
  ));
}

// The ranked places and the places that need review, in two tabs.
export function PlaceResults(props: Props) {
  const [shown, setShown] = useState<Tab>("ranked");
  return (
    <div className="places-results">
      <div className="places-results-head">
        <div className="results-tabs" role="tablist" aria-label="Place results">
          <ResultsTab tab="ranked" shown={shown} count={props.places.length} label="Most represented" onShow={setShown} />
          <ResultsTab tab="review" shown={shown} count={props.unresolved.length} label="Needs review" onShow={setShown} />
        </div>
      </div>
      <div className="places-results-list" role="tabpanel">
        {props.dataError ? (
          <p className="places-result-message">{props.dataError}</p>
        ) : shown === "ranked" ? (
          <RankedPlaces {...props} />
        ) : (
          <UnmappedPlaces unresolved={props.unresolved} />
        )}
      </div>
    </div>
  );
}
