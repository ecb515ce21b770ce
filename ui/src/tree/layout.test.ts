import { describe, expect, it } from "vitest";
import type { Person, Relationship } from "../api/types";
import { person, rel } from "./fixtures";
import {
  BUTTON_STEP,
  buildPeopleMap,
  cardInViewport,
  cardsBox,
  QUICK_MARGIN,
  quickCardPlace,
  familyGroupIds,
  fitBox,
  MIN_SCALE,
  viewportHeight,
  buildRelationshipIndex,
  childrenOf,
  clampScale,
  drawnEdges,
  edgeKindClass,
  edgePath,
  findHomePath,
  hiddenParentCount,
  layoutFamilyGroup,
  orderedPersonIds,
  panToCentre,
  partnersOf,
  relationshipIndexFor,
  siblingsOf,
  visibleRelationships,
  type BranchLimits,
} from "./layout";

const LIMITS: BranchLimits = { siblings: 8, children: 8 };

function chart(people: Person[], relationships: Relationship[]) {
  const index = buildRelationshipIndex(relationships);
  const map = buildPeopleMap(people);
  const layout = (focus: string, revealed: string[] = [], limits = LIMITS) =>
    layoutFamilyGroup(focus, revealed, limits, index, map);
  const at = (focus: string, revealed: string[] = [], limits = LIMITS) =>
    Object.fromEntries([...layout(focus, revealed, limits).positions].map(([id, p]) => [id, [p.x, p.y]]));
  return { index, map, layout, at };
}

// F with parents P1 and P2; n siblings s01.. through P1; partners; children.
function family(siblings: number, children: number, partners = 0) {
  const people = [person("F", "Focus"), person("P1", "Bea"), person("P2", "Alan")];
  const links = [rel("pf1", "P1", "F"), rel("pf2", "P2", "F")];
  for (let i = 1; i <= siblings; i += 1) {
    const id = `s${String(i).padStart(2, "0")}`;
    people.push(person(id, `Sibling ${String(i).padStart(2, "0")}`));
    links.push(rel(`ps${i}`, "P1", id));
  }
  for (let i = 1; i <= children; i += 1) {
    const id = `c${String(i).padStart(2, "0")}`;
    people.push(person(id, `Child ${String(i).padStart(2, "0")}`));
    links.push(rel(`fc${i}`, "F", id));
  }
  for (let i = 1; i <= partners; i += 1) {
    const id = `r${String(i).padStart(2, "0")}`;
    people.push(person(id, `Partner ${String(i).padStart(2, "0")}`));
    links.push(rel(`fr${i}`, "F", id, i % 2 ? "spouse" : "partner"));
  }
  return chart(people, links);
}

const xs = (positions: Record<string, number[]>, prefix: string) =>
  Object.entries(positions)
    .filter(([id]) => id.startsWith(prefix))
    .map(([, [x, y]]) => [x, y]);

