// Country rings at the antimeridian, for the build-time map assets.
//
// Natural Earth cuts every shape along the antimeridian: Chukotka, Wrangel Island and the Fijian
// islands that straddle it come as two pieces, one on each edge of the map, and Antarctica as one
// ring round the south pole. world-atlas may also write a point on the cut as -180 or as 180
// whichever side its ring lies on, so a ring seems to jump across the whole map and back.
//
// The outline picture is flat and has one copy of the world, so there a piece stays on its edge
// and a ring round a pole is closed along the picture's edges and the pole (`planarRing`). The
// map repeats the world side by side and outlines every ring, so there the two pieces of a shape
// are joined across the cut and a ring round a pole is closed where it comes nearest the pole,
// out of sight past the map's last latitude (`seamlessPolygons`).

export type Position = number[];
export type Ring = Position[];

const onCut = (longitude: number) => Math.abs(longitude) === 180;

// A ring that comes to the cut from one side (not one drawn along it alone).
const visitsCut = (ring: Ring) => ring.some((point) => onCut(point[0])) && ring.some((point) => !onCut(point[0]));

// A step that jumps more than half the world crosses the antimeridian; a step between two points
// on the cut runs along the map's edge instead.
const crosses = (a: number, b: number) => Math.abs(b - a) > 180 && !(onCut(a) && onCut(b));

function crossingCount(ring: Ring): number {
  let count = 0;
  for (let i = 1; i < ring.length; i += 1) if (crosses(ring[i - 1][0], ring[i][0])) count += 1;
  return count;
}

// The side (1 east, -1 west) of the nearest point after index i that is not on the cut.
function sideAfter(ring: Ring, i: number): number {
  for (let step = 1; step < ring.length; step += 1) {
    const longitude = ring[(i + step) % ring.length][0];
    if (!onCut(longitude)) return longitude > 0 ? 1 : -1;
  }
  return 0;
}

// Points on the cut take the side of their ring, or of the next point off the cut when the ring
// lies on both sides. A ring that lies only on the cut (a frame) keeps its points as written.
export function snapCutPoints(ring: Ring): Ring {
  if (!ring.some((point) => onCut(point[0]))) return ring;
  const off = ring.filter((point) => !onCut(point[0]));
  if (off.length === 0) return ring;
  const wholeSide = off.every((point) => point[0] > 0) ? 1 : off.every((point) => point[0] < 0) ? -1 : 0;
  return ring.map((point, i) => (onCut(point[0]) ? [(wholeSide || sideAfter(ring, i)) * 180, point[1]] : point));
}

const poleOf = (ring: Ring) => (ring.reduce((sum, point) => sum + point[1], 0) < 0 ? -90 : 90);

// Longitudes made continuous: every crossing moves the rest of the ring by a whole turn.
function unwrap(ring: Ring): Ring {
  let offset = 0;
  return ring.map((point, i) => {
    if (i > 0 && crosses(ring[i - 1][0], point[0])) offset += point[0] > ring[i - 1][0] ? -360 : 360;
    return [point[0] + offset, point[1]];
  });
}

// One ring for the flat picture. A ring round a pole is closed along the edges of the map and the
// pole; one that crosses and comes back (none does in Natural Earth) is unwrapped past 180.
export function planarRing(ring: Ring): Ring {
  const snapped = snapCutPoints(ring);
  const crossings = crossingCount(snapped);
  if (crossings === 0) return snapped;
  if (crossings % 2 === 0) return unwrap(snapped);
  const pole = poleOf(snapped);
  const out: Ring = [snapped[0]];
  for (let i = 1; i < snapped.length; i += 1) {
    const [a, b] = [snapped[i - 1], snapped[i]];
    if (crosses(a[0], b[0])) {
      const edge = a[0] > 0 ? 180 : -180;
      out.push([edge, a[1]], [edge, pole], [-edge, pole], [-edge, b[1]]);
    }
    out.push(b);
  }
  return out;
}

// A ring round a pole for the map: it starts and ends at its point nearest the pole, runs once
// round the world without a jump, and is closed over the pole itself. Its only straight edges
// then lie beyond the latitude the map can show.
function encirclePole(ring: Ring): Ring {
  const pole = poleOf(ring);
  const open = ring.slice(0, -1);
  let nearest = 0;
  open.forEach((point, i) => {
    if (pole * point[1] > pole * open[nearest][1]) nearest = i;
  });
  const rotated = [...open.slice(nearest), ...open.slice(0, nearest), open[nearest]];
  const round = unwrap(rotated);
  const first = round[0];
  const last = round[round.length - 1];
  return [...round, [last[0], pole], [first[0], pole], first];
}

