// The change offered for an issue before (or without) the local model, and the birthplace
// classification draft.
import type {
  BirthplaceAlternativeInput,
  BirthplaceResolutionInput,
  Fact,
  Issue,
  IssueSuggestion,
  Person,
  Relationship,
  ResolutionInput,
} from "../api/types";
import { factLabel } from "../lib/text";
import { choiceText, kindLabel } from "../people/personText";

export function defaultProposal(issue: Issue, people: Person[]): ResolutionInput | null {
  if (issue.proposedFactId) return { operation: "remove_fact", factId: issue.proposedFactId };
  if (issue.kind === "duplicate" && issue.personIds.length === 2) {
    const survivorId = issue.mergeCandidate?.survivorId ?? issue.personIds[0];
    const duplicateId = issue.mergeCandidate?.duplicateId ?? issue.personIds[1];
    const survivor = people.find((person) => person.id === survivorId);
    return {
      operation: "merge_people",
      survivorId,
      duplicateId,
      mergePlan: {
        primaryName: survivor?.name ?? "",
        preferredBirthFactId: survivor?.preferredBirthFactId ?? null,
        decisions: {},
      },
    };
  }
  return null;
}

// The model's proposal replaces the default, but a merge keeps the plan the user is building:
// the model sends none.
export function draftFromSuggestion(
  suggestion: IssueSuggestion,
  current: ResolutionInput | null,
): ResolutionInput | null {
  if (!suggestion.proposal) return current;
  const copy = { ...suggestion.proposal };
  if (copy.operation === "merge_people" && current?.operation === "merge_people") copy.mergePlan = current.mergePlan;
  return copy;
}

export const SUGGESTION_FALLBACK: IssueSuggestion = {
  explanation: "Local AI could not prepare an alternate suggestion. The safe review action remains available.",
  limitations: "Check Ollama in Settings, then select another issue to retry.",
  proposal: null,
  cached: false,
};

export function personName(people: Person[], id: string | null | undefined): string {
  return people.find((person) => person.id === id)?.name ?? "Unknown";
}

export function mergeQuestion(people: Person[], draft: Pick<ResolutionInput, "survivorId" | "duplicateId">): string {
  const duplicate = personName(people, draft.duplicateId);
  const survivor = personName(people, draft.survivorId);
  return `Merge ${duplicate} into ${survivor}?\n\nFacts, relationships, notes, media references, and citations will be preserved. You can undo the merge if no later change is made.`;
}

// "Keep this person": two people of one name told apart by their dates.
export function personChoice(people: Person[], id: string): string {
  const person = people.find((entry) => entry.id === id);
  return person ? choiceText(person) : "Unknown";
}

// The relationship a connection issue is about: the first with both ends among its people.
export function issueRelationship<R extends Pick<Relationship, "fromId" | "toId">>(
  issue: Pick<Issue, "personIds">,
  relationships: R[],
): R | undefined {
  return relationships.find((link) => issue.personIds.includes(link.fromId) && issue.personIds.includes(link.toId));
}

const RECORDED_RELATIONSHIP = /^Recorded relationship: ([a-z_]+)$/;
const LINK_ENDS = /^(\S+) \u2192 (\S+)$/;

// An evidence line as the user reads it: a relationship in the words of the relationship
// dialog, and the two ends of a circular link by name rather than by record id.
export function evidenceText(line: string, people: Person[]): string {
  const kind = RECORDED_RELATIONSHIP.exec(line)?.[1];
  if (kind) return `Recorded relationship: ${kindLabel(kind)}`;
  const ends = LINK_ENDS.exec(line);
  if (ends) {
    const [from, to] = [ends[1], ends[2]].map((id) => people.find((person) => person.id === id)?.name);
    if (from !== undefined && to !== undefined) return `${from} \u2192 ${to}`;
  }
  return line;
}

export function removedFactLabel(people: Person[], factId: string | null | undefined): string {
  for (const person of people) {
    const fact = person.facts.find((candidate) => candidate.id === factId);
    if (fact) return factLabel(fact.kind, fact.dateText, fact.place);
  }
  return "the conflicting fact";
}

// Choosing the other person makes the former survivor the duplicate; the plan stays as it is.
export function chooseSurvivor(draft: ResolutionInput, survivorId: string): ResolutionInput {
  if (survivorId === draft.survivorId) return draft;
  return { ...draft, survivorId, duplicateId: draft.survivorId };
}

export const BIRTHPLACE_RELATIONS: { value: BirthplaceAlternativeInput["relation"]; text: string }[] = [
  { value: "same_historical_place", text: "Same historical place or alternate name" },
  { value: "alternative_within_preferred", text: "This place is within the preferred place" },
  { value: "preferred_within_alternative", text: "Preferred place is within this place" },
  { value: "unresolved_conflict", text: "Unresolved conflict" },
];

export const BIRTHPLACE_INCOMPLETE = "Choose a preferred display place and classify every other birthplace.";

export function recordedBirthplaces(issue: Issue, people: Person[]): Fact[] {
  const person = people.find((candidate) => candidate.id === issue.personIds[0]);
  return (person?.facts ?? []).filter((fact) => fact.kind === "birth" && fact.place.trim() !== "");
}

export function choosePreferred(factId: string): BirthplaceResolutionInput {
  return { preferredFactId: factId, alternatives: [] };
}

// A new classification goes to the end, so the list keeps the order of the last choices.
export function classifyBirthplace(
  draft: BirthplaceResolutionInput,
  factId: string,
  relation: BirthplaceAlternativeInput["relation"] | "",
): BirthplaceResolutionInput {
  const others = draft.alternatives.filter((alternative) => alternative.factId !== factId);
  return { ...draft, alternatives: relation === "" ? others : [...others, { factId, relation }] };
}

export function birthplaceComplete(draft: BirthplaceResolutionInput, facts: Fact[]): boolean {
  if (!draft.preferredFactId) return false;
  return facts
    .filter((fact) => fact.id !== draft.preferredFactId)
    .every((fact) => draft.alternatives.some((alternative) => alternative.factId === fact.id));
}
