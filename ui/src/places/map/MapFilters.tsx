import { ChevronDown } from "lucide-react";
import { useMemo, useState } from "react";
import type { Person, Relationship } from "../../api/types";
import { buildMapFilter, kindsInOrder, yearDigits, type MapControls } from "../mapModel";

const byText = (a: string, b: string) => (a < b ? -1 : a > b ? 1 : 0);

// The map's filter controls and the request filter they make. All event kinds are chosen at first.
export function useMapFilters(people: Person[], homePersonId: string | null, relationships: Relationship[]) {
  const allEventKinds = useMemo(() => [...kindsInOrder(people)].sort(byText), [people]);
  const [controls, setControls] = useState<MapControls>(() => ({
    selectedEventKinds: kindsInOrder(people),
    locationQuery: "",
    yearFrom: "",
    yearTo: "",
    ancestorsOnly: false,
  }));
  const { selectedEventKinds, locationQuery, yearFrom, yearTo, ancestorsOnly } = controls;
  const mapFilter = useMemo(() => buildMapFilter(controls, homePersonId, relationships), [controls, homePersonId, relationships]);
  return {
    controls,
    allEventKinds,
    mapFilter,
    active: selectedEventKinds.length < allEventKinds.length || locationQuery !== "" || yearFrom !== "" || yearTo !== "" || ancestorsOnly,
    change: (patch: Partial<MapControls>) => setControls((current) => ({ ...current, ...patch })),
    toggleKind: (kind: string, chosen: boolean) =>
      setControls((current) => ({
        ...current,
        selectedEventKinds: chosen ? [...current.selectedEventKinds, kind] : current.selectedEventKinds.filter((entry) => entry !== kind),
      })),
    clear: () => setControls({ selectedEventKinds: allEventKinds, locationQuery: "", yearFrom: "", yearTo: "", ancestorsOnly: false }),
  };
}

type MapFilterState = ReturnType<typeof useMapFilters>;

export function MapFilters({ filters, homePersonId }: { filters: MapFilterState; homePersonId: string | null }) {
  const { controls, allEventKinds, change } = filters;
  const { selectedEventKinds } = controls;
  return (
    <div className="map-filters">
      <div className="filter-heading">
        <span className="eyebrow">MAP VIEW</span>
        {filters.active && (
          <button type="button" onClick={filters.clear}>
            Clear filters
          </button>
        )}
      </div>
      <label>
        Location
        <input value={controls.locationQuery} placeholder="City, county, region, or country" onChange={(event) => change({ locationQuery: event.target.value })} />
      </label>
      <div>
        <span className="filter-label">Date range</span>
        <div className="year-range">
          <label>
            From
            <input inputMode="numeric" value={controls.yearFrom} onChange={(event) => change({ yearFrom: yearDigits(event.target.value) })} />
          </label>
          <label>
            To
            <input inputMode="numeric" value={controls.yearTo} onChange={(event) => change({ yearTo: yearDigits(event.target.value) })} />
          </label>
        </div>
      </div>
      <details className="event-picker">
        <summary>
          Event types <span>{selectedEventKinds.length === allEventKinds.length ? "All events" : `${selectedEventKinds.length} selected`}</span>
          <ChevronDown size={14} aria-hidden="true" />
        </summary>
        <div>
          {allEventKinds.map((kind) => (
            <label key={kind}>
              <input type="checkbox" checked={selectedEventKinds.includes(kind)} onChange={(event) => filters.toggleKind(kind, event.target.checked)} />
              {kind}
            </label>
          ))}
        </div>
      </details>
      <label className="ancestor-filter">
        <input type="checkbox" checked={controls.ancestorsOnly} disabled={!homePersonId} onChange={(event) => change({ ancestorsOnly: event.target.checked })} />
        Direct-line ancestors {!homePersonId && <small>Choose a Home person first</small>}
      </label>
    </div>
  );
}
