// The map library's side of the places map: one map per component life, its layers, pointer and
// palette, and the camera. Only the lazily loaded map module imports this file, so the library
// is fetched with it.
import * as maplibregl from "maplibre-gl";
import "maplibre-gl/dist/maplibre-gl.css";
import workerUrl from "maplibre-gl/dist/maplibre-gl-worker.mjs?url";
import { useEffect, useEffectEvent, useRef, useState } from "react";
import type { MapPlace, PlaceMap } from "../../api/types";
import { countryStateChanges, countryStates, mapPalette, placePointFeatures, type CountryState, type MapTheme } from "../mapModel";
import { addLayers, applyPalette, attachPointer } from "./mapLayers";

// The worker is one of the embedded assets; the library must know its address before the first
// map. One worker, started as soon as this module loads: the map has two small sources, and in
// the web view every further worker only adds its own start to the wait for the first picture.
maplibregl.setWorkerUrl(workerUrl);
maplibregl.setWorkerCount(1);
maplibregl.prewarm();

const WORLD_VIEW = { center: [5, 30] as [number, number], zoom: 1.05 };
const SHAPES_FAILED = "Country boundaries could not be loaded.";

type Options = {
  theme: MapTheme;
  placeMap: PlaceMap | null;
  // The places and the countries of the answer, which the pointer and the camera look up.
  entries: MapPlace[];
  selectedPlaceId: string | null;
  onSelect: (id: string) => void;
};

export function useFamilyMap({ theme, placeMap, entries, selectedPlaceId, onSelect }: Options) {
  const [mapReady, setMapReady] = useState(false);
  const [mapError, setMapError] = useState("");
  const [pendingFlyTarget, setPendingFlyTarget] = useState<string | null>(null);
  const containerRef = useRef<HTMLDivElement>(null);
  const mapRef = useRef<maplibregl.Map | null>(null);
  // True once the sources and layers are on the map: from then on data is drawn as it comes.
  const layersRef = useRef(false);
  const shownStatesRef = useRef<Map<string, CountryState>>(new Map());
  // What the map's own handlers read when they run: the props of the last render.
  const themeNow = useEffectEvent(() => theme);
  const entriesNow = useEffectEvent(() => entries);
  const select = useEffectEvent((id: string) => onSelect(id));

  // Draws the current answer and selection: the markers' points, and each country's count and
  // selection as the state of its shape.
  const drawData = useEffectEvent((map: maplibregl.Map) => {
    (map.getSource("family-places") as maplibregl.GeoJSONSource | undefined)?.setData(placePointFeatures(placeMap?.places ?? []) as never);
    const states = countryStates(placeMap?.countries ?? [], selectedPlaceId);
    for (const [code, state] of countryStateChanges(shownStatesRef.current, states)) {
      map.setFeatureState({ source: "countries", id: code }, state);
    }
    shownStatesRef.current = states;
  });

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
          // A theme switch repaints the map on its next frame: eased colours would show a mix of
          // both palettes for a moment.
          transition: { duration: 0, delay: 0 },
          sources: {},
          layers: [{ id: "water", type: "background", paint: { "background-color": mapPalette[themeNow()].water } }],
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
      addLayers(map, themeNow());
      attachPointer(map, () => entriesNow(), (id) => select(id));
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
  }, []);

  // A new answer or selection is drawn at once once the layers are in place; what came before
  // that is drawn when they are added.
  useEffect(() => {
    const map = mapRef.current;
    if (!map || !layersRef.current || mapError) return;
    drawData(map);
  }, [placeMap, selectedPlaceId, mapError]);

  useEffect(() => {
    const map = mapRef.current;
    if (map && mapReady) applyPalette(map, theme);
  }, [theme, mapReady]);

  // A place chosen in the results is flown to, once the map is ready.
  useEffect(() => {
    const map = mapRef.current;
    if (!pendingFlyTarget || !map || !mapReady) return;
    const entry = entries.find((candidate) => candidate.id === pendingFlyTarget);
    setPendingFlyTarget(null);
    if (!entry) return;
    map.stop();
    map.flyTo({ center: [entry.longitude, entry.latitude], zoom: entry.level === "country" ? 2.6 : 6, duration: 320, essential: true });
  }, [pendingFlyTarget, mapReady, entries]);

  const ease = (zoom: number, center?: [number, number], duration = 220) =>
    mapRef.current?.easeTo({ zoom, ...(center ? { center } : {}), duration, essential: true });

  return {
    containerRef,
    mapReady,
    mapError,
    flyTo: setPendingFlyTarget,
    zoomBy: (step: number) => ease((mapRef.current?.getZoom() ?? 1) + step),
    showWorld: () => ease(WORLD_VIEW.zoom, WORLD_VIEW.center, 320),
  };
}
