import { describe, expect, it } from "vitest";
import type { Person, Relationship, RelationshipKind } from "../api/types";
import {
  canSavePerson,
  canSaveRelationship,
  canSaveSource,
  citationText,
  matchPeople,
  newPersonDraft,
  personRowLine,
  personSaveInput,
  relationLineText,
  searchKeys,
  sourceSummary,
  splitVariants,
  statusText,
  toPersonInput,
  variantsText,
} from "./personText";

function person(id: string, name: string, variants: string[] = [], facts: Array<[string, string]> = []): Person {
  return {
    id,
    name,
    variants,
    notes: "",
    livingStatus: "unknown",
    sex: "",
    version: 1,
    preferredBirthFactId: null,
    facts: facts.map(([kind, dateText], index) => ({ id: `${id}-f${index}`, personId: id, kind, dateText, place: "", detail: "", provenance: "gedcom", sourceId: null })),
  };
}

describe("the editor's draft", () => {
  it("a new draft holds one blank birth fact and no ids", () => {
    const draft = newPersonDraft();
    expect(draft).toEqual({ name: "", variants: [], notes: "", livingStatus: "unknown", sex: "", facts: [{ kind: "birth", dateText: "", place: "", detail: "", sourceId: null }] });
    expect("id" in draft || "id" in draft.facts[0]).toBe(false);
  });

  it("an existing person opens without personId and provenance, variants joined with no blank", () => {
    const stored = person("p", "Ann", ["Smith", "Smyth"], [["birth", "1850"]]);
    const draft = toPersonInput(stored);
    expect(draft.facts[0]).toEqual({ id: "p-f0", kind: "birth", dateText: "1850", place: "", detail: "", sourceId: null });
    expect(variantsText(draft.variants)).toBe("Smith,Smyth");
    draft.variants.push("x");
    expect(stored.variants).toEqual(["Smith", "Smyth"]);
  });

  it.each([
    ["Smith, Smyth,, Smithe", ["Smith", "Smyth", "Smithe"]],
    ["  ", []],
    ["", []],
    [" van der Berg ", ["van der Berg"]],
  ])("other names %j are sent as %j", (text, variants) => {
    expect(splitVariants(text)).toEqual(variants);
  });

  it("the save input is a deep copy; new person and new facts carry no id key; the name goes as typed", () => {
    const draft = { ...newPersonDraft(), name: "  Ann " };
    const input = personSaveInput(draft, "A, B");
    expect(input).toEqual({ name: "  Ann ", variants: ["A", "B"], notes: "", livingStatus: "unknown", sex: "", facts: [{ kind: "birth", dateText: "", place: "", detail: "", sourceId: null }] });
    expect(Object.keys(input)).not.toContain("id");
    expect(Object.keys(input.facts[0])).not.toContain("id");
    input.facts[0].dateText = "changed";
    expect(draft.facts[0].dateText).toBe("");
  });

  it("an existing person keeps its id and its facts' ids, and a fact added later has none", () => {
    const draft = toPersonInput(person("p", "Ann", [], [["birth", "1850"]]));
    draft.facts.push({ kind: "other", dateText: "1900", place: "", detail: "", sourceId: "s1" });
    const input = personSaveInput(draft, "");
    expect(input.id).toBe("p");
    expect(input.facts.map((fact) => fact.id)).toEqual(["p-f0", undefined]);
    expect(Object.keys(input.facts[1])).not.toContain("id");
    expect(input.facts[1].sourceId).toBe("s1");
  });

  it.each([
    ["Ann", false, true],
    ["   ", false, false],
    ["", false, false],
    ["Ann", true, false],
  ])("person named %j while saving=%s can be saved: %s", (name, saving, allowed) => {
    expect(canSavePerson({ name }, saving)).toBe(allowed);
  });

  it.each([
    ["a", "b", false, true],
    ["a", "", false, false],
    ["a", "a", false, false],
    ["a", "b", true, false],
  ])("relationship %s→%j while saving=%s can be saved: %s", (fromId, toId, saving, allowed) => {
    expect(canSaveRelationship({ fromId, toId, kind: "spouse", sourceId: null }, saving)).toBe(allowed);
  });

  it.each([
    ["Census 1900", false, true],
    ["  ", false, false],
    ["Census 1900", true, false],
  ])("source titled %j while saving=%s can be saved: %s", (title, saving, allowed) => {
    expect(canSaveSource({ title, url: "", citation: "", notes: "" }, saving)).toBe(allowed);
  });
});

