import type { Person, Relationship, RelationshipKind } from "../api/types";

// The family chart's geometry: who stands where around one focus person, the lines between
// them and the chain of links from the Home person. All figures are layout units (one CSS pixel
// of the stage at scale 1). Nothing here touches the page.

export const COLUMN = 220;
export const ROW = 420;
export const FIRST_SHOWN = 8;
export const MORE_SHOWN = 12;
export const MIN_SCALE = 0.42;
export const MAX_SCALE = 1.7;
export const WHEEL_STEP = 0.1;
export const BUTTON_STEP = 0.15;
export const REVEAL_MIN_SCALE = 0.95;
export const EDGE_BOX = { x: -2200, y: -1800, width: 4400, height: 3600 };
export const OVERVIEW_BOX = { x: -1100, y: -900, width: 2200, height: 1800 };
export const DEFAULT_CARD_SIZE: Size = { width: 156, height: 232 };

export type Point = { x: number; y: number };
export type Size = { width: number; height: number };
export type BranchLimits = { siblings: number; children: number };
// `position`: the relationship's place in the list, so edges found from the shown people keep list order.
export type NeighborEntry = { relationship: Relationship; personId: string; position: number };
export type Lookup<V> = { get(id: string): V | undefined };
export type RelationshipIndex = {
  // Each person's relationships as places in the list, in list order; a link from a person to
  // themself is there twice, as it has two ends.
  positions: Map<string, number[]>;
  neighbors: Lookup<NeighborEntry[]>;
  parents: Lookup<Relationship[]>;
  children: Lookup<Relationship[]>;
};
export type PeopleMap = Map<string, Person>;
export type ChartLayout = {
  positions: Map<string, Point>;
  visibleIds: string[];
  siblingCount: number;
  siblingsRemaining: number;
  childrenRemaining: number;
};
export type PathStep = { relationship: Relationship; fromId: string; toId: string };
export type Edge = { id: string; d: string; className: string; fromId: string; toId: string };

// The page's locale-aware comparison with default options; one collator is much faster than
// localeCompare on a 100,000-person tree.
const collator = new Intl.Collator();
export const compareText = collator.compare;

export function isParentKind(kind: string): boolean {
  return kind.endsWith("_parent");
}

function pushTo<K, V>(map: Map<K, V[]>, key: K, value: V): void {
  const list = map.get(key);
  if (list) list.push(value);
  else map.set(key, [value]);
}

// Values made the first time a person is asked about, then kept.
function lookupOnDemand<V>(make: (id: string) => V | undefined): Lookup<V> {
  const made = new Map<string, V | undefined>();
  return {
    get(id) {
      if (made.has(id)) return made.get(id);
      const value = make(id);
      made.set(id, value);
      return value;
    },
  };
}

function entriesAt(id: string, places: readonly number[], relationships: readonly Relationship[]): NeighborEntry[] {
  return places.map((position) => {
    const relationship = relationships[position];
    return { relationship, personId: relationship.fromId === id ? relationship.toId : relationship.fromId, position };
  });
}

// One pass files each relationship's place under both its ends; the chart asks about a few dozen
// people at a time, so their entries and parent and child lists are made only when asked for
// (on a 100,000-person tree, building them all up front took most of the time to show the chart).
export function buildRelationshipIndex(relationships: readonly Relationship[]): RelationshipIndex {
  const positions = new Map<string, number[]>();
  for (let position = 0; position < relationships.length; position += 1) {
    const { fromId, toId } = relationships[position];
    pushTo(positions, fromId, position);
    pushTo(positions, toId, position);
  }
  // The relationships at a person's places that pass the test, each once, in list order.
  const linked = (id: string, keep: (relationship: Relationship) => boolean): Relationship[] | undefined => {
    const found: Relationship[] = [];
    let previous = -1;
    for (const position of positions.get(id) ?? []) {
      if (position !== previous && keep(relationships[position])) found.push(relationships[position]);
      previous = position;
    }
    return found.length > 0 ? found : undefined;
  };
  return {
    positions,
    neighbors: lookupOnDemand((id) => {
      const places = positions.get(id);
      return places && entriesAt(id, places, relationships);
    }),
    parents: lookupOnDemand((id) => linked(id, (r) => r.toId === id && isParentKind(r.kind))),
    children: lookupOnDemand((id) => linked(id, (r) => r.fromId === id && isParentKind(r.kind))),
  };
}

