import type { Person, Relationship, RelationshipKind } from "../api/types";
import { person, rel } from "./fixtures";

// A deterministic family tree of the given size for the chart's benchmarks: founding couples,
// then generations of children who marry people from outside or from another family (which
// joins the families into one connected tree), with a few adoptive, step and unknown links and
// some large families.
export function generatedTree(size: number, seed = 20_241_213): { people: Person[]; relationships: Relationship[] } {
  let state = seed >>> 0;
  const random = () => {
    state = (Math.imul(state, 1_664_525) + 1_013_904_223) >>> 0;
    return state / 2 ** 32;
  };
  const given = ["Ann", "Bea", "Cole", "Dora", "Evan", "Finn", "Gwen", "Hugh", "Iris", "Jude", "Kit", "Lena", "Mara", "Ned"];
  const family = ["Lee", "Moss", "Hartley", "Corriden", "Vale", "Ashby", "Penrose", "Quill", "Rook", "Sable"];
  const people: Person[] = [];
  const relationships: Relationship[] = [];
  const add = () => {
    const id = `I${people.length}`;
    const name = `${given[Math.floor(random() * given.length)]} ${family[Math.floor(random() * family.length)]}`;
    people.push(person(id, name, { sex: random() < 0.5 ? "F" : "M" }));
    return id;
  };
  const link = (from: string, to: string, kind: RelationshipKind) =>
    relationships.push(rel(`R${relationships.length}`, from, to, kind));
  const couples: [string, string][] = [];
  const unmarried: string[] = [];
  for (let i = 0; i < Math.max(1, Math.floor(size / 200)); i += 1) {
    const pair: [string, string] = [add(), add()];
    link(pair[0], pair[1], "spouse");
    couples.push(pair);
  }
  for (let next = 0; people.length < size; next += 1) {
    const [a, b] = couples[next % couples.length];
    const count = random() < 0.05 ? 10 + Math.floor(random() * 12) : Math.floor(random() * 6);
    for (let c = 0; c < count && people.length < size; c += 1) {
      const child = add();
      const roll = random();
      const kind: RelationshipKind = roll < 0.9 ? "biological_parent" : roll < 0.95 ? "adoptive_parent" : roll < 0.98 ? "step_parent" : "unknown_parent";
      link(a, child, kind);
      link(b, child, kind);
      if (random() < 0.6 && people.length < size) {
        const fromAnotherFamily = unmarried.length > 0 && random() < 0.35;
        const partner = fromAnotherFamily ? unmarried.splice(Math.floor(random() * unmarried.length), 1)[0] : add();
        link(child, partner, random() < 0.8 ? "spouse" : "partner");
        couples.push([child, partner]);
      } else {
        unmarried.push(child);
      }
    }
  }
  return { people, relationships };
}