describe("the list", () => {
  const people = [person("1", "Ann Lee", ["Smith"]), person("2", "Bob Annson"), person("3", "Carl")];
  const keys = searchKeys(people);

  it.each([
    ["", null, ["1", "2", "3"]],
    ["  ann ", null, ["1", "2"]],
    ["ANN", null, ["1", "2"]],
    ["smith", null, ["1"]],
    ["zzz", null, []],
    ["", new Set(["3", "other-tree"]), ["3"]],
    ["ann", new Set(["2"]), ["2"]],
  ])("search %j with place filter %o keeps %j", (text, filter, ids) => {
    expect(matchPeople(people, keys, text, filter).map((entry) => entry.id)).toEqual(ids);
  });

  it.each([
    [[], "Dates unknown"],
    [[["birth", "1850"]], "1850"],
    [[["death", "1900"]], "Dates unknown — 1900"],
    [[["birth", "abt 1850"], ["death", "1900"], ["birth", "1851"]], "abt 1850 — 1900"],
  ] as Array<[Array<[string, string]>, string]>)("row line of facts %j is %j", (facts, line) => {
    expect(personRowLine(person("x", "X", [], facts))).toBe(line);
  });
});

describe("profile texts", () => {
  const names: Record<string, string> = { a: "Ann", b: "Bob" };
  const nameOf = (id: string) => names[id] ?? "Unknown";
  const rel = (fromId: string, toId: string, kind: RelationshipKind): Relationship => ({ id: "r", fromId, toId, kind, provenance: "user", sourceId: null });

  it.each([
    ["a", rel("a", "b", "biological_parent"), "Parent of Bob"],
    ["b", rel("a", "b", "step_parent"), "Child of Ann"],
    ["a", rel("a", "b", "spouse"), "Spouse of Bob"],
    ["b", rel("a", "b", "partner"), "Partner of Ann"],
    ["a", rel("a", "gone", "adoptive_parent"), "Parent of Unknown"],
    ["a", rel("gone", "a", "unknown_parent"), "Child of Unknown"],
    ["a", rel("gone", "a", "spouse"), "Spouse of Unknown"],
  ])("for %s the line of %o reads %j", (id, relationship, text) => {
    expect(relationLineText(id, relationship, nameOf)).toBe(text);
  });

  const sources = [{ id: "s1", title: "Parish book", url: "", citation: "", notes: "" }];
  it.each([
    [{ sourceId: "s1", provenance: "user" }, "Parish book"],
    [{ sourceId: "elsewhere", provenance: "user" }, "Cited source"],
    [{ sourceId: null, provenance: "gedcom" }, "Imported from GEDCOM · no citation"],
    [{ sourceId: null, provenance: "user" }, "User-entered · no citation"],
  ])("citation of %o is %j", (fact, text) => {
    expect(citationText(fact, sources)).toBe(text);
  });

  it.each([
    ["unknown", "Living status unknown"],
    ["living", "living"],
    ["deceased", "deceased"],
  ])("status %s reads %j", (status, text) => {
    expect(statusText(status)).toBe(text);
  });

  it.each([
    [1, "1 source in this tree"],
    [2, "2 sources in this tree"],
  ])("%i sources", (count, text) => {
    expect(sourceSummary(count)).toBe(text);
  });
});
