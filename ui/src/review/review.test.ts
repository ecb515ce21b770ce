import { describe, expect, test } from "vitest";
import type { BirthplaceResolutionInput, Issue, MergePlanInput } from "../api/types";
import { buildCleanupRecords, filterRecords, groupFingerprint, readIntentionalUnknowns } from "../cleanup/cleanup";
import { fact, issue, link, person } from "./fixtures";
import {
  applyChoice,
  buildSections,
  conflictKeys,
  mergePair,
  pendingChoices,
  pendingChoicesText,
  planValid,
  sectionState,
} from "./mergePlan";
import {
  birthplaceComplete,
  choosePreferred,
  chooseSurvivor,
  classifyBirthplace,
  defaultProposal,
  draftFromSuggestion,
  evidenceText,
  issueRelationship,
  personChoice,
  recordedBirthplaces,
  removedFactLabel,
} from "./proposal";
import {
  buildQueue,
  categoryCounts,
  issueAfterReload,
  issueRowLine,
  queueSuccessor,
  readReviewSort,
  type IssueReturn,
  type ReviewSort,
} from "./queue";

describe("review queue", () => {
  const easyLow = issue("b-easy", { severity: "low", fixEffort: "quick", category: "other" });
  const hardHigh = issue("a-hard", { severity: "high", fixEffort: "assisted", category: "duplicates" });
  const medManual = issue("c-mid", { severity: "medium", fixEffort: "manual", category: "chronology" });
  const tieA = issue("Zeta", { severity: "medium", fixEffort: "quick" });
  const tieB = issue("alpha", { severity: "medium", fixEffort: "quick" });

  test.each<[ReviewSort, string[]]>([
    ["severity", ["a-hard", "alpha", "Zeta", "c-mid", "b-easy"]],
    ["effort", ["alpha", "Zeta", "b-easy", "a-hard", "c-mid"]],
    ["category", ["alpha", "c-mid", "Zeta", "a-hard", "b-easy"]],
  ])("sort %s", (sort, keys) => {
    const { rows } = buildQueue([easyLow, hardHigh, medManual, tieA, tieB], {
      sort,
      filter: "all",
      showReviewedAndDismissed: false,
    });
    expect(rows.map((row) => row.key)).toEqual(keys);
  });

  test("equal titles, and titles the collator holds equal, keep the listed order", () => {
    const titled = (key: string, title: string, extra: Partial<Issue> = {}) => issue(key, { title, ...extra });
    const list = [
      titled("zoe-decomposed-1", "Possible: Zoe\u0308"),
      titled("ann-1", "Possible: Ann"),
      titled("zoe-composed", "Possible: Zo\u00eb"),
      titled("bo", "Possible: Bo", { severity: "high" }),
      titled("ann-2", "Possible: Ann"),
      titled("zoe-decomposed-2", "Possible: Zoe\u0308"),
      titled("aa", "Possible: Åa"),
    ];
    const { rows } = buildQueue(list, { sort: "severity", filter: "all", showReviewedAndDismissed: false });
    expect(rows.map((row) => row.key)).toEqual([
      "bo",
      "aa",
      "ann-1",
      "ann-2",
      "zoe-decomposed-1",
      "zoe-composed",
      "zoe-decomposed-2",
    ]);
  });

  test("stored sort falls back to severity", () => {
    expect([null, "effort", "category", "bogus"].map(readReviewSort)).toEqual(["severity", "effort", "category", "severity"]);
  });

  test("201 open issues list 200 with the note; a narrower filter drops it", () => {
    const many = Array.from({ length: 201 }, (_, index) =>
      issue(`i${index}`, { category: index === 0 ? "other" : "chronology" }),
    );
    const all = buildQueue(many, { sort: "severity", filter: "all", showReviewedAndDismissed: false });
    expect([all.rows.length, all.more]).toEqual([200, true]);
    const other = buildQueue(many, { sort: "severity", filter: "other", showReviewedAndDismissed: false });
    expect([other.rows.length, other.more]).toEqual([1, false]);
  });

  test("counts only open issues even while settled ones are shown", () => {
    const list = [issue("a"), issue("b", { dismissed: true }), issue("c", { reviewed: true, category: "other" })];
    expect(categoryCounts(list)).toEqual([{ key: "chronology", label: "Chronology", count: 1 }]);
    const shown = buildQueue(list, { sort: "severity", filter: "all", showReviewedAndDismissed: true });
    expect(shown.rows.map(issueRowLine)).toEqual([
      "Chronology · medium severity · quick fix",
      "Chronology · medium severity · quick fix · dismissed",
      "Other · medium severity · quick fix · reviewed",
    ]);
  });
});