export function buildPeopleMap(people: readonly Person[]): PeopleMap {
  const map: PeopleMap = new Map();
  for (const person of people) map.set(person.id, person);
  return map;
}

// The chart is mounted again at every return to the Tree view; the frame keeps the same lists
// until the tree core is reloaded, so the index and the map are built once per list.
const indexCache = new WeakMap<readonly Relationship[], RelationshipIndex>();
const peopleCache = new WeakMap<readonly Person[], PeopleMap>();

export function relationshipIndexFor(relationships: readonly Relationship[]): RelationshipIndex {
  let index = indexCache.get(relationships);
  if (!index) indexCache.set(relationships, (index = buildRelationshipIndex(relationships)));
  return index;
}

export function peopleMapFor(people: readonly Person[]): PeopleMap {
  let map = peopleCache.get(people);
  if (!map) peopleCache.set(people, (map = buildPeopleMap(people)));
  return map;
}

export function comparePeople(a: Person | undefined, b: Person | undefined): number {
  return compareText(a?.name ?? "", b?.name ?? "") || compareText(a?.id ?? "", b?.id ?? "");
}

// Ids once each, unknown ids dropped, ordered by name and then by id.
export function orderedPersonIds(ids: Iterable<string>, people: PeopleMap): string[] {
  const known = [...new Set(ids)].filter((id) => people.has(id));
  return known.sort((a, b) => comparePeople(people.get(a), people.get(b)));
}

export function parentsOf(id: string, index: RelationshipIndex, people: PeopleMap): string[] {
  return orderedPersonIds((index.parents.get(id) ?? []).map((r) => r.fromId), people);
}

export function childrenOf(id: string, index: RelationshipIndex, people: PeopleMap): string[] {
  return orderedPersonIds((index.children.get(id) ?? []).map((r) => r.toId), people);
}

export function partnersOf(id: string, index: RelationshipIndex, people: PeopleMap): string[] {
  const entries = index.neighbors.get(id) ?? [];
  return orderedPersonIds(
    entries.filter((e) => e.relationship.kind === "spouse" || e.relationship.kind === "partner").map((e) => e.personId),
    people,
  );
}

// Everyone who shares a parent with the person under any parent kind: half-siblings and the
// children of a step or adoptive parent included.
export function siblingIdsOf(id: string, index: RelationshipIndex): string[] {
  const found = new Set<string>();
  for (const up of index.parents.get(id) ?? []) {
    for (const down of index.children.get(up.fromId) ?? []) found.add(down.toId);
  }
  found.delete(id);
  return [...found];
}

export function siblingsOf(id: string, index: RelationshipIndex, people: PeopleMap): string[] {
  return orderedPersonIds(siblingIdsOf(id, index), people);
}

function centredX(k: number, n: number): number {
  return (k - (n - 1) / 2) * COLUMN;
}

const EMPTY_LAYOUT: ChartLayout = {
  positions: new Map(),
  visibleIds: [],
  siblingCount: 0,
  siblingsRemaining: 0,
  childrenRemaining: 0,
};

