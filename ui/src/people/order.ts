import type { Person } from "../api/types";

// Lists of people are ordered by name, then id, with the page's locale-aware comparison.
const collator = new Intl.Collator();

export function compareName(a: Pick<Person, "name" | "id">, b: Pick<Person, "name" | "id">): number {
  return collator.compare(a.name, b.name) || collator.compare(a.id, b.id);
}