describe("selection after the list reloads", () => {
  const settled = issue("settled", { reviewed: true });
  const gone = issue("gone", { dismissed: true });
  const a = issue("a");
  const b = issue("b");
  const back = (key: string, successor: string | null = null, wasOpen = true): IssueReturn => ({ key, wasOpen, successor });
  test.each<[string, ReturnType<typeof issue>[], IssueReturn | null, string | null]>([
    ["first load: the first open issue, not a reviewed one before it", [settled, a, b], null, "a"],
    ["first load with none open: the first not dismissed", [gone, settled], null, "settled"],
    ["nothing listed", [], null, null],
    ["back to the issue the user worked on", [a, b], back("b", "a"), "b"],
    ["the issue marked reviewed gives way to the row after it", [a, issue("b", { reviewed: true })], back("b", "a"), "a"],
    ["a fixed issue that left the list gives way too", [a, b], back("fixed", "b"), "b"],
    ["a successor settled meanwhile is passed over", [a, issue("b", { dismissed: true })], back("fixed", "b"), "a"],
    ["a settled issue the user chose to look at stays", [a, settled], back("settled", null, false), "settled"],
  ])("%s", (_, issues, previous, expected) => {
    expect(issueAfterReload(issues, previous)).toBe(expected);
  });

  test.each<[string, string | null]>([
    ["a", "b"],
    ["c", "b"],
    ["x", null],
  ])("the row after %s is %s", (key, expected) => {
    expect(queueSuccessor([issue("a"), issue("b"), issue("c")], key)).toBe(expected);
  });
  test("a queue of one has no successor", () => {
    expect(queueSuccessor([issue("a")], "a")).toBeNull();
  });
});

describe("default proposal", () => {
  const ann = person("p1", "Ann Lee", { preferredBirthFactId: "f1", facts: [fact("f1", "p1", "birth", "1850", "Boston")] });
  const anne = person("p2", "Anne Lee");
  test.each([
    ["chronology removes the proposed fact", issue("x", { proposedFactId: "d1" }), { operation: "remove_fact", factId: "d1" }],
    [
      "duplicate with a candidate keeps the candidate's survivor",
      issue("x", { kind: "duplicate", personIds: ["p1", "p2"], mergeCandidate: { survivorId: "p2", duplicateId: "p1" } }),
      { operation: "merge_people", survivorId: "p2", duplicateId: "p1", mergePlan: { primaryName: "Anne Lee", preferredBirthFactId: null, decisions: {} } },
    ],
    [
      "duplicate without a candidate keeps the first person",
      issue("x", { kind: "duplicate", personIds: ["p1", "p2"] }),
      { operation: "merge_people", survivorId: "p1", duplicateId: "p2", mergePlan: { primaryName: "Ann Lee", preferredBirthFactId: "f1", decisions: {} } },
    ],
    ["a survivor not loaded gives an empty name", issue("x", { kind: "duplicate", personIds: ["p9", "p2"] }),
      { operation: "merge_people", survivorId: "p9", duplicateId: "p2", mergePlan: { primaryName: "", preferredBirthFactId: null, decisions: {} } }],
    ["three people are no pair", issue("x", { kind: "duplicate", personIds: ["p1", "p2", "p3"] }), null],
    ["a connection issue gets nothing", issue("x", { kind: "connection", personIds: ["p1", "p2"] }), null],
  ])("%s", (_name, subject, expected) => {
    expect(defaultProposal(subject, [ann, anne])).toEqual(expected);
  });

  test("swapping the survivor, the model's proposal and the removed fact's label", () => {
    const draft = defaultProposal(issue("x", { kind: "duplicate", personIds: ["p1", "p2"] }), [ann, anne])!;
    const swapped = chooseSurvivor(draft, "p2");
    expect([swapped.survivorId, swapped.duplicateId, swapped.mergePlan]).toEqual(["p2", "p1", draft.mergePlan]);
    const model = { explanation: "", limitations: "", cached: false, proposal: { operation: "merge_people" as const, survivorId: "p2", duplicateId: "p1", mergePlan: null } };
    expect(draftFromSuggestion(model, draft)?.mergePlan).toEqual(draft.mergePlan);
    expect(draftFromSuggestion({ ...model, proposal: null }, draft)).toBe(draft);
    expect(removedFactLabel([ann], "f1")).toBe("Birth · 1850 · in Boston");
    expect(removedFactLabel([ann], "gone")).toBe("the conflicting fact");
  });
});

