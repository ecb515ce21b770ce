// The places map. Kept in its own module with the map library so that neither is fetched before
// the map is first shown.
import * as maplibregl from "maplibre-gl";
import "maplibre-gl/dist/maplibre-gl.css";
import workerUrl from "maplibre-gl/dist/maplibre-gl-worker.mjs?url";
import { ChevronDown, MapPin, Minus, Plus, RotateCcw, Users, X } from "lucide-react";
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { api } from "../api";
import type { MapPlace, Person, PlaceMap, Relationship } from "../api/types";
import {
  LEGEND_ROWS,
  buildMapFilter,
  countryFillColor,
  countryStateChanges,
  countryStates,
  kindsInOrder,
  mapPalette,
  peopleNoun,
  placePointFeatures,
  rankLabel,
  yearDigits,
  type CountryState,
} from "../places/mapModel";

// The worker is one of the embedded assets; the library must know its address before the first
// map. One worker, started as soon as this module loads: the map has two small sources, and in
// the web view every further worker only adds its own start to the wait for the first picture.
maplibregl.setWorkerUrl(workerUrl);
maplibregl.setWorkerCount(1);
maplibregl.prewarm();

type Props = {
  treeId: string;
  people: Person[];
  relationships: Relationship[];
  homePersonId: string | null;
  theme: "light" | "dark";
  onOpenPerson: (personId: string) => void;
  onViewPeople: (personIds: string[]) => void;
};

const WORLD_VIEW = { center: [5, 30] as [number, number], zoom: 1.05 };
// The country shapes, our own asset; the map's worker fetches and reads them itself.
const COUNTRY_SHAPES = "/maps/countries.geojson";
const SHAPES_FAILED = "Country boundaries could not be loaded.";

// The hover text, built from text nodes only: place names come from the user's records.
function hoverContent(entry: MapPlace): HTMLElement {
  const box = document.createElement("div");
  const name = document.createElement("strong");
  name.textContent = entry.name;
  const count = document.createElement("span");
  count.textContent = `${entry.peopleCount} ${peopleNoun(entry.peopleCount)} mapped`;
  box.append(name, count);
  return box;
}

function applyPalette(map: maplibregl.Map, theme: "light" | "dark") {
  const palette = mapPalette[theme];
  map.setPaintProperty("water", "background-color", palette.water);
  map.setPaintProperty("country-ground", "fill-color", countryFillColor(palette) as never);
  map.setPaintProperty("country-outline", "line-color", palette.countryOutline);
  map.setPaintProperty("place-core", "circle-color", palette.placeCore);
  map.setPaintProperty("place-core", "circle-stroke-color", palette.markerStroke);
}

// The countries' shapes and the markers, in the current palette, bottom to top.
function addLayers(map: maplibregl.Map, theme: "light" | "dark") {
  const palette = mapPalette[theme];
  map.addSource("countries", { type: "geojson", data: COUNTRY_SHAPES, promoteId: "ISO_A2" });
  map.addLayer({
    id: "country-ground",
    type: "fill",
    source: "countries",
    paint: { "fill-color": countryFillColor(palette) as never, "fill-opacity": 0.92 },
  });
  map.addLayer({
    id: "country-outline",
    type: "line",
    source: "countries",
    paint: { "line-color": palette.countryOutline, "line-width": 0.7 },
  });
  map.addSource("family-places", { type: "geojson", data: { type: "FeatureCollection", features: [] } });
  map.addLayer({
    id: "place-core",
    type: "circle",
    source: "family-places",
    paint: {
      "circle-radius": ["interpolate", ["linear"], ["get", "count"], 1, 5, 10, 12],
      "circle-color": palette.placeCore,
      "circle-stroke-color": palette.markerStroke,
      "circle-stroke-width": 2,
    },
  });
}

