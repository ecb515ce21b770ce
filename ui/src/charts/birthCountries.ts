import type { PlaceMap, Relationship } from "../api/types";

// Where a person's direct ancestors or descendants were born, counted country by country.

export const ukNationNames: Record<string, string> = {
  ENG: "England",
  NIR: "Northern Ireland",
  SCT: "Scotland",
  WLS: "Wales",
};

export const SLICE_COLOURS = ["#b45f3d", "#b78b39", "#668c55", "#3e7d73", "#4e6f9b", "#725886", "#a16a86"];
export const UNMAPPED_COLOUR = "#c8c8bb";

export type BirthCountrySlice = {
  key: string;
  label: string;
  count: number;
  fraction: number;
  unmapped: boolean;
};

export type BirthCountryCount = { total: number; mapped: number; slices: BirthCountrySlice[] };

// Only biological and unknown-type parent links make a direct line; adoptive and step ones do not.
function followed(kind: string): boolean {
  return kind === "biological_parent" || kind === "unknown_parent";
}

function walk(root: string | null, next: Map<string, string[]>): Map<string, number> {
  const found = new Map<string, number>();
  if (!root) return found;
  const visited = new Set([root]);
  const queue: Array<[string, number]> = [[root, 0]];
  for (let head = 0; head < queue.length; head += 1) {
    const [id, generation] = queue[head];
    for (const other of next.get(id) ?? []) {
      if (visited.has(other)) continue;
      visited.add(other);
      found.set(other, generation + 1);
      queue.push([other, generation + 1]);
    }
  }
  return found;
}

function linkLists(relationships: readonly Relationship[], downward: boolean): Map<string, string[]> {
  const lists = new Map<string, string[]>();
  for (const relationship of relationships) {
    if (!followed(relationship.kind)) continue;
    const [from, to] = downward
      ? [relationship.fromId, relationship.toId]
      : [relationship.toId, relationship.fromId];
    const list = lists.get(from);
    if (list) list.push(to);
    else lists.set(from, [to]);
  }
  return lists;
}

export function collectDescendants(root: string | null, relationships: readonly Relationship[]): Map<string, number> {
  return root ? walk(root, linkLists(relationships, true)) : new Map();
}

export function collectAncestors(root: string | null, relationships: readonly Relationship[]): Map<string, number> {
  return root ? walk(root, linkLists(relationships, false)) : new Map();
}

type Answer = Pick<PlaceMap, "countries" | "places">;

const collator = new Intl.Collator();

export function countBirthCountries(
  personIds: readonly string[],
  answer: Answer,
  splitUnitedKingdom = false,
): BirthCountryCount {
  const people = [...new Set(personIds)];
  const total = people.length;
  const countries = new Map<string, Map<string, string>>();
  for (const country of answer.countries) {
    for (const id of country.personIds) {
      let codes = countries.get(id);
      if (!codes) countries.set(id, (codes = new Map()));
      if (!codes.has(country.countryCode)) codes.set(country.countryCode, country.name);
    }
  }
  const nations = new Map<string, Set<string>>();
  if (splitUnitedKingdom) {
    for (const place of answer.places) {
      if (place.countryCode !== "GB" || place.regionCode === null || !(place.regionCode in ukNationNames)) continue;
      for (const id of place.personIds) {
        let codes = nations.get(id);
        if (!codes) nations.set(id, (codes = new Set()));
        codes.add(place.regionCode);
      }
    }
  }
  const slices = new Map<string, BirthCountrySlice>();
  let mapped = 0;
  for (const id of people) {
    const codes = countries.get(id);
    if (!codes || codes.size !== 1) continue;
    let [[key, label]] = codes;
    const nation = nations.get(id);
    if (key === "GB" && nation && nation.size === 1) {
      const [code] = nation;
      key = `GB:${code}`;
      label = ukNationNames[code];
    }
    const slice = slices.get(key);
    if (slice) slice.count += 1;
    else slices.set(key, { key, label, count: 1, fraction: 0, unmapped: false });
    mapped += 1;
  }
  const list = [...slices.values()];
  for (const slice of list) slice.fraction = slice.count / total;
  list.sort((a, b) => b.count - a.count || collator.compare(a.label, b.label));
  const unmapped = total - mapped;
  if (unmapped > 0) {
    list.push({ key: "unmapped", label: "Not mapped", count: unmapped, fraction: unmapped / total, unmapped: true });
  }
  return { total, mapped, slices: list };
}

export function sliceColour(slice: Pick<BirthCountrySlice, "unmapped">, index: number): string {
  return slice.unmapped ? UNMAPPED_COLOUR : SLICE_COLOURS[index % SLICE_COLOURS.length];
}

export function percentText(fraction: number): string {
  return `${Math.floor(fraction * 100 + 0.5)}%`;
}

// Dash offsets along a ring of length 1: each slice starts where the ones before it end.
export function sliceOffsets(slices: readonly Pick<BirthCountrySlice, "fraction">[]): number[] {
  let sum = 0;
  return slices.map((slice) => {
    const offset = -sum;
    sum += slice.fraction;
    return offset;
  });
}

export function sliceTitle(slice: BirthCountrySlice, relationshipLabel: string): string {
  const noun = slice.count === 1 ? relationshipLabel : `${relationshipLabel}s`;
  return `${slice.label}: ${slice.count} ${noun} (${percentText(slice.fraction)})`;
}