describe("texts of the detail", () => {
  const ada = person("a", "Ada Marlow", { facts: [fact("b", "a", "birth", "1925")] });
  const ada2 = person("c", "Ada Marlow", { facts: [fact("d", "c", "death", "1990")] });
  const tom = person("t", "Tom Hale");

  test.each([
    ["Recorded relationship: unknown_parent", "Recorded relationship: Parent, type unknown"],
    ["Recorded relationship: spouse", "Recorded relationship: Spouse"],
    ["Recorded relationship: odd_kind", "Recorded relationship: odd_kind"],
    ["a \u2192 t", "Ada Marlow \u2192 Tom Hale"],
    ["a \u2192 gone", "a \u2192 gone"],
    ["Ada Marlow born 1925", "Ada Marlow born 1925"],
  ])("evidence %j reads %j", (line, expected) => {
    expect(evidenceText(line, [ada, tom])).toBe(expected);
  });

  test("people of one name are told apart by their dates", () => {
    expect([personChoice([ada, ada2, tom], "a"), personChoice([ada, ada2, tom], "c")]).toEqual([
      "Ada Marlow · 1925",
      "Ada Marlow · Dates unknown — 1990",
    ]);
    expect(personChoice([tom], "t")).toBe("Tom Hale");
    expect(personChoice([tom], "gone")).toBe("Unknown");
  });

  test("the relationship of a connection issue has both ends among its people", () => {
    const links = [link("r1", "a", "x"), link("r2", "t", "a", "unknown_parent"), link("r3", "a", "t")];
    expect(issueRelationship(issue("k", { personIds: ["a", "t"] }), links)?.id).toBe("r2");
    expect(issueRelationship(issue("k", { personIds: ["a", "c"] }), links)).toBeUndefined();
  });
});

describe("birthplace draft", () => {
  const facts = [fact("b1", "p1", "birth", "1850", "Cork"), fact("b2", "p1", "birth", "", "Ireland"), fact("b3", "p1", "birth", "1851", "Munster"), fact("x", "p1", "birth", "1852", "  ")];
  const subject = issue("bp", { kind: "birthplace", personIds: ["p1"] });
  const recorded = recordedBirthplaces(subject, [person("p1", "Ann", { facts })]);

  test("three recorded places need a preferred one and two classifications", () => {
    expect(recorded.map((entry) => entry.id)).toEqual(["b1", "b2", "b3"]);
    let draft: BirthplaceResolutionInput = { preferredFactId: "", alternatives: [] };
    expect(birthplaceComplete(draft, recorded)).toBe(false);
    draft = choosePreferred("b1");
    draft = classifyBirthplace(draft, "b2", "preferred_within_alternative");
    expect(birthplaceComplete(draft, recorded)).toBe(false);
    draft = classifyBirthplace(draft, "b3", "same_historical_place");
    draft = classifyBirthplace(draft, "b2", "unresolved_conflict");
    expect(draft.alternatives).toEqual([
      { factId: "b3", relation: "same_historical_place" },
      { factId: "b2", relation: "unresolved_conflict" },
    ]);
    expect(birthplaceComplete(draft, recorded)).toBe(true);
    expect(birthplaceComplete(classifyBirthplace(draft, "b3", ""), recorded)).toBe(false);
    expect(choosePreferred("b2").alternatives).toEqual([]);
  });
});

