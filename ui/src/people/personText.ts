import type { FactInput, Person, PersonInput, Relationship, RelationshipKind, Source, SourceDraft } from "../api/types";

// Pure texts and draft handling of the People view and its dialogs.

export const LIST_LIMIT = 200;

export const factKinds = [
  "birth",
  "death",
  "baptism",
  "marriage",
  "divorce",
  "engagement",
  "adoption",
  "burial",
  "residence",
  "immigration",
  "emigration",
  "naturalization",
  "census",
  "military",
  "occupation",
  "ordination",
  "retirement",
  "probate",
  "medical",
  "other",
] as const;

export const relationshipKindLabels: ReadonlyArray<readonly [RelationshipKind, string]> = [
  ["biological_parent", "Biological parent"],
  ["adoptive_parent", "Adoptive parent"],
  ["step_parent", "Step parent"],
  ["unknown_parent", "Parent, type unknown"],
  ["spouse", "Spouse"],
  ["partner", "Partner"],
];

export function capitalized(text: string): string {
  return text.charAt(0).toUpperCase() + text.slice(1);
}

export function isParentKind(kind: string): boolean {
  return kind.endsWith("_parent");
}

export function kindLabel(kind: string): string {
  return relationshipKindLabels.find(([entry]) => entry === kind)?.[1] ?? kind;
}

export type RelationshipDraft = {
  id?: string;
  fromId: string;
  toId: string;
  kind: RelationshipKind;
  sourceId: string | null;
};

export function emptyRelationshipDraft(): RelationshipDraft {
  return { fromId: "", toId: "", kind: "biological_parent", sourceId: null };
}

export function emptySourceDraft(): SourceDraft {
  return { title: "", url: "", citation: "", notes: "" };
}

function blankFact(kind: string): FactInput {
  return { kind, dateText: "", place: "", detail: "", sourceId: null };
}

export function newPersonDraft(): PersonInput {
  return { name: "", variants: [], notes: "", livingStatus: "unknown", sex: "", facts: [blankFact("birth")] };
}

export function addedFact(): FactInput {
  return blankFact("other");
}

export function toPersonInput(person: Person): PersonInput {
  return {
    id: person.id,
    name: person.name,
    variants: [...person.variants],
    notes: person.notes,
    livingStatus: person.livingStatus,
    sex: person.sex,
    facts: person.facts.map((fact) => ({
      id: fact.id,
      kind: fact.kind,
      dateText: fact.dateText,
      place: fact.place,
      detail: fact.detail,
      sourceId: fact.sourceId,
    })),
  };
}

export function variantsText(variants: readonly string[]): string {
  return variants.join(",");
}

export function splitVariants(text: string): string[] {
  return text
    .split(",")
    .map((part) => part.trim())
    .filter((part) => part !== "");
}

// The arguments of save_person: a deep copy, the variants taken from the "Other names" text.
// Absent ids stay absent keys, so the back end creates the person and the new facts.
export function personSaveInput(draft: PersonInput, otherNamesText: string): PersonInput {
  const input: PersonInput = {
    name: draft.name,
    variants: splitVariants(otherNamesText),
    notes: draft.notes,
    livingStatus: draft.livingStatus,
    sex: draft.sex ?? "",
    facts: draft.facts.map((fact) => {
      const copy: FactInput = {
        kind: fact.kind,
        dateText: fact.dateText,
        place: fact.place,
        detail: fact.detail,
        sourceId: fact.sourceId ?? null,
      };
      return fact.id === undefined ? copy : { id: fact.id, ...copy };
    }),
  };
  return draft.id === undefined ? input : { id: draft.id, ...input };
}

export function canSavePerson(draft: Pick<PersonInput, "name">, saving: boolean): boolean {
  return !saving && draft.name.trim() !== "";
}

export function canSaveRelationship(draft: RelationshipDraft, saving: boolean): boolean {
  return !saving && draft.toId !== "" && draft.fromId !== draft.toId;
}

export function canSaveSource(draft: SourceDraft, saving: boolean): boolean {
  return !saving && draft.title.trim() !== "";
}

const keysOfList = new WeakMap<readonly Person[], string[]>();

// Lower-cased "name variants…" per person, built once per list (and shared by every search of
// that list: the People view's and the person selects') so each keystroke only scans.
export function searchKeys(people: readonly Person[]): string[] {
  let keys = keysOfList.get(people);
  if (!keys) {
    keys = people.map((person) => `${person.name} ${person.variants.join(" ")}`.toLowerCase());
    keysOfList.set(people, keys);
  }
  return keys;
}

export function matchPeople(
  people: readonly Person[],
  keys: readonly string[],
  searchText: string,
  placeFilterIds: ReadonlySet<string> | null,
): Person[] {
  const needle = searchText.trim().toLowerCase();
  const found: Person[] = [];
  for (let index = 0; index < people.length; index += 1) {
    const person = people[index];
    if (placeFilterIds && !placeFilterIds.has(person.id)) continue;
    if (needle === "" || keys[index].includes(needle)) found.push(person);
  }
  return found;
}

export function firstFactDate(person: Person, kind: string): string {
  return person.facts.find((fact) => fact.kind === kind)?.dateText ?? "";
}

export function personRowLine(person: Person): string {
  const death = firstFactDate(person, "death");
  const line = firstFactDate(person, "birth") || "Dates unknown";
  return death ? `${line} — ${death}` : line;
}

// A person as a choice in a list: the name, then the dates the people list shows, when any are
// known, so that two people of one name can be told apart.
export function choiceText(person: Person): string {
  const name = person.name.trim() === "" ? "Unnamed person" : person.name;
  const known = firstFactDate(person, "birth") !== "" || firstFactDate(person, "death") !== "";
  return known ? `${name} · ${personRowLine(person)}` : name;
}

export function initialOf(name: string): string {
  return name.charAt(0).toUpperCase();
}

export function statusText(livingStatus: string): string {
  return livingStatus === "unknown" ? "Living status unknown" : livingStatus;
}

export function citationText(
  fact: { sourceId: string | null; provenance: string },
  sources: readonly Source[],
): string {
  if (fact.sourceId !== null) return sources.find((source) => source.id === fact.sourceId)?.title ?? "Cited source";
  return fact.provenance === "gedcom" ? "Imported from GEDCOM · no citation" : "User-entered · no citation";
}

export function relationLineText(
  personId: string,
  relationship: Relationship,
  personName: (id: string) => string,
): string {
  const parent = isParentKind(relationship.kind);
  if (relationship.fromId === personId) {
    const other = personName(relationship.toId);
    return parent ? `Parent of ${other}` : `${kindLabel(relationship.kind)} of ${other}`;
  }
  const other = personName(relationship.fromId);
  return parent ? `Child of ${other}` : `${kindLabel(relationship.kind)} of ${other}`;
}

export function sourceSummary(count: number): string {
  return `${count} source${count === 1 ? "" : "s"} in this tree`;
}
