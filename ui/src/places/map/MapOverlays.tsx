// What lies over the map: the zoom buttons, the selected place's card and the legend.
import { Minus, Plus, RotateCcw, Users, X } from "lucide-react";
import type { MapPlace, Person } from "../../api/types";
import { legendRows, mapPalette, peopleNoun, type MapTheme } from "../mapModel";

// People shown by name on the card; the rest are counted.
const NAMED_PEOPLE = 4;

export function MapZoomControls({ ready, onZoom, onReset }: { ready: boolean; onZoom: (step: number) => void; onReset: () => void }) {
  return (
    <div className="map-zoom-controls" role="group" aria-label="Map controls">
      <button type="button" aria-label="Zoom in" title="Zoom in" disabled={!ready} onClick={() => onZoom(1)}>
        <Plus size={16} aria-hidden="true" />
      </button>
      <button type="button" aria-label="Zoom out" title="Zoom out" disabled={!ready} onClick={() => onZoom(-1)}>
        <Minus size={16} aria-hidden="true" />
      </button>
      <button type="button" aria-label="Reset world map" title="Reset world map" disabled={!ready} onClick={onReset}>
        <RotateCcw size={15} aria-hidden="true" />
      </button>
    </div>
  );
}

type CardProps = {
  entry: MapPlace;
  peopleById: Map<string, Person>;
  onClear: () => void;
  onOpenPerson: (personId: string) => void;
  onViewPeople: (personIds: string[]) => void;
};

export function SelectedPlaceCard({ entry, peopleById, onClear, onOpenPerson, onViewPeople }: CardProps) {
  const knownPeople = entry.personIds.map((id) => peopleById.get(id)).filter((person): person is Person => !!person);
  return (
    <aside className="map-place-preview" aria-label={`Selected place: ${entry.name}`}>
      <button type="button" className="map-preview-close" aria-label="Clear selected place" onClick={onClear}>
        <X size={14} aria-hidden="true" />
      </button>
      <span className="eyebrow">SELECTED PLACE</span>
      <h2>{entry.name}</h2>
      <p>
        <Users size={13} aria-hidden="true" /> {entry.peopleCount} distinct {peopleNoun(entry.peopleCount)}
      </p>
      <div className="map-preview-people">
        {knownPeople.slice(0, NAMED_PEOPLE).map((person) => (
          <button type="button" key={person.id} onClick={() => onOpenPerson(person.id)}>
            {person.name}
          </button>
        ))}
        {knownPeople.length > NAMED_PEOPLE && <span>+{knownPeople.length - NAMED_PEOPLE} more</span>}
      </div>
      {entry.peopleCount > 0 && (
        <button type="button" className="place-more" onClick={() => onViewPeople(entry.personIds)}>
          View all {entry.peopleCount} people
        </button>
      )}
    </aside>
  );
}

export function MapLegend({ theme }: { theme: MapTheme }) {
  return (
    <div className="map-legend">
      <strong>People</strong>
      {legendRows(mapPalette[theme]).map(({ range, color }) => (
        <span key={range}>
          <i style={{ background: color }} aria-hidden="true" />
          {range}
        </span>
      ))}
    </div>
  );
}
