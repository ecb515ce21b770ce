import { bench, describe } from "vitest";
import { generatedTree } from "./generatedTree";
import {
  buildPeopleMap,
  buildRelationshipIndex,
  drawnEdges,
  findHomePath,
  hiddenParentCount,
  layoutFamilyGroup,
  visibleRelationships,
} from "./layout";

// What the Tree view computes on a 100,000-person tree: the index and people map once per
// loaded tree core, then a layout, its edges and its "Show parents" counts per focus change,
// and the home path.
const { people, relationships } = generatedTree(100_000);
const index = buildRelationshipIndex(relationships);
const map = buildPeopleMap(people);
const limits = { siblings: 8, children: 8 };
let turn = 0;
const nextFocus = () => people[(turn = (turn + 7919) % people.length)].id;

describe(`chart on ${people.length} people and ${relationships.length} relationships`, () => {
  bench("index and people map, once per tree core", () => {
    buildRelationshipIndex(relationships);
    buildPeopleMap(people);
  });

  bench("layout of one focus with its edges and hidden-parent counts", () => {
    const layout = layoutFamilyGroup(nextFocus(), [], limits, index, map);
    drawnEdges(visibleRelationships(layout.visibleIds, index), layout.positions, new Map(), new Set());
    for (const id of layout.visibleIds) hiddenParentCount(id, layout.positions, index, map);
  });

  // The generated families are joined, so most foci are reachable and far from the first person.
  // The first path for a Home person walks the whole tree; later foci read the walk back.
  bench("home path, the first for a new Home person (a whole walk)", () => {
    findHomePath(nextFocus(), people[0].id, relationships, index);
  });

  bench("home path for a later focus", () => {
    findHomePath(people[0].id, nextFocus(), relationships, index);
  });
});