type Arc = { points: Ring; side: number; ring: number; order: number; used: boolean };

// The runs of a ring between two visits to the cut, each from the last point on the cut before
// it to the first after it; the stretches along the cut between them are left out.
function arcsOf(ring: Ring, ringIndex: number, firstOrder: number): Arc[] {
  const open = ring.slice(0, -1);
  const n = open.length;
  const startAt = open.findIndex((point, i) => onCut(point[0]) && !onCut(open[(i + 1) % n][0]));
  if (startAt < 0) return [];
  const arcs: Arc[] = [];
  let current: Ring | null = null;
  for (let step = 0; step <= n; step += 1) {
    const point = open[(startAt + step) % n];
    const next = open[(startAt + step + 1) % n];
    if (onCut(point[0])) {
      if (current) {
        current.push(point);
        const side = current.find((inner) => !onCut(inner[0]))![0] > 0 ? 1 : -1;
        arcs.push({ points: current, side, ring: ringIndex, order: firstOrder + arcs.length, used: false });
        current = null;
      }
      if (step < n && !onCut(next[0])) current = [point];
    } else current?.push(point);
  }
  return arcs;
}

// How far apart, in degrees of latitude, the two pieces' points on the cut may lie and still be
// taken for one point: Natural Earth's pieces meet to a few hundredths of a degree.
const JOIN_TOLERANCE = 0.01;

// Joins the arcs of the rings that visit the cut into closed rings: after an arc that reaches the
// cut, the piece on the other side goes on from (nearly) the same point. An arc with no partner
// there goes on along the cut with the next arc of its own ring, as Natural Earth drew it.
function joinArcs(arcs: Arc[]): Ring[] {
  const rings: Ring[] = [];
  for (const first of arcs) {
    if (first.used) continue;
    const chain: Arc[] = [];
    let arc: Arc | undefined = first;
    while (arc && !arc.used) {
      arc.used = true;
      chain.push(arc);
      const end = arc.points[arc.points.length - 1][1];
      const from: Arc = arc;
      let partner: Arc | undefined;
      for (const other of arcs) {
        if (other.side === from.side || (other.used && other !== first)) continue;
        const gap = Math.abs(other.points[0][1] - end);
        if (gap <= JOIN_TOLERANCE && (!partner || gap < Math.abs(partner.points[0][1] - end))) partner = other;
      }
      arc = partner ?? arcs.find((other) => other.ring === from.ring && other.order === from.order + 1) ?? arcs.find((other) => other.ring === from.ring);
    }
    // Pieces from both edges meet at 180: the western ones move a whole turn east to join them.
    const bothSides = chain.some((part) => part.side > 0) && chain.some((part) => part.side < 0);
    const ring: Ring = [];
    for (const part of chain) {
      const shift = bothSides && part.side < 0 ? 360 : 0;
      for (const [x, y] of part.points) ring.push([(onCut(x) ? part.side * 180 : x) + shift, y]);
    }
    ring.push([...ring[0]]);
    rings.push(ring);
  }
  return rings;
}

// The polygons of one shape for the map: pieces on the two edges joined into one, rings round a
// pole closed over it, every other polygon as it was (with its points on the cut snapped).
export function seamlessPolygons(polygons: Ring[][]): Ring[][] {
  const out: Ring[][] = [];
  const touching: Ring[] = [];
  for (const polygon of polygons) {
    const outer = snapCutPoints(polygon[0]);
    const crossings = crossingCount(outer);
    if (crossings % 2 === 1) out.push([encirclePole(outer), ...polygon.slice(1)]);
    else if (crossings === 0 && polygon.length === 1 && visitsCut(outer)) touching.push(outer);
    else out.push([crossings === 0 ? outer : unwrap(outer), ...polygon.slice(1)]);
  }
  let order = 0;
  const arcs: Arc[] = [];
  touching.forEach((ring, index) => {
    const found = arcsOf(ring, index, order);
    order += found.length;
    arcs.push(...found);
  });
  for (const ring of joinArcs(arcs)) out.push([ring]);
  return out;
}
