import type { Fact, Person, Relationship, RelationshipKind } from "../api/types";

// Small people and links for the chart's tests.

export function person(id: string, name = id, extra: Partial<Person> = {}): Person {
  return {
    id,
    name,
    variants: [],
    notes: "",
    livingStatus: "unknown",
    sex: "",
    version: 1,
    preferredBirthFactId: null,
    facts: [],
    ...extra,
  } as Person;
}

export function fact(kind: string, dateText: string): Fact {
  return { id: `${kind}-${dateText}`, personId: "", kind, dateText, place: "", detail: "", provenance: "", sourceId: null };
}

export function rel(id: string, fromId: string, toId: string, kind: RelationshipKind = "biological_parent"): Relationship {
  return { id, fromId, toId, kind, provenance: "", sourceId: null };
}