describe("relationship queries", () => {
  const people = [person("a", "Zed"), person("b", "Amy"), person("c", "amy"), person("k", "Kid"), person("h", "Half")];
  const links = [
    rel("1", "a", "k"),
    rel("2", "b", "k", "adoptive_parent"),
    rel("3", "a", "h", "step_parent"),
    rel("4", "a", "b", "spouse"),
    rel("5", "a", "c", "partner"),
    rel("6", "a", "ghost"),
  ];
  const { index, map } = chart(people, links);
  const looped = buildRelationshipIndex([rel("s1", "s", "s"), rel("s2", "s", "t")]);

  it("orders by name with the locale comparison, then by id, once each, unknown ids dropped", () => {
    expect(orderedPersonIds(["c", "b", "ghost", "b", "a"], map)).toEqual(["c", "b", "a"]);
    const twins = buildPeopleMap([person("y2", "Same"), person("y1", "Same")]);
    expect(orderedPersonIds(["y2", "y1"], twins)).toEqual(["y1", "y2"]);
  });

  it.each([
    ["parents of k", () => orderedPersonIds((index.parents.get("k") ?? []).map((r) => r.fromId), map), ["b", "a"]],
    ["children of a (unknown child dropped)", () => childrenOf("a", index, map), ["h", "k"]],
    ["partners of a, lower case first", () => partnersOf("a", index, map), ["c", "b"]],
    ["siblings of k, a step child of a shared parent", () => siblingsOf("k", index, map), ["h"]],
    ["siblings of h", () => siblingsOf("h", index, map), ["k"]],
  ])("%s", (_, query, expected) => {
    expect(query()).toEqual(expected);
  });

  // A link from a person to themself (bad data) has two ends but is one parent and one child link.
  it.each([
    ["neighbors of a, in list order", () => index.neighbors.get("a")?.map((e) => [e.relationship.id, e.personId, e.position]), [["1", "k", 0], ["3", "h", 2], ["4", "b", 3], ["5", "c", 4], ["6", "ghost", 5]]],
    ["parents of k, in list order", () => index.parents.get("k")?.map((r) => r.id), ["1", "2"]],
    ["children of b", () => index.children.get("b")?.map((r) => r.id), ["2"]],
    ["parents of a, who has none", () => index.parents.get("a"), undefined],
    ["neighbors of someone unknown", () => index.neighbors.get("nobody"), undefined],
    ["neighbors of a self link", () => looped.neighbors.get("s")?.map((e) => [e.relationship.id, e.personId]), [["s1", "s"], ["s1", "s"], ["s2", "t"]]],
    ["parents of a self link", () => looped.parents.get("s")?.map((r) => r.id), ["s1"]],
    ["children of a self link", () => looped.children.get("s")?.map((r) => r.id), ["s1", "s2"]],
  ])("index: %s", (_, query, expected) => {
    expect(query()).toEqual(expected);
  });

  it("builds the index once per relationship list", () => {
    expect(relationshipIndexFor(links)).toBe(relationshipIndexFor(links));
    expect(relationshipIndexFor([...links])).not.toBe(relationshipIndexFor(links));
  });
});

describe("layoutFamilyGroup", () => {
  it("puts the focus at the centre and two parents above it in name order", () => {
    const { at } = family(0, 0);
    expect(at("F")).toEqual({ F: [0, 0], P2: [-110, -420], P1: [110, -420] });
  });

  it("shows eight of nine siblings to the left, then all after one more request", () => {
    const { layout, at } = family(9, 0);
    const first = at("F");
    expect(xs(first, "s")).toEqual([-220, -440, -660, -880, -1100, -1320, -1540, -1760].map((x) => [x, 0]));
    expect(layout("F")).toMatchObject({ siblingCount: 9, siblingsRemaining: 1, childrenRemaining: 0 });
    const more = { siblings: 20, children: 8 };
    expect(xs(at("F", [], more), "s")).toHaveLength(9);
    expect(layout("F", [], more).siblingsRemaining).toBe(0);
  });

  it("centres eight of twenty children below, then all twenty", () => {
    const { layout, at } = family(0, 20);
    const first = xs(at("F"), "c");
    expect(first).toHaveLength(8);
    expect([first[0], first[7]]).toEqual([
      [-770, 420],
      [770, 420],
    ]);
    expect(layout("F").childrenRemaining).toBe(12);
    const all = xs(at("F", [], { siblings: 8, children: 20 }), "c");
    expect(all).toHaveLength(20);
    expect([all[0], all[19]]).toEqual([
      [-2090, 420],
      [2090, 420],
    ]);
  });

  it("never cuts partners: the tenth stands at 2200", () => {
    const { at } = family(0, 0, 10);
    const partners = xs(at("F"), "r");
    expect(partners.slice(0, 3)).toEqual([
      [220, 0],
      [440, 0],
      [660, 0],
    ]);
    expect(partners[9]).toEqual([2200, 0]);
  });

  it("puts someone who is both sibling and partner at the partner place, a child over a partner", () => {
    const people = [person("F"), person("P"), person("S", "Sam"), person("K", "Kim")];
    const { at } = chart(people, [rel("1", "P", "F"), rel("2", "P", "S"), rel("3", "F", "S", "spouse"), rel("4", "F", "K"), rel("5", "K", "F", "partner")]);
    expect(at("F")).toEqual({ F: [0, 0], S: [440, 0], K: [0, 420], P: [0, -420] });
  });

  it("reveals a parent's parents a row higher and hides them again", () => {
    const people = ["F", "M", "D", "GM", "GD"].map((id) => person(id));
    const links = [rel("1", "M", "F"), rel("2", "D", "F"), rel("3", "GM", "M"), rel("4", "GD", "M")];
    const { at, index, map, layout } = chart(people, links);
    expect(at("F", ["M"])).toMatchObject({ GD: [-110, -840], GM: [110, -840] });
    expect(hiddenParentCount("M", layout("F").positions, index, map)).toBe(2);
    expect(hiddenParentCount("M", layout("F", ["M"]).positions, index, map)).toBe(0);
    expect(Object.keys(at("F", []))).not.toContain("GM");
  });

  it("moves an ancestor reached again one generation higher into the higher row only", () => {
    // A is M's parent and also D's grandparent through X: revealing D and then X lifts A.
    const people = ["F", "M", "D", "X", "A"].map((id) => person(id));
    const links = [rel("1", "M", "F"), rel("2", "D", "F"), rel("3", "A", "M"), rel("4", "X", "D"), rel("5", "A", "X")];
    const { at } = chart(people, links);
    expect(at("F", ["M", "D"])).toMatchObject({ A: [-110, -840], X: [110, -840] });
    const lifted = at("F", ["M", "D", "X"]);
    expect(lifted).toMatchObject({ X: [0, -840], A: [0, -1260] });
  });

  it("keeps a reveal whose row went away without placing its parents", () => {
    const people = ["F", "M", "G", "GG"].map((id) => person(id));
    const { at } = chart(people, [rel("1", "M", "F"), rel("2", "G", "M"), rel("3", "GG", "G")]);
    expect(at("F", ["M", "G"])).toMatchObject({ G: [0, -840], GG: [0, -1260] });
    expect(Object.keys(at("F", ["G"]))).toEqual(["F", "M"]);
    // Revealed again below: the older reveal counts again, whatever the order.
    expect(at("F", ["G", "M"])).toMatchObject({ GG: [0, -1260] });
  });

  it("places a shown child's other parent beside the partners, not on top of the focus", () => {
    const people = ["F", "R", "K", "O"].map((id) => person(id));
    const { at } = chart(people, [rel("1", "F", "R", "spouse"), rel("2", "F", "K"), rel("3", "O", "K")]);
    expect(at("F", ["K"])).toEqual({ F: [0, 0], R: [220, 0], K: [0, 420], O: [440, 0] });
  });

  it.each([
    ["an empty focus", ""],
    ["a focus not among the people", "nobody"],
  ])("draws nothing for %s", (_, focus) => {
    const { layout } = family(3, 3);
    expect(layout(focus)).toMatchObject({ visibleIds: [], siblingCount: 0, siblingsRemaining: 0, childrenRemaining: 0 });
  });
});