// Generations to which reveals move parents: the focus's row is 0, up is negative. The focus's
// shown children count as generation 1 (they stand one row below), so revealing a child's
// parents places only a parent not already shown. Reveals are applied in order and again until
// nothing moves, so that an ancestor moved up by a later reveal takes its own revealed parents
// with it; the passes are bounded, so a loop in bad data cannot hang the page.
function revealGenerations(
  generation: Map<string, number>,
  revealedIds: readonly string[],
  index: RelationshipIndex,
  people: PeopleMap,
): void {
  for (let pass = 0; pass <= revealedIds.length; pass += 1) {
    let moved = false;
    for (const id of revealedIds) {
      const g = generation.get(id);
      if (g === undefined) continue;
      for (const parent of parentsOf(id, index, people)) {
        const current = generation.get(parent);
        if (current === undefined || current > g - 1) {
          generation.set(parent, g - 1);
          moved = true;
        }
      }
    }
    if (!moved) return;
  }
}

export function layoutFamilyGroup(
  focusId: string,
  revealedIds: readonly string[],
  limits: BranchLimits,
  index: RelationshipIndex,
  people: PeopleMap,
): ChartLayout {
  if (focusId === "" || !people.has(focusId)) return EMPTY_LAYOUT;
  const parents = parentsOf(focusId, index, people);
  const siblings = siblingsOf(focusId, index, people);
  const partners = partnersOf(focusId, index, people);
  const children = childrenOf(focusId, index, people);

  const positions = new Map<string, Point>();
  // Generations of the people placed by the rules for the focus's own row and the row below.
  const generation = new Map<string, number>();
  positions.set(focusId, { x: 0, y: 0 });
  generation.set(focusId, 0);
  siblings.slice(0, limits.siblings).forEach((id, i) => {
    positions.set(id, { x: -(i + 1) * COLUMN, y: 0 });
    generation.set(id, 0);
  });
  partners.forEach((id, i) => {
    positions.set(id, { x: (i + 1) * COLUMN, y: 0 });
    generation.set(id, 0);
  });
  const shownChildren = children.slice(0, limits.children);
  shownChildren.forEach((id, i) => {
    positions.set(id, { x: centredX(i, shownChildren.length), y: ROW });
    generation.set(id, 1);
  });

  // Rows: the parents, then whatever the reveals add, each person in the row of its final generation.
  const inRow = new Set<string>();
  const rowOrder: number[] = [];
  const keepRow = (g: number) => {
    if (!rowOrder.includes(g)) rowOrder.push(g);
  };
  for (const parent of parents) {
    generation.set(parent, -1);
    inRow.add(parent);
  }
  if (parents.length > 0) keepRow(-1);
  const before = new Map(generation);
  revealGenerations(generation, revealedIds, index, people);
  for (const [id, g] of generation) {
    if (before.get(id) !== g) {
      inRow.add(id);
      keepRow(g);
    }
  }
  const rows = new Map<number, string[]>();
  for (const id of inRow) pushTo(rows, generation.get(id)!, id);
  for (const g of rowOrder) {
    const ids = orderedPersonIds(rows.get(g) ?? [], people);
    if (g === 0) {
      // A parent of a shown child who is not a partner of the focus: it joins the focus's row
      // after the partners instead of standing on top of the focus.
      ids.forEach((id, k) => positions.set(id, { x: (partners.length + k + 1) * COLUMN, y: 0 }));
      continue;
    }
    ids.forEach((id, k) => positions.set(id, { x: centredX(k, ids.length), y: g * ROW }));
  }

  return {
    positions,
    visibleIds: [...positions.keys()],
    siblingCount: siblings.length,
    siblingsRemaining: Math.max(0, siblings.length - limits.siblings),
    childrenRemaining: Math.max(0, children.length - limits.children),
  };
}

// How many of a person's parents the chart does not show.
export function hiddenParentCount(id: string, positions: Map<string, Point>, index: RelationshipIndex, people: PeopleMap): number {
  return parentsOf(id, index, people).filter((parent) => !positions.has(parent)).length;
}

// `biological`, `adoptive`, `step`, `unknown`, `spouse`, `partner`.
export function edgeKindClass(kind: RelationshipKind | string): string {
  return kind.replace("_parent", "").replace("_", "-");
}

