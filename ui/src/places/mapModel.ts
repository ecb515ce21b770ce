// Pure pieces of the places map: palettes, the country shading, the joined shapes, the marker
// points, the ancestors filter and the request filter.
import type { MapPlace, PlaceMapFilter, Relationship } from "../api/types";

export type MapPalette = {
  water: string;
  countryEmpty: string;
  countrySteps: readonly string[];
  countrySelected: string;
  countryOutline: string;
  placeCore: string;
  markerStroke: string;
};

export type MapTheme = "light" | "dark";

export const mapPalette: Record<MapTheme, MapPalette> = {
  light: {
    water: "#dce9ed",
    countryEmpty: "#e9eee6",
    countrySteps: ["#d2e5d7", "#acd1b7", "#78ac83", "#4f874e", "#356c3d", "#245638", "#183c2c"],
    countrySelected: "#b78248",
    countryOutline: "#aab9a6",
    placeCore: "#315844",
    markerStroke: "#fff9ea",
  },
  dark: {
    water: "#1f2328",
    countryEmpty: "#292e33",
    countrySteps: ["#344138", "#40513f", "#4d634a", "#5c7756", "#6f8c65", "#83a077", "#9ab48b"],
    countrySelected: "#d1a867",
    countryOutline: "#596167",
    placeCore: "#b8c9ad",
    markerStroke: "#1f2328",
  },
};

// Lower bounds of steps 1 to 7 of the country shading.
const STEP_FLOORS = [1, 2, 6, 10, 30, 80, 200];

export type LegendRow = { range: string; color: string };

// The legend: each step that has an upper bound, as its range of counts ("6–9") in its colour.
export function legendRows(palette: MapPalette): LegendRow[] {
  return STEP_FLOORS.slice(0, -1).map((floor, index) => {
    const top = STEP_FLOORS[index + 1] - 1;
    return { range: floor === top ? String(floor) : `${floor}–${top}`, color: palette.countrySteps[index] };
  });
}

// The shading of the countries' ground layers: the selected country in its own colour, else the
// colour of the step its people count falls in (no people: the empty colour). A shape's count and
// selection are its feature state (keyed by its ISO_A2 code), so that a new answer or selection
// recolours the shapes in place rather than sending all of them to the map's worker again.
export function countryFillColor(palette: MapPalette): unknown {
  const count = ["coalesce", ["feature-state", "count"], 0];
  const steps: unknown[] = ["step", count, palette.countryEmpty];
  STEP_FLOORS.forEach((floor, index) => steps.push(floor, palette.countrySteps[index]));
  return ["case", ["boolean", ["feature-state", "selected"], false], palette.countrySelected, steps];
}

export type CountryState = { count: number; selected: boolean };

// The count and selection of every country code that has an entry: the first entry of a code
// gives its people count; a country is selected when its entry is the selected one.
export function countryStates(countries: MapPlace[], selectedId: string | null): Map<string, CountryState> {
  const states = new Map<string, CountryState>();
  for (const entry of countries) {
    if (states.has(entry.countryCode)) continue;
    states.set(entry.countryCode, { count: entry.peopleCount, selected: entry.id === selectedId });
  }
  return states;
}

const NO_STATE: CountryState = { count: 0, selected: false };

// What to set so that the shapes show `next` where they showed `previous`: every changed code,
// and codes no longer present back to no people and not selected.
export function countryStateChanges(previous: Map<string, CountryState>, next: Map<string, CountryState>): [string, CountryState][] {
  const changes: [string, CountryState][] = [];
  for (const [code, state] of next) {
    const old = previous.get(code);
    if (!old || old.count !== state.count || old.selected !== state.selected) changes.push([code, state]);
  }
  for (const code of previous.keys()) if (!next.has(code)) changes.push([code, NO_STATE]);
  return changes;
}

export function placePointFeatures(places: MapPlace[]) {
  return {
    type: "FeatureCollection" as const,
    features: places.map((place) => ({
      type: "Feature" as const,
      properties: { id: place.id, count: place.peopleCount },
      geometry: { type: "Point" as const, coordinates: [place.longitude, place.latitude] },
    })),
  };
}

// Breadth-first walk up every kind of parent link; the order is the order of discovery.
export function directLineAncestors(homeId: string, relationships: Relationship[]): string[] {
  const parentsOf = new Map<string, string[]>();
  for (const link of relationships) {
    if (!link.kind.endsWith("_parent")) continue;
    const list = parentsOf.get(link.toId) ?? [];
    list.push(link.fromId);
    parentsOf.set(link.toId, list);
  }
  const found: string[] = [];
  const seen = new Set<string>();
  const queue = [homeId];
  for (let head = 0; head < queue.length; head += 1) {
    for (const parent of parentsOf.get(queue[head]) ?? []) {
      if (seen.has(parent)) continue;
      seen.add(parent);
      found.push(parent);
      queue.push(parent);
    }
  }
  return found;
}

// An id no person can have: asks for an empty map when the ancestors walk finds no one.
export const NO_PERSON_ID = "\u0000no-person";

export type MapControls = {
  selectedEventKinds: string[];
  locationQuery: string;
  yearFrom: string;
  yearTo: string;
  ancestorsOnly: boolean;
};

export function buildMapFilter(controls: MapControls, homePersonId: string | null, relationships: Relationship[]): PlaceMapFilter {
  let personIds: string[] = [];
  if (controls.ancestorsOnly) {
    const ancestors = homePersonId ? directLineAncestors(homePersonId, relationships) : [];
    personIds = ancestors.length > 0 ? ancestors : [NO_PERSON_ID];
  }
  return {
    eventKinds: [...controls.selectedEventKinds],
    locationQuery: controls.locationQuery,
    yearStart: controls.yearFrom === "" ? null : Number(controls.yearFrom),
    yearEnd: controls.yearTo === "" ? null : Number(controls.yearTo),
    personIds,
  };
}

export function yearDigits(text: string): string {
  return text.replace(/\D/g, "").slice(0, 4);
}

export function rankLabel(index: number): string {
  return String(index + 1).padStart(2, "0");
}

export function peopleNoun(count: number): string {
  return count === 1 ? "person" : "people";
}

export function kindsInOrder(people: { facts: { kind: string }[] }[]): string[] {
  const seen = new Set<string>();
  for (const person of people) for (const fact of person.facts) seen.add(fact.kind);
  return [...seen];
}
