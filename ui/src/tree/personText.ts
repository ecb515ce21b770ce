import type { Person } from "../api/types";
import { isParentKind, type PathStep } from "./layout";

// Texts the Tree view and the Home person chooser show about people.

export const FINDER_LIMIT = 6;
export const CHOOSER_LIMIT = 30;

function firstFactDate(person: Person, kind: string): string {
  return person.facts.find((fact) => fact.kind === kind)?.dateText ?? "";
}

// The first run of exactly four digits, or the whole text when there is none.
export function yearText(dateText: string): string {
  if (dateText === "") return "";
  return /(?<!\d)\d{4}(?!\d)/.exec(dateText)?.[0] ?? dateText;
}

export function lifeSpanText(person: Person): string {
  const birth = yearText(firstFactDate(person, "birth"));
  const death = yearText(firstFactDate(person, "death"));
  const living = person.livingStatus === "living";
  if (birth && death) return `${birth}–${death}`;
  if (birth && living) return `${birth}–Living`;
  if (birth) return `${birth}–`;
  if (death) return `Died ${death}`;
  if (living) return "Living";
  return "Dates unknown";
}

export type SexCategory = "woman" | "man" | "neutral";

export function sexCategory(person: Pick<Person, "sex">): SexCategory {
  const sex = person.sex.trim().toLowerCase();
  if (sex === "f" || sex === "female" || sex === "woman") return "woman";
  if (sex === "m" || sex === "male" || sex === "man") return "man";
  return "neutral";
}

// "biological", "adoptive", "step", "unknown" for the parent kinds.
function kindWord(kind: string): string {
  return kind.replace("_parent", "").replace("_", " ");
}

type Direction = "up" | "down" | "none";

function direction(step: PathStep): Direction {
  if (!isParentKind(step.relationship.kind)) return "none";
  return step.fromId === step.relationship.fromId ? "down" : "up";
}

function generationWord(steps: number, up: boolean): string {
  const [one, two] = up ? ["parent", "grandparent"] : ["child", "grandchild"];
  if (steps === 1) return one;
  return "great-".repeat(Math.max(0, steps - 2)) + two;
}

export function relationshipStepLabel(step: PathStep): string {
  const { kind } = step.relationship;
  if (!isParentKind(kind)) return kind;
  return `${kindWord(kind)} ${direction(step) === "down" ? "child" : "parent"}`;
}

// How the focus is related to the Home person, read along the home path.
export function relationshipPhrase(homeName: string, path: readonly PathStep[]): string {
  if (path.length === 0) return "Home person";
  const directions = new Set(path.map(direction));
  if (directions.size === 1 && !directions.has("none")) {
    const kinds = new Set(path.map((step) => step.relationship.kind));
    const [only] = kinds;
    let qualifier = "";
    let suffix = "";
    if (kinds.size > 1) suffix = " (mixed parentage types)";
    else if (only === "unknown_parent") suffix = " (parentage type unknown)";
    else qualifier = `${kindWord(only)} `;
    return `${homeName}'s ${qualifier}${generationWord(path.length, directions.has("up"))}${suffix}`;
  }
  return `${homeName}'s ${path.map(relationshipStepLabel).join(" → ")}`;
}

export function siblingCountText(count: number): string {
  if (count === 0) return "No recorded siblings";
  return count === 1 ? "1 recorded sibling" : `${count} recorded siblings`;
}

// The word stays plural for one: the button names the branch, not the count.
export function moreButtonText(remaining: number, branch: "siblings" | "children"): string {
  return `Show ${Math.min(12, remaining)} more ${branch}`;
}

export function showParentsLabel(hidden: number, name: string): string {
  return `Show ${hidden} parent${hidden === 1 ? "" : "s"} for ${name}`;
}

function searchText(person: Person): string {
  return `${person.name} ${person.variants.join(" ")}`.toLowerCase();
}

// The finder tests the text as typed: only its emptiness ignores blanks.
export function finderMatches(people: readonly Person[], finderText: string): Person[] {
  if (finderText.trim() === "") return [];
  const needle = finderText.toLowerCase();
  const found: Person[] = [];
  for (const person of people) {
    if (searchText(person).includes(needle)) found.push(person);
    if (found.length === FINDER_LIMIT) break;
  }
  return found;
}

export function chooserMatches(people: readonly Person[], searchTextValue: string): Person[] {
  const needle = searchTextValue.trim().toLowerCase();
  const found: Person[] = [];
  for (const person of people) {
    if (needle === "" || searchText(person).includes(needle)) found.push(person);
    if (found.length === CHOOSER_LIMIT) break;
  }
  return found;
}

// The chooser's small line: whole date texts, not years.
export function chooserLine(person: Person): string {
  const death = firstFactDate(person, "death");
  let line = firstFactDate(person, "birth") || "Birth unknown";
  if (death) line += ` — ${death}`;
  if (person.sex !== "") line += ` · ${person.sex}`;
  return line;
}

export function homePanelLine(homePersonId: string | null, people: readonly Person[]): string {
  if (homePersonId === null) return "Choose the person who should anchor your family tree.";
  const name = people.find((person) => person.id === homePersonId)?.name ?? "A selected person";
  return `${name} anchors your tree.`;
}