describe("edges", () => {
  const size = { width: 156, height: 232 };

  it.each([
    ["biological_parent", "biological"],
    ["adoptive_parent", "adoptive"],
    ["step_parent", "step"],
    ["unknown_parent", "unknown"],
    ["spouse", "spouse"],
    ["partner", "partner"],
  ])("%s draws with the class %s", (kind, word) => {
    expect(edgeKindClass(kind)).toBe(word);
  });

  it.each([
    ["parent above child", rel("1", "p", "c"), { x: -110, y: -420 }, { x: 0, y: 0 }, "M -110 -304 V -210 H 0 V -116"],
    ["spouse, from on the left", rel("1", "a", "b", "spouse"), { x: 0, y: 0 }, { x: 220, y: 0 }, "M 78 0 H 110 V 0 H 142"],
    ["partner, from on the right", rel("1", "a", "b", "partner"), { x: 220, y: 0 }, { x: 0, y: 0 }, "M 142 0 H 110 V 0 H 78"],
    ["level cards count as from on the left", rel("1", "a", "b", "spouse"), { x: 0, y: 0 }, { x: 0, y: 100 }, "M 78 0 H 0 V 100 H -78"],
  ])("%s", (_, relationship, from, to, d) => {
    expect(edgePath(relationship, from, to, size, size)).toBe(d);
  });

  it("draws only links between shown people, in list order, measured sizes first, the route marked", () => {
    const links = [rel("r1", "a", "b", "adoptive_parent"), rel("r2", "a", "x"), rel("r3", "b", "a", "spouse")];
    const positions = new Map([
      ["a", { x: 0, y: 0 }],
      ["b", { x: 0, y: 420 }],
    ]);
    const sizes = new Map([["a", { width: 100, height: 300 }]]);
    const edges = drawnEdges(visibleRelationships(["b", "a"], buildRelationshipIndex(links)), positions, sizes, new Set(["r1"]));
    expect(edges.map((e) => [e.id, e.className, e.d])).toEqual([
      ["r1", "tree-edge adoptive route", "M 0 150 V 227 H 0 V 304"],
      ["r3", "tree-edge spouse", "M 78 420 H 14 V 0 H -50"],
    ]);
  });
});

