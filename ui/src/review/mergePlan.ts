// The side-by-side comparison of two possible duplicates and the validity of their merge plan.
import type { MergeDecision, MergePlanInput, Person, Relationship, Source } from "../api/types";
import { decodeEntities, factLabel } from "../lib/text";
import { kindLabel } from "../people/personText";

export type SectionKey = "name" | "birth" | "death" | "relationships" | "sources" | "notes";
export type SectionState = "same" | "conflict" | "only-left" | "only-right";
export type MergeSection = { key: SectionKey; label: string; left: string[]; right: string[]; state: SectionState };

export const SECTION_LABELS: Record<SectionKey, string> = {
  name: "Names",
  birth: "Birth",
  death: "Death",
  relationships: "Parents, spouses, children & siblings",
  sources: "Sources & citations",
  notes: "Research notes",
};

export type ComparisonInput = { people: Person[]; relationships: Relationship[]; sources: Source[] };

export function mergePair(people: Person[], personIds: string[]): [Person, Person] | null {
  const found = personIds
    .map((id) => people.find((person) => person.id === id))
    .filter((person): person is Person => person !== undefined);
  return found.length >= 2 ? [found[0], found[1]] : null;
}

function sourceText(sources: Source[], id: string): string {
  const source = sources.find((candidate) => candidate.id === id);
  return source?.citation || source?.title || "Untitled source";
}

function sectionValues(key: SectionKey, person: Person, input: ComparisonInput): string[] {
  const facts = (kind: string) =>
    person.facts.filter((fact) => fact.kind === kind).map((fact) => factLabel(fact.kind, fact.dateText, fact.place));
  switch (key) {
    case "name":
      return [person.name, ...person.variants];
    case "birth":
      return facts("birth");
    case "death":
      return facts("death");
    case "relationships":
      return input.relationships
        .filter((link) => link.fromId === person.id || link.toId === person.id)
        .map((link) => {
          const otherId = link.fromId === person.id ? link.toId : link.fromId;
          const other = input.people.find((candidate) => candidate.id === otherId)?.name ?? "Unknown person";
          return `${kindLabel(link.kind)}: ${other}`;
        });
    case "sources": {
      const ids = [...new Set(person.facts.map((fact) => fact.sourceId).filter((id): id is string => !!id))];
      return ids.map((id) => sourceText(input.sources, id));
    }
    case "notes":
      return person.notes ? [decodeEntities(person.notes)] : [];
  }
}

export function sectionState(left: string[], right: string[]): SectionState {
  if (left.length === 0 && right.length === 0) return "same";
  if (left.length === 0) return "only-right";
  if (right.length === 0) return "only-left";
  return left.join("|").toLowerCase() === right.join("|").toLowerCase() ? "same" : "conflict";
}

export function buildSections(left: Person, right: Person, input: ComparisonInput): MergeSection[] {
  return (Object.keys(SECTION_LABELS) as SectionKey[]).map((key) => {
    const leftValues = sectionValues(key, left, input);
    const rightValues = sectionValues(key, right, input);
    return { key, label: SECTION_LABELS[key], left: leftValues, right: rightValues, state: sectionState(leftValues, rightValues) };
  });
}

export function conflictKeys(sections: MergeSection[]): SectionKey[] {
  return sections.filter((section) => section.state === "conflict").map((section) => section.key);
}

export function planValid(plan: MergePlanInput | null | undefined, conflicts: SectionKey[]): boolean {
  return !!plan && conflicts.every((key) => plan.decisions[key] !== undefined);
}

// The labels of the conflicting sections the plan has no choice for yet, in section order.
export function pendingChoices(plan: MergePlanInput | null | undefined, personIds: string[], input: ComparisonInput): string[] {
  const pair = mergePair(input.people, personIds);
  if (!plan || !pair) return [];
  return buildSections(pair[0], pair[1], input)
    .filter((section) => section.state === "conflict" && plan.decisions[section.key] === undefined)
    .map((section) => section.label);
}

// The labels are joined with middle dots: one of them holds commas itself.
export function pendingChoicesText(labels: string[]): string {
  return `Before merging, choose a primary treatment for ${labels.join(" · ")}.`;
}

function firstBirthId(person: Person): string | null {
  return person.facts.find((fact) => fact.kind === "birth")?.id ?? null;
}

export function applyChoice(
  plan: MergePlanInput,
  section: SectionKey,
  choice: MergeDecision,
  left: Person,
  right: Person,
): MergePlanInput {
  const primaryName = section === "name" ? (choice === "right" ? right.name : left.name) : plan.primaryName;
  let preferredBirthFactId = plan.preferredBirthFactId ?? null;
  if (section === "birth" && choice !== "both") preferredBirthFactId = firstBirthId(choice === "left" ? left : right);
  return { primaryName, preferredBirthFactId, decisions: { ...plan.decisions, [section]: choice } };
}

export function matchingSummary(count: number): string {
  return `Show ${count} matching section${count === 1 ? "" : "s"}`;
}
