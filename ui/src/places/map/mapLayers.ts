// The map's layers and pointer: what the map hook puts on a new map, and the palette it repaints.
import * as maplibregl from "maplibre-gl";
import type { MapPlace } from "../../api/types";
import { countryFillColor, mapPalette, peopleNoun, type MapTheme } from "../mapModel";

// The country shapes, our own asset; the map's worker fetches and reads them itself.
const COUNTRY_SHAPES = "/maps/countries.geojson";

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

// The countries are shaded in both palettes at once, one ground layer each, and a theme switch
// only shows the other one: a new shading expression would send every shape to the map's worker
// again, and until each tile came back it kept the old palette beside the new.
const GROUND_OPACITY = 0.92;
const THEMES: MapTheme[] = ["light", "dark"];
const groundLayer = (theme: MapTheme) => `country-ground-${theme}`;
// Both grounds hold the same shapes, so the pointer asks one of them whichever shows.
const POINTER_GROUND = groundLayer("light");

export function applyPalette(map: maplibregl.Map, theme: MapTheme) {
  const palette = mapPalette[theme];
  map.setPaintProperty("water", "background-color", palette.water);
  for (const each of THEMES) map.setPaintProperty(groundLayer(each), "fill-opacity", each === theme ? GROUND_OPACITY : 0);
  map.setPaintProperty("country-outline", "line-color", palette.countryOutline);
  map.setPaintProperty("place-core", "circle-color", palette.placeCore);
  map.setPaintProperty("place-core", "circle-stroke-color", palette.markerStroke);
}

// The countries' shapes and the markers, in the current palette, bottom to top.
export function addLayers(map: maplibregl.Map, theme: MapTheme) {
  const palette = mapPalette[theme];
  map.addSource("countries", { type: "geojson", data: COUNTRY_SHAPES, promoteId: "ISO_A2" });
  for (const each of THEMES) {
    map.addLayer({
      id: groundLayer(each),
      type: "fill",
      source: "countries",
      paint: {
        "fill-color": countryFillColor(mapPalette[each]) as never,
        "fill-opacity": each === theme ? GROUND_OPACITY : 0,
      },
    });
  }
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

// The one hover popup and the pointer handlers; they read the entries of the latest answer when
// they run. A marker under the pointer takes precedence over the country beneath it.
export function attachPointer(map: maplibregl.Map, entries: () => MapPlace[], select: (id: string) => void) {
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
    entries().find((entry) => entry.level === "country" && entry.countryCode === String(code ?? ""));
  map.on("mousemove", "place-core", (event) => {
    const id = event.features?.[0]?.properties?.id;
    const entry = entries().find((candidate) => candidate.id === id);
    if (entry) show(entry, event.lngLat);
  });
  map.on("mouseleave", "place-core", hide);
  map.on("click", "place-core", (event) => {
    const id = event.features?.[0]?.properties?.id;
    if (typeof id === "string") select(id);
  });
  map.on("mousemove", POINTER_GROUND, (event) => {
    if (markerAt(event.point)) return;
    const entry = countryEntry(event.features?.[0]?.properties?.ISO_A2);
    if (entry) show(entry, event.lngLat);
    else hide();
  });
  map.on("mouseleave", POINTER_GROUND, hide);
  map.on("click", POINTER_GROUND, (event) => {
    if (markerAt(event.point)) return;
    const entry = countryEntry(event.features?.[0]?.properties?.ISO_A2);
    if (entry) select(entry.id);
  });
}