describe("findHomePath", () => {
  it.each([
    ["no Home person", null, "b", []],
    ["the focus is the Home person", "a", "a", []],
    ["nothing links them", "a", "lonely", []],
  ])("is empty when %s", (_, home, target, expected) => {
    const links = [rel("1", "a", "b")];
    expect(findHomePath(home, target, links, buildRelationshipIndex(links))).toEqual(expected);
  });

  it("walks links either way, shortest first", () => {
    const links = [rel("up", "p", "h"), rel("down", "p", "s"), rel("long1", "h", "x", "spouse"), rel("long2", "x", "y", "spouse"), rel("long3", "y", "s", "spouse")];
    const path = findHomePath("h", "s", links, buildRelationshipIndex(links));
    expect(path.map((step) => [step.relationship.id, step.fromId, step.toId])).toEqual([
      ["up", "h", "p"],
      ["down", "p", "s"],
    ]);
  });

  it.each([
    ["the kind that sorts first wins", [rel("1", "h", "m", "spouse"), rel("2", "m", "t"), rel("3", "h", "n", "adoptive_parent"), rel("4", "n", "t")], ["3", "4"]],
    ["then the smaller person id", [rel("1", "h", "n2"), rel("2", "n2", "t"), rel("3", "h", "n1"), rel("4", "n1", "t")], ["3", "4"]],
  ])("between two equally short paths %s", (_, links, ids) => {
    const path = findHomePath("h", "t", links, buildRelationshipIndex(links));
    expect(path.map((step) => step.relationship.id)).toEqual(ids);
  });

  it("scans the list for a person the index does not know", () => {
    const links = [rel("1", "h", "t", "spouse")];
    const path = findHomePath("h", "t", links, buildRelationshipIndex([]));
    expect(path.map((step) => step.relationship.id)).toEqual(["1"]);
  });
});

describe("zoom and centring", () => {
  it("keeps the scale between 0.42 and 1.7 under the zoom buttons", () => {
    const steps = (from: number, delta: number, count: number) => {
      const seen: number[] = [];
      for (let i = 0, s = from; i < count; i += 1) seen.push((s = clampScale(s + delta)));
      return seen;
    };
    const up = steps(1, BUTTON_STEP, 6);
    expect(up[3]).toBeCloseTo(1.6);
    expect(up.slice(4)).toEqual([1.7, 1.7]);
    const down = steps(1, -BUTTON_STEP, 4);
    expect(down[2]).toBeCloseTo(0.55);
    expect(down[3]).toBe(0.42);
  });

  it("centres a stage point in the viewport at the given scale", () => {
    expect(panToCentre({ x: 110, y: -420 }, 0.5, { width: 1000, height: 600 })).toEqual({ x: 445, y: 510 });
  });
});

