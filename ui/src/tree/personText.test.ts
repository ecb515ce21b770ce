import { describe, expect, it } from "vitest";
import type { Relationship } from "../api/types";
import { fact, person, rel } from "./fixtures";
import { buildRelationshipIndex, findHomePath, type PathStep } from "./layout";
import {
  chooserLine,
  chooserMatches,
  finderMatches,
  homePanelLine,
  lifeSpanText,
  moreButtonText,
  relationshipPhrase,
  relationshipStepLabel,
  sexCategory,
  showParentsLabel,
  siblingCountText,
  yearText,
} from "./personText";

describe("yearText", () => {
  it.each([
    ["", ""],
    ["ABT 1850", "1850"],
    ["12 MAR 1850", "1850"],
    ["18500", "18500"],
    ["1850s", "1850"],
    ["BET 1801 AND 1805", "1801"],
    ["Easter", "Easter"],
    ["MAR 185", "MAR 185"],
  ])("%j gives %j", (date, year) => {
    expect(yearText(date)).toBe(year);
  });
});

describe("lifeSpanText", () => {
  it.each([
    [[fact("birth", "ABT 1850"), fact("death", "3 JUN 1901")], "deceased", "1850–1901"],
    [[fact("birth", "ABT 1850")], "living", "1850–Living"],
    [[fact("birth", "1850")], "unknown", "1850–"],
    [[fact("death", "1901")], "unknown", "Died 1901"],
    [[], "living", "Living"],
    [[], "deceased", "Dates unknown"],
    [[fact("birth", "1850"), fact("birth", "1851")], "unknown", "1850–"],
    [[fact("burial", "1901")], "unknown", "Dates unknown"],
  ] as const)("%j, %s: %s", (facts, livingStatus, text) => {
    expect(lifeSpanText(person("p", "P", { facts: [...facts], livingStatus }))).toBe(text);
  });
});

describe("sexCategory", () => {
  it.each([
    ["Female", "woman"],
    [" f ", "woman"],
    ["WOMAN", "woman"],
    ["M", "man"],
    ["male", "man"],
    ["Man", "man"],
    ["X", "neutral"],
    ["", "neutral"],
    ["U", "neutral"],
  ])("%j is %s", (sex, category) => {
    expect(sexCategory({ sex })).toBe(category);
  });
});

describe("relationshipPhrase", () => {
  const path = (home: string, target: string, links: Relationship[]) =>
    findHomePath(home, target, links, buildRelationshipIndex(links));
  const chain = (kinds: Relationship["kind"][], up: boolean): Relationship[] =>
    kinds.map((kind, i) => (up ? rel(`r${i}`, `g${i + 1}`, `g${i}`, kind) : rel(`r${i}`, `g${i}`, `g${i + 1}`, kind)));

  it.each([
    ["the focus is the Home person", [], "g0", "Home person"],
    ["a child", chain(["biological_parent"], false), "g1", "Ann's biological child"],
    ["a parent", chain(["biological_parent"], true), "g1", "Ann's biological parent"],
    ["a biological grandparent", chain(["biological_parent", "biological_parent"], true), "g2", "Ann's biological grandparent"],
    ["a step great-grandchild", chain(["step_parent", "step_parent", "step_parent"], false), "g3", "Ann's step great-grandchild"],
    ["mixed parentage", chain(["adoptive_parent", "biological_parent"], true), "g2", "Ann's grandparent (mixed parentage types)"],
    ["unknown parentage, four down", chain(Array(4).fill("unknown_parent"), false), "g4", "Ann's great-great-grandchild (parentage type unknown)"],
    ["a spouse", [rel("s", "g0", "g1", "spouse")], "g1", "Ann's spouse"],
    ["a spouse's parent", [rel("s", "g1", "g0", "spouse"), rel("p", "g2", "g1")], "g2", "Ann's spouse → biological parent"],
    ["a full sibling", [rel("a", "p", "g0"), rel("b", "p", "g1")], "g1", "Ann's biological parent → biological child"],
    ["a sibling through unknown parentage", [rel("a", "p", "g0", "unknown_parent"), rel("b", "p", "g1", "unknown_parent")], "g1", "Ann's unknown parent → unknown child"],
  ] as const)("%s", (_, links, target, phrase) => {
    expect(relationshipPhrase("Ann", path("g0", target, [...links]))).toBe(phrase);
  });

  it.each([
    [{ relationship: rel("1", "a", "b", "adoptive_parent"), fromId: "a", toId: "b" }, "adoptive child"],
    [{ relationship: rel("1", "a", "b", "adoptive_parent"), fromId: "b", toId: "a" }, "adoptive parent"],
    [{ relationship: rel("1", "a", "b", "partner"), fromId: "b", toId: "a" }, "partner"],
  ] as [PathStep, string][])("a step %j reads %s", (step, label) => {
    expect(relationshipStepLabel(step)).toBe(label);
  });
});

describe("chart texts", () => {
  it.each([
    [() => siblingCountText(0), "No recorded siblings"],
    [() => siblingCountText(1), "1 recorded sibling"],
    [() => siblingCountText(7), "7 recorded siblings"],
    [() => moreButtonText(5, "siblings"), "Show 5 more siblings"],
    [() => moreButtonText(1, "children"), "Show 1 more children"],
    [() => moreButtonText(30, "children"), "Show 12 more children"],
    [() => showParentsLabel(1, "Ann"), "Show 1 parent for Ann"],
    [() => showParentsLabel(2, "Ann"), "Show 2 parents for Ann"],
  ])("%#: %s", (text, expected) => {
    expect(text()).toBe(expected);
  });
});

describe("finder and chooser", () => {
  const people = [
    person("1", "Anne Smith"),
    person("2", "Mary Anne"),
    person("3", "Joe", { variants: ["Josiah Annely"] }),
    ...Array.from({ length: 45 }, (_, i) => person(`x${i}`, `Lee ${i}`)),
  ];

  it("tests the finder's text as typed, blanks included", () => {
    expect(finderMatches(people, " ann").map((p) => p.name)).toEqual(["Mary Anne", "Joe"]);
    expect(finderMatches(people, "ANN").map((p) => p.name)).toEqual(["Anne Smith", "Mary Anne", "Joe"]);
    expect(finderMatches(people, "   ")).toEqual([]);
    expect(finderMatches(people, "lee")).toHaveLength(6);
  });

  it("lists at most 30 in the chooser, its text trimmed", () => {
    expect(chooserMatches(people, " lee ")).toHaveLength(30);
    expect(chooserMatches(people, "")).toHaveLength(30);
    expect(chooserMatches(people, " annely").map((p) => p.id)).toEqual(["3"]);
  });

  it.each([
    [person("a", "A", { facts: [fact("birth", "ABT 1850"), fact("death", "1901")], sex: "F" }), "ABT 1850 — 1901 · F"],
    [person("a", "A", { facts: [fact("death", "1901")] }), "Birth unknown — 1901"],
    [person("a", "A"), "Birth unknown"],
  ])("chooser line %#: %s", (who, line) => {
    expect(chooserLine(who)).toBe(line);
  });

  it.each([
    [null, "Choose the person who should anchor your family tree."],
    ["2", "Mary Anne anchors your tree."],
    ["gone", "A selected person anchors your tree."],
  ])("the Home person panel for %j reads %s", (homeId, line) => {
    expect(homePanelLine(homeId, people)).toBe(line);
  });
});