export function edgePath(relationship: Relationship, from: Point, to: Point, fromSize: Size, toSize: Size): string {
  if (isParentKind(relationship.kind)) {
    const y1 = from.y + fromSize.height / 2;
    const y2 = to.y - toSize.height / 2;
    const m = y1 + (y2 - y1) / 2;
    return `M ${from.x} ${y1} V ${m} H ${to.x} V ${y2}`;
  }
  const leftToRight = from.x <= to.x;
  const x1 = leftToRight ? from.x + fromSize.width / 2 : from.x - fromSize.width / 2;
  const x2 = leftToRight ? to.x - toSize.width / 2 : to.x + toSize.width / 2;
  const m = x1 + (x2 - x1) / 2;
  return `M ${x1} ${from.y} H ${m} V ${to.y} H ${x2}`;
}

// Every relationship with both ends shown, in list order.
export function drawnEdges(
  relationships: readonly Relationship[],
  positions: Map<string, Point>,
  sizes: ReadonlyMap<string, Size>,
  routeIds: ReadonlySet<string>,
): Edge[] {
  const edges: Edge[] = [];
  for (const relationship of relationships) {
    const from = positions.get(relationship.fromId);
    const to = positions.get(relationship.toId);
    if (!from || !to) continue;
    const fromSize = sizes.get(relationship.fromId) ?? DEFAULT_CARD_SIZE;
    const toSize = sizes.get(relationship.toId) ?? DEFAULT_CARD_SIZE;
    const route = routeIds.has(relationship.id) ? " route" : "";
    edges.push({
      id: relationship.id,
      d: edgePath(relationship, from, to, fromSize, toSize),
      className: `tree-edge ${edgeKindClass(relationship.kind)}${route}`,
      fromId: relationship.fromId,
      toId: relationship.toId,
    });
  }
  return edges;
}

// The relationships between shown people, in list order: found from the shown people's own
// links, far cheaper than a pass over a whole large tree's list.
export function visibleRelationships(visibleIds: readonly string[], index: RelationshipIndex): Relationship[] {
  const shown = new Set(visibleIds);
  const found = new Map<Relationship, number>();
  for (const id of visibleIds) {
    for (const entry of index.neighbors.get(id) ?? []) {
      if (shown.has(entry.personId)) found.set(entry.relationship, entry.position);
    }
  }
  return [...found].sort((a, b) => a[1] - b[1]).map(([relationship]) => relationship);
}

// Not kept in the index: the walk from the Home person asks about everyone once.
function neighborEntries(id: string, relationships: readonly Relationship[], index: RelationshipIndex): NeighborEntry[] {
  const places = index.positions.get(id);
  if (places) return entriesAt(id, places, relationships);
  const scanned: NeighborEntry[] = [];
  relationships.forEach((relationship, position) => {
    if (relationship.fromId === id) scanned.push({ relationship, personId: relationship.toId, position });
    if (relationship.toId === id) scanned.push({ relationship, personId: relationship.fromId, position });
  });
  return scanned;
}

// The kinds in the page's locale order, and ids made of lower-case letters, digits and hyphens
// (the record ids), compare the same by code units as by the collator, only much faster.
const KIND_ORDER = ["adoptive_parent", "biological_parent", "partner", "spouse", "step_parent", "unknown_parent"];
const PLAIN_ID = /^[0-9a-z-]*$/;

function compareKinds(a: string, b: string): number {
  const [x, y] = [KIND_ORDER.indexOf(a), KIND_ORDER.indexOf(b)];
  return x >= 0 && y >= 0 ? x - y : compareText(a, b);
}

function compareIds(a: string, b: string): number {
  if (PLAIN_ID.test(a) && PLAIN_ID.test(b)) return a < b ? -1 : a > b ? 1 : 0;
  return compareText(a, b);
}

