// Pure pieces of the place review: the resolution builders, coordinate reading, the preview dot.
import type { GazetteerHit, Person, PersonInput, PlaceCandidate, PlaceResolutionInput, PlaceReviewItem } from "../api/types";
import { toPersonInput } from "../people/personText";
import { worldPicturePoint } from "./worldFrame";

export const placeReasonLabels: Record<string, string> = {
  no_match: "No reliable offline match",
  multiple_matches: "Multiple matches",
  incomplete_context: "Incomplete context",
};

export function reasonLabel(reason: string): string {
  return placeReasonLabels[reason] ?? reason;
}

export function blankManualResolution(factId: string): PlaceResolutionInput {
  return {
    factId,
    status: "approved",
    label: "",
    locality: "",
    county: "",
    region: "",
    country: "",
    countryCode: "",
    latitude: null,
    longitude: null,
    source: "manual",
    confidence: "medium",
    rationale: "",
  };
}

// A gazetteer label names the place and then each larger place it lies in, its country last:
// "Dover, Kent County, Delaware, United States". A name repeated along that chain is written once.
function labelParts(label: string): string[] {
  return label.split(", ").filter((part) => part !== "");
}

export function countryOfLabel(label: string): string {
  return labelParts(label).at(-1) ?? "";
}

// The part before the country, when the label names a place inside a region; a place that lies
// straight in its country ("Vaduz, Liechtenstein") or a country itself names none.
export function regionOfLabel(label: string): string {
  const parts = labelParts(label);
  return parts.length >= 3 ? parts[parts.length - 2] : "";
}

// An offline candidate names only its own level (a town carries no region, a search hit no
// country), yet its label carries the whole chain; the editor's Region/state and Country are
// filled from it. A model's candidate is taken as the model wrote it.
export function resolutionFromCandidate(factId: string, candidate: PlaceCandidate): PlaceResolutionInput {
  const offline = candidate.source === "offline";
  return {
    factId,
    status: "approved",
    gazetteerId: offline ? candidate.id : null,
    label: candidate.label,
    locality: candidate.locality,
    county: candidate.county,
    region: candidate.region || (offline ? regionOfLabel(candidate.label) : ""),
    country: candidate.country || (offline ? countryOfLabel(candidate.label) : ""),
    countryCode: candidate.countryCode,
    latitude: candidate.latitude,
    longitude: candidate.longitude,
    source: candidate.source,
    confidence: candidate.confidence,
    rationale: candidate.rationale,
  };
}

export function candidateFromHit(hit: GazetteerHit): PlaceCandidate {
  return {
    id: hit.id,
    label: hit.label,
    locality: hit.level === "locality" ? hit.name : "",
    county: hit.level === "county" ? hit.name : "",
    region: hit.level === "region" ? hit.name : "",
    country: "",
    countryCode: hit.countryCode,
    latitude: hit.latitude,
    longitude: hit.longitude,
    source: "offline",
    confidence: "medium",
    rationale: "Manual offline gazetteer search",
    alternatives: [],
    requiresConfirmation: true,
  };
}

const DECIMAL = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/;

// The coordinate a field's text denotes, or null for empty, blank or partial input ("-", "abc").
export function parseCoordinate(text: string): number | null {
  const trimmed = text.trim();
  if (!DECIMAL.test(trimmed)) return null;
  const value = Number(trimmed);
  return Number.isFinite(value) ? value : null;
}

// The first run of four digits in a date text, or null when there is none or it reads as 0.
export function eventYearOf(dateText: string): number | null {
  const match = /\d{4}/.exec(dateText);
  if (!match) return null;
  const year = Number(match[0]);
  return year === 0 ? null : year;
}

// Where the preview dot sits, as fractions of the world picture, held within 5 to 95 percent so
// that the whole dot stays in sight; none without a latitude. A missing longitude counts as 0.
// The picture spans 83.6 N to 90 S, not 90 to 90, so the dot is placed by the picture's own frame
// rather than by a whole-globe rule.
export function previewDot(resolution: Pick<PlaceResolutionInput, "latitude" | "longitude"> | null | undefined) {
  if (!resolution || resolution.latitude === null || resolution.latitude === undefined) return null;
  const { x, y } = worldPicturePoint(resolution.longitude ?? 0, resolution.latitude);
  const hold = (value: number) => Math.min(0.95, Math.max(0.05, value));
  return { x: hold(x), y: hold(y) };
}

// The review queue as the view holds it: the items, and how often each event type and each
// candidate country occurs among them, in order of first appearance, for the Event and Country
// selects. A decision takes one item out and its counts down, without a pass over the whole queue
// (which holds hundreds of thousands of items in a large tree).
export type Queue = {
  items: PlaceReviewItem[];
  eventTypes: Map<string, number>;
  countryCodes: Map<string, number>;
};

function count(map: Map<string, number>, value: string, by: number) {
  if (value !== "") map.set(value, (map.get(value) ?? 0) + by);
}

function countItem(queue: Queue, item: PlaceReviewItem, by: number) {
  count(queue.eventTypes, item.eventType, by);
  for (const candidate of item.candidates) count(queue.countryCodes, candidate.countryCode, by);
}

export function queueOf(items: PlaceReviewItem[]): Queue {
  const queue: Queue = { items, eventTypes: new Map(), countryCodes: new Map() };
  for (const item of items) countItem(queue, item, 1);
  return queue;
}

// The queue without the item of one fact; the same queue when no item has it. `near` is where the
// item is looked for first: the current one is the one decided.
export function queueWithout(queue: Queue, factId: string, near: number): Queue {
  const index = queue.items[near]?.factId === factId ? near : queue.items.findIndex((item) => item.factId === factId);
  if (index < 0) return queue;
  const items = queue.items.slice();
  items.splice(index, 1);
  const next: Queue = { items, eventTypes: new Map(queue.eventTypes), countryCodes: new Map(queue.countryCodes) };
  countItem(next, queue.items[index], -1);
  return next;
}

// The values that still occur, in order of first appearance.
export function present(counts: Map<string, number>): string[] {
  const values: string[] = [];
  for (const [value, occurrences] of counts) if (occurrences > 0) values.push(value);
  return values;
}

// The person as save_person takes it, with one fact's place replaced.
export function personInputWithPlace(person: Person, factId: string, place: string): PersonInput {
  const input = toPersonInput(person);
  return { ...input, facts: input.facts.map((fact) => (fact.id === factId ? { ...fact, place } : fact)) };
}

// The queue without the facts decided on this page: they have left the back end's queue.
export function withoutDecided(items: PlaceReviewItem[], decided: ReadonlySet<string>): PlaceReviewItem[] {
  return decided.size === 0 ? items : items.filter((item) => !decided.has(item.factId));
}

// The entries of a list of fixed-extent entries to draw when it is scrolled by `scrolled` in a
// box `length` long: those in sight and `overscan` more on each side.
export function visibleRange(scrolled: number, length: number, extent: number, overscan: number, count: number) {
  const first = Math.max(0, Math.min(count, Math.floor(scrolled / extent) - overscan));
  const last = Math.min(count, Math.ceil((scrolled + length) / extent) + overscan);
  return { first, last: Math.max(first, last) };
}