// The one hover popup and the pointer handlers; they read the entries through a reference that
// follows every answer. A marker under the pointer takes precedence over the country beneath it.
function attachPointer(map: maplibregl.Map, entries: { current: MapPlace[] }, select: (id: string) => void) {
  const popup = new maplibregl.Popup({ closeButton: false, closeOnClick: false, offset: 12, className: "place-hover-popup" });
  const show = (entry: MapPlace, lngLat: maplibregl.LngLat) => {
    popup.setLngLat(lngLat).setDOMContent(hoverContent(entry)).addTo(map);
    map.getCanvas().style.cursor = "pointer";
  };
  const hide = () => {
    popup.remove();
    map.getCanvas().style.cursor = "";
  };
  const markerAt = (point: maplibregl.Point) => map.queryRenderedFeatures(point, { layers: ["place-core"] })[0];
  const countryEntry = (code: unknown) =>
    entries.current.find((entry) => entry.level === "country" && entry.countryCode === String(code ?? ""));
  map.on("mousemove", "place-core", (event) => {
    const id = event.features?.[0]?.properties?.id;
    const entry = entries.current.find((candidate) => candidate.id === id);
    if (entry) show(entry, event.lngLat);
  });
  map.on("mouseleave", "place-core", hide);
  map.on("click", "place-core", (event) => {
    const id = event.features?.[0]?.properties?.id;
    if (typeof id === "string") select(id);
  });
  map.on("mousemove", "country-ground", (event) => {
    if (markerAt(event.point)) return;
    const entry = countryEntry(event.features?.[0]?.properties?.ISO_A2);
    if (entry) show(entry, event.lngLat);
    else hide();
  });
  map.on("mouseleave", "country-ground", hide);
  map.on("click", "country-ground", (event) => {
    if (markerAt(event.point)) return;
    const entry = countryEntry(event.features?.[0]?.properties?.ISO_A2);
    if (entry) select(entry.id);
  });
}