describe("the family group in view", () => {
  // Whether a default-sized card, with its buttons, stands inside the viewport once the focus's
  // group is fitted there.
  function fitted(built: ReturnType<typeof family>, viewport: { width: number; height: number }) {
    const { positions } = built.layout("F");
    const group = familyGroupIds("F", positions, built.index, built.map);
    const { scale, pan } = fitBox(cardsBox(group, positions, new Map())!, positions.get("F")!, viewport);
    const inside = (id: string) => {
      const p = positions.get(id)!;
      const [left, right] = [p.x - 78, p.x + 78 + 15].map((x) => pan.x + x * scale);
      const [top, bottom] = [p.y - 116 - 17, p.y + 116].map((y) => pan.y + y * scale);
      return left >= 0 && top >= 0 && right <= viewport.width && bottom <= viewport.height;
    };
    return { group, inside };
  }

  it("is the focus, its parents, partners and shown children; siblings and hidden children are not in it", () => {
    const { index, map, layout } = family(3, 10, 2);
    const { positions } = layout("F");
    expect(familyGroupIds("F", positions, index, map).sort()).toEqual(
      ["F", "P1", "P2", "r01", "r02", ...Array.from({ length: 8 }, (_, i) => `c0${i + 1}`)].sort(),
    );
    expect(familyGroupIds("nobody", positions, index, map)).toEqual([]);
  });

  it.each([
    // siblings, children, partners, viewport (the chart at 1360 × 900 and at 1920 × 1080)
    [2, 3, 1, { width: 1000, height: 470 }],
    [2, 3, 1, { width: 1560, height: 650 }],
    [0, 8, 2, { width: 1000, height: 470 }],
    [5, 0, 0, { width: 1000, height: 470 }],
    [0, 1, 0, { width: 1560, height: 650 }],
  ])("with %d siblings, %d children and %d partners, every card of the group stands inside %o", (siblings, children, partners, viewport) => {
    const { group, inside } = fitted(family(siblings, children, partners), viewport);
    for (const id of group) expect(inside(id), id).toBe(true);
  });

  it("fits at scale 1 when the group fits, centred on the group rather than on the focus", () => {
    const box = { left: -100, top: -600, right: 300, bottom: 100 };
    const view = fitBox(box, { x: 0, y: 0 }, { width: 2000, height: 1000 });
    expect(view.scale).toBe(1);
    expect(view.pan).toEqual(panToCentre({ x: 100, y: -250 }, 1, { width: 2000, height: 1000 }));
  });

  it("keeps the focus in the middle across a direction the group cannot fit even at the least scale", () => {
    const box = { left: -3000, top: -150, right: 300, bottom: 150 };
    const view = fitBox(box, { x: 0, y: 0 }, { width: 800, height: 600 });
    expect(view.scale).toBe(MIN_SCALE);
    expect(view.pan).toEqual(panToCentre({ x: 0, y: 0 }, MIN_SCALE, { width: 800, height: 600 }));
  });

  it("measures cards as drawn, and buttons above and beside them", () => {
    const positions = new Map([["a", { x: 0, y: 0 }]]);
    expect(cardsBox(["a"], positions, new Map([["a", { width: 100, height: 300 }]]))).toEqual({ left: -50, top: -167, right: 65, bottom: 150 });
    expect(cardsBox(["ghost"], positions, new Map())).toBeNull();
  });

  it.each([
    [900 - 65, 300, 535],
    [640 - 65, 400, 380],
    [1080 - 65, 200, 720],
  ])("with %d available and %d taken, the viewport is %d high", (available, others, height) =>
    expect(viewportHeight(available, others)).toBe(height));
});

describe("the quick card's place", () => {
  const viewport = { width: 1000, height: 600 };
  const quick = { width: 310, height: 250 };
  const cover = (card: { left: number; top: number; right: number; bottom: number }, at: { x: number; y: number }) =>
    Math.max(0, Math.min(card.right, at.x + quick.width) - Math.max(card.left, at.x)) > 0 &&
    Math.max(0, Math.min(card.bottom, at.y + quick.height) - Math.max(card.top, at.y)) > 0;

  it.each([
    // the card it belongs to (viewport pixels, buttons included), where the quick card goes
    ["a card in the middle", { left: 422, top: 167, right: 593, bottom: 400 }, { x: 674, y: 16 }],
    ["a partner's card at the top right", { left: 642, top: 40, right: 813, bottom: 273 }, { x: 16, y: 16 }],
    ["a card across both top corners", { left: 20, top: 20, right: 980, bottom: 200 }, { x: 674, y: 216 }],
    ["a wide card under both top corners", { left: 100, top: 10, right: 700, bottom: 300 }, { x: 674, y: 316 }],
    ["a card low at the right", { left: 600, top: 300, right: 990, bottom: 590 }, { x: 674, y: 16 }],
  ])("%s: no cover", (_name, card, place) => {
    const at = quickCardPlace(card, quick, viewport);
    expect(at).toEqual(place);
    expect(cover(card, at)).toBe(false);
  });

  it("covers as little as it can when the card fills the viewport", () => {
    const card = { left: 0, top: 0, right: 1000, bottom: 590 };
    const at = quickCardPlace(card, quick, viewport);
    expect(at.x).toBeGreaterThanOrEqual(QUICK_MARGIN);
    expect(at.x + quick.width).toBeLessThanOrEqual(viewport.width - QUICK_MARGIN);
  });

  it("places a card's box under the stage's scale and pan", () => {
    expect(cardInViewport({ x: 220, y: -420 }, { width: 156, height: 232 }, 0.5, { x: 500, y: 300 })).toEqual({
      left: 500 + 142 * 0.5,
      top: 300 + (-536 - 17) * 0.5,
      right: 500 + (298 + 15) * 0.5,
      bottom: 300 + -304 * 0.5,
    });
  });
});