// How the breadth-first walk from the Home person reached each person. The walk visits people
// in the same order whatever it looks for, so one whole walk answers every later focus: the
// chart walks once per Home person and relationship list, then reads paths back.
type HomeWalk = { homeId: string; reachedBy: Map<string, PathStep> };
const walkCache = new WeakMap<RelationshipIndex, HomeWalk>();

function walkFromHome(homeId: string, relationships: readonly Relationship[], index: RelationshipIndex): HomeWalk {
  const cached = walkCache.get(index);
  if (cached?.homeId === homeId) return cached;
  const reachedBy = new Map<string, PathStep>();
  const seen = new Set<string>([homeId]);
  const queue = [homeId];
  for (let head = 0; head < queue.length; head += 1) {
    const current = queue[head];
    const entries = neighborEntries(current, relationships, index).sort(
      (a, b) => compareKinds(a.relationship.kind, b.relationship.kind) || compareIds(a.personId, b.personId),
    );
    for (const { relationship, personId } of entries) {
      if (seen.has(personId)) continue;
      seen.add(personId);
      reachedBy.set(personId, { relationship, fromId: current, toId: personId });
      queue.push(personId);
    }
  }
  const walk = { homeId, reachedBy };
  walkCache.set(index, walk);
  return walk;
}

// The shortest chain of links from the Home person to the target, any kind and either way;
// among equally short chains the first under the order kind, then person id.
export function findHomePath(
  homeId: string | null,
  targetId: string,
  relationships: readonly Relationship[],
  index: RelationshipIndex,
): PathStep[] {
  if (!homeId || homeId === targetId) return [];
  const { reachedBy } = walkFromHome(homeId, relationships, index);
  if (!reachedBy.has(targetId)) return [];
  const path: PathStep[] = [];
  for (let id = targetId; id !== homeId; ) {
    const step = reachedBy.get(id)!;
    path.push(step);
    id = step.fromId;
  }
  return path.reverse();
}

export function clampScale(scale: number): number {
  return Math.min(MAX_SCALE, Math.max(MIN_SCALE, scale));
}

// The pan that puts a stage point in the middle of a viewport of the given size.
export function panToCentre(point: Point, scale: number, viewport: Size): Point {
  return { x: viewport.width / 2 - point.x * scale, y: viewport.height / 2 - point.y * scale };
}

export function meanPoint(points: readonly Point[]): Point {
  const sum = points.reduce((acc, p) => ({ x: acc.x + p.x, y: acc.y + p.y }), { x: 0, y: 0 });
  return { x: sum.x / points.length, y: sum.y / points.length };
}

// ---- the family group in view --------------------------------------------------------------

// Viewport pixels kept clear around the family group when it is fitted.
export const GROUP_MARGIN = 24;
// What a card's own buttons add beyond its edges: the parents button stands 17 above the card,
// the focus button 15 above and 15 right of its corner.
const BUTTON_ROOM = { top: 17, right: 15 };
// Bounds of the chart's viewport height, whatever the window leaves it.
export const VIEWPORT_HEIGHT = { least: 380, most: 720 };

export type Box = { left: number; top: number; right: number; bottom: number };

// The focus's family group as placed: the focus, its parents, its partners and its shown children.
export function familyGroupIds(focusId: string, positions: Map<string, Point>, index: RelationshipIndex, people: PeopleMap): string[] {
  if (!positions.has(focusId)) return [];
  const group = [focusId, ...parentsOf(focusId, index, people), ...partnersOf(focusId, index, people), ...childrenOf(focusId, index, people)];
  return [...new Set(group)].filter((id) => positions.has(id));
}