export function FamilyPlacesMap({ treeId, people, relationships, homePersonId, theme, onOpenPerson, onViewPeople }: Props) {
  const allEventKinds = useMemo(() => [...kindsInOrder(people)].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0)), [people]);
  const [placeMap, setPlaceMap] = useState<PlaceMap | null>(null);
  const [selectedPlaceId, setSelectedPlaceId] = useState<string | null>(null);
  const [mapReady, setMapReady] = useState(false);
  const [mapError, setMapError] = useState("");
  const [loading, setLoading] = useState(true);
  const [dataError, setDataError] = useState("");
  const [resultsTab, setResultsTab] = useState<"ranked" | "review">("ranked");
  const [selectedEventKinds, setSelectedEventKinds] = useState<string[]>(() => kindsInOrder(people));
  const [locationQuery, setLocationQuery] = useState("");
  const [yearFrom, setYearFrom] = useState("");
  const [yearTo, setYearTo] = useState("");
  const [ancestorsOnly, setAncestorsOnly] = useState(false);
  const [pendingFlyTarget, setPendingFlyTarget] = useState<string | null>(null);

  const containerRef = useRef<HTMLDivElement>(null);
  const mapRef = useRef<maplibregl.Map | null>(null);
  // True once the sources and layers are on the map: from then on data is drawn as it comes.
  const layersRef = useRef(false);
  const shownStatesRef = useRef<Map<string, CountryState>>(new Map());
  const generationRef = useRef(0);
  const themeRef = useRef(theme);
  themeRef.current = theme;

  const mapEntries = useMemo(() => (placeMap ? [...placeMap.places, ...placeMap.countries] : []), [placeMap]);
  const entriesRef = useRef<MapPlace[]>(mapEntries);
  entriesRef.current = mapEntries;
  const peopleById = useMemo(() => new Map(people.map((person) => [person.id, person])), [people]);

  const filtersActive =
    selectedEventKinds.length < allEventKinds.length || locationQuery !== "" || yearFrom !== "" || yearTo !== "" || ancestorsOnly;
  const mapFilter = useMemo(
    () => buildMapFilter({ selectedEventKinds, locationQuery, yearFrom, yearTo, ancestorsOnly }, homePersonId, relationships),
    [selectedEventKinds, locationQuery, yearFrom, yearTo, ancestorsOnly, homePersonId, relationships],
  );
  const filterKey = JSON.stringify(mapFilter);

  useEffect(() => {
    const generation = ++generationRef.current;
    setLoading(true);
    setDataError("");
    api
      .getPlaceMap(treeId, mapFilter)
      .then(
        (answer) => {
          if (generation === generationRef.current) setPlaceMap(answer);
        },
        (error) => {
          if (generation === generationRef.current) {
            setDataError(error instanceof Error ? error.message : "Family places could not be loaded.");
          }
        },
      )
      .finally(() => {
        if (generation === generationRef.current) setLoading(false);
      });
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [treeId, filterKey]);

  // Keep the selection on the same id while it exists; otherwise the top place, then the first country.
  useEffect(() => {
    setSelectedPlaceId((current) => {
      if (current && mapEntries.some((entry) => entry.id === current)) return current;
      return placeMap?.places[0]?.id ?? placeMap?.countries[0]?.id ?? null;
    });
  }, [mapEntries, placeMap]);

  const selectedEntry = selectedPlaceId ? mapEntries.find((entry) => entry.id === selectedPlaceId) ?? null : null;

  // Draws the current answer and selection: the markers' points, and each country's count and
  // selection as the state of its shape.
  const placeMapRef = useRef(placeMap);
  placeMapRef.current = placeMap;
  const selectedRef = useRef(selectedPlaceId);
  selectedRef.current = selectedPlaceId;
  const drawData = useCallback((map: maplibregl.Map) => {
    const answer = placeMapRef.current;
    (map.getSource("family-places") as maplibregl.GeoJSONSource | undefined)?.setData(placePointFeatures(answer?.places ?? []) as never);
    const states = countryStates(answer?.countries ?? [], selectedRef.current);
    for (const [code, state] of countryStateChanges(shownStatesRef.current, states)) {
      map.setFeatureState({ source: "countries", id: code }, state);
    }
    shownStatesRef.current = states;
  }, []);

  // Create the map once per component life. The shapes, the layers and whatever data has come are
  // put on the map before its canvas shows: the map is revealed (ready) with its first picture of
  // the countries, never as bare water with markers on it.
  useEffect(() => {
    const container = containerRef.current;
    if (!container) return;
    let map: maplibregl.Map;
    try {
      map = new maplibregl.Map({
        container,
        center: WORLD_VIEW.center,
        zoom: WORLD_VIEW.zoom,
        minZoom: 0.7,
        maxZoom: 12,
        attributionControl: false,
        style: {
          version: 8,
          sources: {},
          layers: [{ id: "water", type: "background", paint: { "background-color": mapPalette[themeRef.current].water } }],
        },
      });
    } catch (error) {
      setMapError(error instanceof Error ? error.message : String(error));
      return;
    }
    mapRef.current = map;
    let alive = true;
    map.on("error", (event) => {
      const shapesFailed = (event as { sourceId?: string }).sourceId === "countries";
      setMapError(shapesFailed ? SHAPES_FAILED : event.error?.message || "MapLibre failed to initialize.");
      setMapReady(false);
      alive = false;
    });
    map.on("load", () => {
      if (!alive || mapRef.current !== map) return;
      addLayers(map, themeRef.current);
      attachPointer(map, entriesRef, setSelectedPlaceId);
      layersRef.current = true;
      drawData(map);
      // Ready once the shapes have been drawn: the first time the map has nothing left to load.
      map.once("idle", () => {
        if (alive && mapRef.current === map) setMapReady(true);
      });
    });
    const observer = new ResizeObserver(() => map.resize());
    observer.observe(container);
    return () => {
      alive = false;
      layersRef.current = false;
      shownStatesRef.current = new Map();
      observer.disconnect();
      mapRef.current = null;
      map.remove();
    };
  }, [drawData]);

  // A new answer or selection is drawn at once once the layers are in place; what came before
  // that is drawn when they are added.
  useEffect(() => {
    const map = mapRef.current;
    if (!map || !layersRef.current || mapError) return;
    drawData(map);
  }, [placeMap, selectedPlaceId, mapError, drawData]);

  useEffect(() => {
    const map = mapRef.current;
    if (map && mapReady) applyPalette(map, theme);
  }, [theme, mapReady]);

  const flyToPlace = useCallback((entry: MapPlace) => {
    const map = mapRef.current;
    if (!map) return;
    map.stop();
    map.flyTo({ center: [entry.longitude, entry.latitude], zoom: entry.level === "country" ? 2.6 : 6, duration: 320, essential: true });
  }, []);

  useEffect(() => {
    const map = mapRef.current;
    if (!pendingFlyTarget || !map || !mapReady) return;
    const entry = mapEntries.find((candidate) => candidate.id === pendingFlyTarget);
    setPendingFlyTarget(null);
    if (entry) flyToPlace(entry);
  }, [pendingFlyTarget, mapReady, mapEntries, flyToPlace]);

  const ease = (zoom: number, center?: [number, number], duration = 220) =>
    mapRef.current?.easeTo({ zoom, ...(center ? { center } : {}), duration, essential: true });

  const clearFilters = () => {
    setSelectedEventKinds(allEventKinds);
    setLocationQuery("");
    setYearFrom("");
    setYearTo("");
    setAncestorsOnly(false);
  };

  const places = placeMap?.places ?? [];
  const unresolved = placeMap?.unresolved ?? [];
  const palette = mapPalette[theme];
  const knownPeople = selectedEntry ? selectedEntry.personIds.map((id) => peopleById.get(id)).filter((person): person is Person => !!person) : [];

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
        <div className={mapReady ? "places-map-wrap map-ready" : "places-map-wrap"}>
          <img className="places-map-fallback" src="/maps/world.svg" alt="World map showing country boundaries" />
          <div className="places-map" ref={containerRef} />
          <div className="map-zoom-controls" role="group" aria-label="Map controls">
            <button type="button" aria-label="Zoom in" title="Zoom in" disabled={!mapReady} onClick={() => ease((mapRef.current?.getZoom() ?? 1) + 1)}>
              <Plus size={16} aria-hidden="true" />
            </button>
            <button type="button" aria-label="Zoom out" title="Zoom out" disabled={!mapReady} onClick={() => ease((mapRef.current?.getZoom() ?? 1) - 1)}>
              <Minus size={16} aria-hidden="true" />
            </button>
            <button
              type="button"
              aria-label="Reset world map"
              title="Reset world map"
              disabled={!mapReady}
              onClick={() => ease(WORLD_VIEW.zoom, WORLD_VIEW.center, 320)}
            >
              <RotateCcw size={15} aria-hidden="true" />
            </button>
          </div>
          {loading && <p className="map-loading">Updating family places…</p>}
          {mapError && <p className="map-error">Interactive map unavailable: {mapError}</p>}
          {selectedEntry && (
            <aside className="map-place-preview" aria-label={`Selected place: ${selectedEntry.name}`}>
              <button type="button" className="map-preview-close" aria-label="Clear selected place" onClick={() => setSelectedPlaceId(null)}>
                <X size={14} aria-hidden="true" />
              </button>
              <span className="eyebrow">SELECTED PLACE</span>
              <h2>{selectedEntry.name}</h2>
              <p>
                <Users size={13} aria-hidden="true" /> {selectedEntry.peopleCount} distinct {peopleNoun(selectedEntry.peopleCount)}
              </p>
              <div className="map-preview-people">
                {knownPeople.slice(0, 4).map((person) => (
                  <button type="button" key={person.id} onClick={() => onOpenPerson(person.id)}>
                    {person.name}
                  </button>
                ))}
                {knownPeople.length > 4 && <span>+{knownPeople.length - 4} more</span>}
              </div>
              {selectedEntry.peopleCount > 0 && (
                <button type="button" className="place-more" onClick={() => onViewPeople(selectedEntry.personIds)}>
                  View all {selectedEntry.peopleCount} people
                </button>
              )}
            </aside>
          )}
          <div className="map-legend">
            <strong>People</strong>
            {LEGEND_ROWS.map((row, index) => (
              <span key={row}>
                <i style={{ background: palette.countrySteps[index] }} aria-hidden="true" />
                {row}
              </span>
            ))}
          </div>
        </div>
        <div className="places-detail">
          <div className="map-filters">
            <div className="filter-heading">
              <span className="eyebrow">MAP VIEW</span>
              {filtersActive && (
                <button type="button" onClick={clearFilters}>
                  Clear filters
                </button>
              )}
            </div>
            <label>
              Location
              <input value={locationQuery} placeholder="City, county, region, or country" onChange={(event) => setLocationQuery(event.target.value)} />
            </label>
            <div>
              <span className="filter-label">Date range</span>
              <div className="year-range">
                <label>
                  From
                  <input inputMode="numeric" value={yearFrom} onChange={(event) => setYearFrom(yearDigits(event.target.value))} />
                </label>
                <label>
                  To
                  <input inputMode="numeric" value={yearTo} onChange={(event) => setYearTo(yearDigits(event.target.value))} />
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
                    <input
                      type="checkbox"
                      checked={selectedEventKinds.includes(kind)}
                      onChange={(event) =>
                        setSelectedEventKinds((current) =>
                          event.target.checked ? [...current, kind] : current.filter((candidate) => candidate !== kind),
                        )
                      }
                    />
                    {kind}
                  </label>
                ))}
              </div>
            </details>
            <label className="ancestor-filter">
              <input type="checkbox" checked={ancestorsOnly} disabled={!homePersonId} onChange={(event) => setAncestorsOnly(event.target.checked)} />
              Direct-line ancestors {!homePersonId && <small>Choose a Home person first</small>}
            </label>
          </div>
          <div className="places-results">
            <div className="places-results-head">
              <div className="results-tabs" role="tablist" aria-label="Place results">
                <button
                  type="button"
                  role="tab"
                  aria-selected={resultsTab === "ranked"}
                  className={resultsTab === "ranked" ? "selected" : undefined}
                  onClick={() => setResultsTab("ranked")}
                >
                  Most represented <span>{places.length}</span>
                </button>
                <button
                  type="button"
                  role="tab"
                  aria-selected={resultsTab === "review"}
                  className={resultsTab === "review" ? "selected" : undefined}
                  onClick={() => setResultsTab("review")}
                >
                  Needs review <span>{unresolved.length}</span>
                </button>
              </div>
            </div>
            <div className="places-results-list" role="tabpanel">
              {dataError ? (
                <p className="places-result-message">{dataError}</p>
              ) : resultsTab === "ranked" ? (
                places.length === 0 ? (
                  <p className="places-result-message">No mapped place matches these filters.</p>
                ) : (
                  places.map((place, index) => (
                    <button
                      type="button"
                      key={place.id}
                      className={place.id === selectedPlaceId ? "place-result selected" : "place-result"}
                      onClick={() => {
                        setSelectedPlaceId(place.id);
                        setPendingFlyTarget(place.id);
                      }}
                    >
                      <span className="place-rank">{rankLabel(index)}</span>
                      <span>
                        <strong>{place.name}</strong>
                        <small>
                          {place.peopleCount} people · {place.eventKinds.join(", ")}
                        </small>
                      </span>
                    </button>
                  ))
                )
              ) : unresolved.length === 0 ? (
                <p className="places-result-message">Every recorded place has a map match.</p>
              ) : (
                unresolved.map((entry, index) => (
                  <div className="unmapped-row" key={`${entry.place}:${index}`}>
                    <MapPin size={14} aria-hidden="true" />
                    <span>
                      <strong>{entry.place}</strong>
                      <small>
                        {entry.peopleCount} {peopleNoun(entry.peopleCount)} · needs a reliable match
                      </small>
                    </span>
                  </div>
                ))
              )}
            </div>
          </div>
        </div>
      </div>
    </section>
  );
}
