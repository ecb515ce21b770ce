// Cleanup suggestions and separate branches, computed in the page from the open tree.
import type { Person, Relationship } from "../api/types";

export type CleanupCategory = "unknown" | "missingName" | "isolated" | "minimal";
export type CleanupFilter = "all" | CleanupCategory;

export const CLEANUP_CATEGORIES: { key: CleanupFilter; label: string }[] = [
  { key: "all", label: "All suggestions" },
  { key: "unknown", label: "Named ?" },
  { key: "missingName", label: "Missing name" },
  { key: "isolated", label: "No relationships" },
  { key: "minimal", label: "Minimal information" },
];

export const CLEANUP_LIMIT = 200;
export const INTENTIONAL_UNKNOWNS_KEY = "brevanty.intentional-unknowns";

export type CleanupRecord = {
  person: Person;
  categories: CleanupCategory[];
  evidence: string;
  intentional: boolean;
};

export type DisconnectedGroup = {
  fingerprint: string;
  memberIds: string[];
  members: Person[];
  acknowledged: boolean;
};

const byName = new Intl.Collator(undefined).compare;

// The back end computes the same text for a branch: ids in code-unit order, joined with "|".
export function groupFingerprint(ids: string[]): string {
  return [...ids].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0)).join("|");
}

function categoriesOf(person: Person, linkCount: number): CleanupCategory[] {
  const trimmed = person.name.trim();
  const words = trimmed.split(/\s+/).filter((word) => word !== "");
  const categories: CleanupCategory[] = [];
  if (trimmed === "?") categories.push("unknown");
  if (words.length < 2 || words.includes("?")) categories.push("missingName");
  if (linkCount === 0) categories.push("isolated");
  if (person.facts.length === 0 && person.notes.trim() === "" && person.variants.length === 0) categories.push("minimal");
  return categories;
}

function evidenceOf(linkCount: number): string {
  if (linkCount === 0) return "No relationships recorded; this person is truly isolated.";
  return `Connected through ${linkCount} recorded relationship${linkCount === 1 ? "" : "s"}.`;
}

function components(people: Person[], links: Map<string, Set<string>>): string[][] {
  const assigned = new Set<string>();
  const result: string[][] = [];
  for (const person of people) {
    if (assigned.has(person.id)) continue;
    const component: string[] = [];
    const stack = [person.id];
    assigned.add(person.id);
    while (stack.length > 0) {
      const id = stack.pop()!;
      component.push(id);
      for (const linked of links.get(id) ?? []) {
        if (assigned.has(linked)) continue;
        assigned.add(linked);
        stack.push(linked);
      }
    }
    result.push(component);
  }
  return result;
}

export function buildCleanupRecords(
  people: Person[],
  relationships: Relationship[],
  intentionalUnknownIds: string[],
  intentionalGroups: string[],
): { records: CleanupRecord[]; groups: DisconnectedGroup[] } {
  const links = new Map<string, Set<string>>(people.map((person) => [person.id, new Set<string>()]));
  for (const link of relationships) {
    links.get(link.fromId)?.add(link.toId);
    links.get(link.toId)?.add(link.fromId);
  }
  const byId = new Map(people.map((person) => [person.id, person]));
  const groups = components(people, links)
    .filter((component) => component.length > 1 && component.length < people.length)
    .map((component) => {
      const fingerprint = groupFingerprint(component);
      const memberIds = fingerprint.split("|");
      const members = component.map((id) => byId.get(id)!).sort((a, b) => byName(a.name, b.name));
      return { fingerprint, memberIds, members, acknowledged: intentionalGroups.includes(fingerprint) };
    })
    .sort((a, b) => byName(a.members[0].name, b.members[0].name));

  const records = people
    .map((person) => {
      const linkCount = links.get(person.id)?.size ?? 0;
      return {
        person,
        categories: categoriesOf(person, linkCount),
        evidence: evidenceOf(linkCount),
        intentional: intentionalUnknownIds.includes(person.id),
      };
    })
    .filter((record) => record.categories.length > 0)
    .sort((a, b) => b.categories.length - a.categories.length || byName(a.person.name, b.person.name));
  return { records, groups };
}

export function filterRecords(records: CleanupRecord[], filter: CleanupFilter): CleanupRecord[] {
  return filter === "all" ? records : records.filter((record) => record.categories.includes(filter));
}

export function readIntentionalUnknowns(stored: string | null): string[] {
  try {
    const value: unknown = JSON.parse(stored ?? "[]");
    return Array.isArray(value) ? value.filter((id): id is string => typeof id === "string") : [];
  } catch {
    return [];
  }
}

export function branchNames(group: DisconnectedGroup, shown: number): string {
  const names = group.members.slice(0, shown).map((person) => person.name || "Unnamed person").join(" · ");
  return names;
}

export function deleteConfirmText(count: number): string {
  return `Delete ${count} selected record${count === 1 ? "" : "s"}? Relationships and facts shown in the preview will be removed. This cannot be undone.`;
}