// The box in layout units around the cards of the given people, their buttons included.
export function cardsBox(ids: readonly string[], positions: Map<string, Point>, sizes: Lookup<Size>): Box | null {
  let box: Box | null = null;
  for (const id of ids) {
    const at = positions.get(id);
    if (!at) continue;
    const { width, height } = sizes.get(id) ?? DEFAULT_CARD_SIZE;
    const card = { left: at.x - width / 2, top: at.y - height / 2 - BUTTON_ROOM.top, right: at.x + width / 2 + BUTTON_ROOM.right, bottom: at.y + height / 2 };
    box = box
      ? { left: Math.min(box.left, card.left), top: Math.min(box.top, card.top), right: Math.max(box.right, card.right), bottom: Math.max(box.bottom, card.bottom) }
      : card;
  }
  return box;
}

// The scale and pan that show the whole box, at scale 1 at most and at the least scale of the
// zoom range at worst. Across a direction in which even that does not fit, the focus takes the
// middle, so that the person the user moved to is never the one cut off.
export function fitBox(box: Box, focus: Point, viewport: Size): { scale: number; pan: Point } {
  const room = { width: viewport.width - 2 * GROUP_MARGIN, height: viewport.height - 2 * GROUP_MARGIN };
  const size = { width: box.right - box.left, height: box.bottom - box.top };
  const scale = clampScale(Math.min(1, room.width / size.width, room.height / size.height));
  const middle = {
    x: size.width * scale <= room.width ? (box.left + box.right) / 2 : focus.x,
    y: size.height * scale <= room.height ? (box.top + box.bottom) / 2 : focus.y,
  };
  return { scale, pan: panToCentre(middle, scale, viewport) };
}

// The viewport's height when everything else on the page takes `others` of the `available`
// height: what is left, within the chart's bounds.
export function viewportHeight(available: number, others: number): number {
  return Math.round(Math.min(VIEWPORT_HEIGHT.most, Math.max(VIEWPORT_HEIGHT.least, available - others)));
}

// ---- the quick card's place ----------------------------------------------------------------

// Viewport pixels between the quick card and the viewport's edges or the card it belongs to.
export const QUICK_MARGIN = 16;

// Where a person's card, with its buttons, stands in the viewport under a scale and pan.
export function cardInViewport(at: Point, size: Size, scale: number, pan: Point): Box {
  return {
    left: pan.x + (at.x - size.width / 2) * scale,
    top: pan.y + (at.y - size.height / 2 - BUTTON_ROOM.top) * scale,
    right: pan.x + (at.x + size.width / 2 + BUTTON_ROOM.right) * scale,
    bottom: pan.y + (at.y + size.height / 2) * scale,
  };
}

function overlap(a: Box, b: Box): number {
  const width = Math.min(a.right, b.right) - Math.max(a.left, b.left);
  const height = Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top);
  return width > 0 && height > 0 ? width * height : 0;
}

// The quick card's top-left corner: the viewport's top right corner, where it stands by default,
// unless it would cover the card it belongs to (the card's focus and parents buttons with it);
// then the top left corner, then beside the card (right, left), then below or above it at the
// right edge. When every place covers some of the card, the one that covers least.
export function quickCardPlace(card: Box, quick: Size, viewport: Size): Point {
  const m = QUICK_MARGIN;
  const besideTop = Math.max(m, Math.min(card.top, viewport.height - quick.height - m));
  const places: Point[] = [
    { x: viewport.width - quick.width - m, y: m },
    { x: m, y: m },
    { x: card.right + m, y: besideTop },
    { x: card.left - m - quick.width, y: besideTop },
    { x: viewport.width - quick.width - m, y: card.bottom + m },
    { x: viewport.width - quick.width - m, y: card.top - m - quick.height },
  ].map((p) => ({ x: Math.max(m, Math.min(p.x, viewport.width - quick.width - m)), y: p.y }));
  let best = places[0];
  let bestCover = Infinity;
  for (const p of places) {
    const cover = overlap(card, { left: p.x, top: p.y, right: p.x + quick.width, bottom: p.y + quick.height });
    if (cover === 0) return p;
    if (cover < bestCover) [best, bestCover] = [p, cover];
  }
  return best;
}
