import { describe, expect, it } from "vitest";
import {
  accessedDate,
  buildManualSearchLink,
  buildResearchQuery,
  firstUnderscoreAsSpace,
  readStoredSources,
  researchOutcomeEvent,
} from "./researchText";

describe("buildManualSearchLink", () => {
  it.each([
    [
      ["findagrave", "  Oda  Marie   Brennik ", "1880", ""],
      { url: "https://www.findagrave.com/memorial/search?firstname=Oda+Marie&lastname=Brennik&birthyear=1880" },
    ],
    [["findagrave", "", "", ""], { url: "https://www.findagrave.com/memorial/search?" }],
    [["findagrave", "Brennik", " ", " Talvik, Norway "], {
      url: "https://www.findagrave.com/memorial/search?lastname=Brennik&location=Talvik%2C+Norway",
    }],
    [
      ["familysearch_wiki", "x", "", " Sogn & Fjordane "],
      { url: "https://www.familysearch.org/en/wiki/Special:Search?search=Sogn%20%26%20Fjordane" },
    ],
    [["familysearch_wiki", "Oda", "1880", "   "], { reason: "Add a place to search FamilySearch Research Wiki guides." }],
  ] as const)("%j gives %j", ([id, name, year, place], link) => {
    expect(buildManualSearchLink(id, name, year, place)).toEqual(link);
  });
});

describe("researchOutcomeEvent", () => {
  it.each([
    [[4, 2, 3], { status: "success", resultState: "partial" }],
    [[0, 3, 3], { status: "failure" }],
    [[0, 0, 3], { status: "success", resultState: "no_results" }],
    [[5, 0, 2], { status: "success", resultState: "results" }],
    [[0, 0, 0], { status: "success", resultState: "no_results" }],
  ] as const)("%j gives %j", ([results, errors, searched], event) => {
    expect(researchOutcomeEvent(results, errors, searched)).toEqual({ name: "research_search_completed", ...event });
  });
});

describe("readStoredSources", () => {
  const fallback = ["wikitree", "wikidata", "chronicling_america"];
  it.each([
    [null, fallback],
    ["[]", []],
    ['["europeana"]', ["europeana"]],
    ["null", fallback],
    ["false", fallback],
    ["{not json", fallback],
  ])("%j gives %j", (stored, sources) => {
    expect(readStoredSources(stored)).toEqual(sources);
  });
});

describe("buildResearchQuery", () => {
  it("sends the form as typed, empty fields as null", () => {
    const form = { name: " Oda ", birthYear: "", place: "", relatives: "", livingLeads: true, sources: ["wikidata"], europeanaKey: "" };
    expect(buildResearchQuery(form)).toEqual({
      name: " Oda ",
      birthYear: null,
      deathYear: null,
      place: null,
      relatives: null,
      livingLeads: true,
      sources: ["wikidata"],
      europeanaKey: null,
    });
    expect(buildResearchQuery({ ...form, birthYear: "1880.5", place: "Talvik", europeanaKey: "k" })).toMatchObject({
      birthYear: 1880.5,
      place: "Talvik",
      europeanaKey: "k",
    });
  });
});

describe("result texts", () => {
  it("turns only the first underscore into a blank", () => {
    expect(firstUnderscoreAsSpace("tree_profile")).toBe("tree profile");
    expect(firstUnderscoreAsSpace("a_b_c")).toBe("a b_c");
  });

  it("keeps an access date it cannot read as received", () => {
    expect(accessedDate("not a date")).toBe("not a date");
    expect(accessedDate("2026-03-04T10:00:00Z")).toMatch(/2026/);
  });
});
