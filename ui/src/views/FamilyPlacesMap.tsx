// The places map. Kept in its own module with the map library (through its map hook) so that
// neither is fetched before the map is first shown.
import { useMemo } from "react";
import type { Person, Relationship } from "../api/types";
import { MapFilters, useMapFilters } from "../places/map/MapFilters";
import { MapLegend, MapZoomControls, SelectedPlaceCard } from "../places/map/MapOverlays";
import { PlaceResults } from "../places/map/PlaceResults";
import { useFamilyMap } from "../places/map/useFamilyMap";
import { usePlaceMapData } from "../places/map/usePlaceMapData";

type Props = {
  treeId: string;
  people: Person[];
  relationships: Relationship[];
  homePersonId: string | null;
  theme: "light" | "dark";
  onOpenPerson: (personId: string) => void;
  onViewPeople: (personIds: string[]) => void;
};

export function FamilyPlacesMap({ treeId, people, relationships, homePersonId, theme, onOpenPerson, onViewPeople }: Props) {
  const filters = useMapFilters(people, homePersonId, relationships);
  const data = usePlaceMapData(treeId, filters.mapFilter);
  const { placeMap, selectedEntry, setSelectedPlaceId } = data;
  const map = useFamilyMap({ theme, placeMap, entries: data.entries, selectedPlaceId: data.selectedPlaceId, onSelect: setSelectedPlaceId });
  const peopleById = useMemo(() => new Map(people.map((person) => [person.id, person])), [people]);
  const unresolved = placeMap?.unresolved ?? [];

  return (
    <section className="places-workspace">
      <div className="places-summary" aria-live="polite">
        <span>
          <strong>{placeMap?.mappedPeopleCount ?? 0}</strong>people mapped
        </span>
        <span>
          <strong>{unresolved.length}</strong>places need review
        </span>
        <span>Distinct people per area</span>
      </div>
      <div className="places-layout">
        <div className={map.mapReady ? "places-map-wrap map-ready" : "places-map-wrap"}>
          <img className="places-map-fallback" src="/maps/world.svg" alt="World map showing country boundaries" />
          <div className="places-map" ref={map.containerRef} />
          <MapZoomControls ready={map.mapReady} onZoom={map.zoomBy} onReset={map.showWorld} />
          {data.loading && <p className="map-loading">Updating family places…</p>}
          {map.mapError && <p className="map-error">Interactive map unavailable: {map.mapError}</p>}
          {selectedEntry && (
            <SelectedPlaceCard
              entry={selectedEntry}
              peopleById={peopleById}
              onClear={() => setSelectedPlaceId(null)}
              onOpenPerson={onOpenPerson}
              onViewPeople={onViewPeople}
            />
          )}
          <MapLegend theme={theme} />
        </div>
        <div className="places-detail">
          <MapFilters filters={filters} homePersonId={homePersonId} />
          <PlaceResults
            places={placeMap?.places ?? []}
            unresolved={unresolved}
            dataError={data.dataError}
            selectedPlaceId={data.selectedPlaceId}
            onChoose={(placeId) => {
              setSelectedPlaceId(placeId);
              map.flyTo(placeId);
            }}
          />
        </div>
      </div>
    </section>
  );
}