describe("merge plan", () => {
  const input = (people: ReturnType<typeof person>[], links = [] as ReturnType<typeof link>[]) => ({ people, relationships: links, sources: [] });

  test("identical records: six matching sections and a valid empty plan", () => {
    const left = person("a", "Ann Lee");
    const right = person("b", "ann lee");
    const sections = buildSections(left, right, input([left, right]));
    expect(sections.map((section) => section.state)).toEqual(Array(6).fill("same"));
    expect(planValid({ primaryName: "Ann Lee", decisions: {} }, conflictKeys(sections))).toBe(true);
    expect(planValid(null, [])).toBe(false);
  });

  test("conflicts need a decision, one-sided sections do not", () => {
    const left = person("a", "Ann Lee", { notes: "Smith &amp; Co", facts: [fact("fa", "a", "birth", "1850")] });
    const right = person("b", "Anne Lee", { notes: "Other", facts: [fact("fb", "b", "death", "1900")] });
    const mother = person("m", "Mary");
    const sections = buildSections(left, right, input([left, right, mother], [link("r1", "m", "a", "biological_parent"), link("r2", "b", "zz", "spouse")]));
    expect(Object.fromEntries(sections.map((section) => [section.key, section.state]))).toEqual({
      name: "conflict", birth: "only-left", death: "only-right", relationships: "conflict", sources: "same", notes: "conflict",
    });
    expect(sections[3].left).toEqual(["Biological parent: Mary"]);
    expect(sections[3].right).toEqual(["Spouse: Unknown person"]);
    expect(sections[5].left).toEqual(["Smith & Co"]);
    const conflicts = conflictKeys(sections);
    let plan: MergePlanInput = { primaryName: "Ann Lee", preferredBirthFactId: null, decisions: {} };
    plan = applyChoice(plan, "name", "right", left, right);
    plan = applyChoice(plan, "relationships", "both", left, right);
    expect(planValid(plan, conflicts)).toBe(false);
    plan = applyChoice(plan, "notes", "left", left, right);
    expect(planValid(plan, conflicts)).toBe(true);
    expect(plan.primaryName).toBe("Anne Lee");
  });

  test("names the conflicting sections still without a choice", () => {
    const left = person("a", "Ann Lee", { notes: "Smith", facts: [fact("fa", "a", "birth", "1850")] });
    const right = person("b", "Anne Lee", { notes: "Other", facts: [fact("fb", "b", "birth", "1851")] });
    const all = input([left, right]);
    const plan: MergePlanInput = { primaryName: "Ann Lee", preferredBirthFactId: null, decisions: { birth: "left" } };
    expect(pendingChoices(plan, ["a", "b"], all)).toEqual(["Names", "Research notes"]);
    expect(pendingChoices({ ...plan, decisions: { name: "left", birth: "both", notes: "right" } }, ["a", "b"], all)).toEqual([]);
    expect(pendingChoices(null, ["a", "b"], all)).toEqual([]);
    expect(pendingChoices(plan, ["a", "gone"], all)).toEqual([]);
    expect(pendingChoicesText(["Birth"])).toBe("Before merging, choose a primary treatment for Birth.");
    expect(pendingChoicesText(["Birth", "Parents, spouses, children & siblings", "Research notes"])).toBe(
      "Before merging, choose a primary treatment for Birth · Parents, spouses, children & siblings · Research notes.",
    );
  });

  test.each([
    ["name", "both", { primaryName: "Ann", preferredBirthFactId: "keep" }],
    ["name", "right", { primaryName: "Anne", preferredBirthFactId: "keep" }],
    ["birth", "left", { primaryName: "X", preferredBirthFactId: "fa" }],
    ["birth", "right", { primaryName: "X", preferredBirthFactId: null }],
    ["birth", "both", { primaryName: "X", preferredBirthFactId: "keep" }],
  ] as const)("choice %s %s", (section, choice, expected) => {
    const left = person("a", "Ann", { facts: [fact("fa", "a", "birth")] });
    const right = person("b", "Anne");
    const plan = applyChoice({ primaryName: "X", preferredBirthFactId: "keep", decisions: {} }, section, choice, left, right);
    expect({ primaryName: plan.primaryName, preferredBirthFactId: plan.preferredBirthFactId }).toEqual(expected);
    expect(plan.decisions).toEqual({ [section]: choice });
  });

  test("pair needs both people and section states", () => {
    expect(mergePair([person("a", "A")], ["a", "b"])).toBeNull();
    expect(sectionState(["A"], ["a"])).toBe("same");
  });
});

describe("cleanup records", () => {
  test("categories, evidence, order and separate branches", () => {
    const people = [
      person("p1", "Ann Lee", { facts: [fact("f", "p1", "birth")] }),
      person("p2", "Bob Lee", { facts: [fact("g", "p2", "birth")] }),
      person("p3", "?"),
      person("p4", "Cara ?", { notes: "x" }),
      person("p5", "Dee", { variants: ["D"] }),
      person("p6", "Eve Roe", { facts: [fact("h", "p6", "birth")] }),
    ];
    const links = [link("r1", "p1", "p2"), link("r2", "p2", "p1", "partner"), link("r3", "p4", "p5"), link("r4", "p6", "p5")];
    const { records, groups } = buildCleanupRecords(people, links, ["p3"], [groupFingerprint(["p6", "p4", "p5"])]);
    expect(records.map((record) => [record.person.id, record.categories])).toEqual([
      ["p3", ["unknown", "missingName", "isolated", "minimal"]],
      ["p4", ["missingName"]],
      ["p5", ["missingName"]],
    ]);
    expect(records[0].intentional).toBe(true);
    expect(records[0].evidence).toBe("No relationships recorded; this person is truly isolated.");
    expect(records[2].evidence).toBe("Connected through 2 recorded relationships.");
    expect(groups.map((group) => [group.fingerprint, group.acknowledged])).toEqual([
      ["p1|p2", false],
      ["p4|p5|p6", true],
    ]);
    const lone = buildCleanupRecords(people.slice(0, 2), links.slice(0, 2), [], []);
    expect(lone.groups).toEqual([]);
    expect(lone.records).toEqual([]);
    expect(filterRecords(records, "unknown").map((record) => record.person.id)).toEqual(["p3"]);
  });

  test("one person alone is isolated and no branch; stored ids survive bad JSON", () => {
    const { records, groups } = buildCleanupRecords([person("p1", "Ann Lee", { notes: "n" })], [], [], []);
    expect(records[0].categories).toEqual(["isolated"]);
    expect(groups).toEqual([]);
    expect([readIntentionalUnknowns("{bad"), readIntentionalUnknowns('["a",3]')]).toEqual([[], ["a"]]);
    expect(groupFingerprint(["b", "B", "a"])).toBe("B|a|b");
  });
});
