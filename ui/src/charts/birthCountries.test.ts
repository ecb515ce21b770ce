import { describe, expect, it } from "vitest";
import type { MapPlace, Relationship, RelationshipKind } from "../api/types";
import {
  collectAncestors,
  collectDescendants,
  countBirthCountries,
  percentText,
  sliceColour,
  sliceOffsets,
  sliceTitle,
} from "./birthCountries";

function link(fromId: string, toId: string, kind: RelationshipKind = "biological_parent"): Relationship {
  return { id: `${fromId}-${toId}`, fromId, toId, kind, provenance: "user", sourceId: null };
}

function entry(countryCode: string, name: string, personIds: string[], regionCode: string | null = null): MapPlace {
  return { id: `${countryCode}-${name}`, name, level: "country", countryCode, regionCode, longitude: 0, latitude: 0, peopleCount: personIds.length, personIds, eventKinds: ["birth"] };
}

describe("family walks", () => {
  const links = [
    link("root", "c1"),
    link("root", "c2", "unknown_parent"),
    link("c1", "g1"),
    link("root", "adopted", "adoptive_parent"),
    link("root", "step", "step_parent"),
    link("root", "wife", "spouse"),
    link("p1", "root"),
    link("gp", "p1"),
    link("g1", "root"), // a cycle back to the root
  ];

  it.each([
    ["descendants", collectDescendants, [["c1", 1], ["c2", 1], ["g1", 2]]],
    ["ancestors", collectAncestors, [["p1", 1], ["g1", 1], ["gp", 2], ["c1", 2]]],
  ] as const)("%s are found breadth-first, once each, never the root or adoptive and step links", (_, walk, expected) => {
    expect([...walk("root", links)]).toEqual(expected);
  });

  it("gives nothing without a root", () => {
    expect(collectDescendants(null, links).size).toBe(0);
    expect(collectAncestors("", links).size).toBe(0);
  });
});

describe("countBirthCountries", () => {
  const cases: Array<{
    name: string;
    ids: string[];
    countries: MapPlace[];
    places?: MapPlace[];
    split?: boolean;
    expected: Array<[string, string, number]>;
    mapped: number;
    total: number;
  }> = [
    {
      name: "repeated ids count once; equal counts sort by label; not mapped comes last",
      ids: ["a", "b", "a", "c", "d"],
      countries: [entry("SE", "Sweden", ["a"]), entry("DE", "Germany", ["b"]), entry("NO", "Norway", [])],
      expected: [["DE", "Germany", 1], ["SE", "Sweden", 1], ["unmapped", "Not mapped", 2]],
      mapped: 2,
      total: 4,
    },
    {
      name: "two birth countries count as not mapped; two births in one country count once",
      ids: ["a", "b"],
      countries: [entry("US", "United States", ["a", "b", "b"]), entry("IE", "Ireland", ["a"])],
      expected: [["US", "United States", 1], ["unmapped", "Not mapped", 1]],
      mapped: 1,
      total: 2,
    },
    {
      name: "higher counts first",
      ids: ["a", "b", "c"],
      countries: [entry("AT", "Austria", ["a"]), entry("ZA", "South Africa", ["b", "c"])],
      expected: [["ZA", "South Africa", 2], ["AT", "Austria", 1]],
      mapped: 3,
      total: 3,
    },
    {
      name: "the ancestor chart splits the United Kingdom into nations",
      ids: ["e", "s", "both", "none"],
      countries: [entry("GB", "United Kingdom", ["e", "s", "both", "none"])],
      places: [
        entry("GB", "York", ["e", "both"], "ENG"),
        entry("GB", "Leith", ["s"], "SCT"),
        entry("GB", "Cardiff", ["both"], "WLS"),
        entry("GB", "Somewhere", ["none"], null),
      ],
      split: true,
      expected: [["GB", "United Kingdom", 2], ["GB:ENG", "England", 1], ["GB:SCT", "Scotland", 1]],
      mapped: 4,
      total: 4,
    },
    {
      name: "the descendant chart keeps one United Kingdom slice",
      ids: ["e", "s"],
      countries: [entry("GB", "United Kingdom", ["e", "s"])],
      places: [entry("GB", "York", ["e"], "ENG"), entry("GB", "Leith", ["s"], "SCT")],
      expected: [["GB", "United Kingdom", 2]],
      mapped: 2,
      total: 2,
    },
    {
      name: "nobody mapped leaves one grey slice",
      ids: ["a", "b"],
      countries: [],
      expected: [["unmapped", "Not mapped", 2]],
      mapped: 0,
      total: 2,
    },
    { name: "no people", ids: [], countries: [], expected: [], mapped: 0, total: 0 },
  ];

  it.each(cases)("$name", ({ ids, countries, places = [], split = false, expected, mapped, total }) => {
    const result = countBirthCountries(ids, { countries, places }, split);
    expect(result.slices.map((slice) => [slice.key, slice.label, slice.count])).toEqual(expected);
    expect(result.mapped).toBe(mapped);
    expect(result.total).toBe(total);
    for (const slice of result.slices) {
      expect(slice.fraction).toBeCloseTo(slice.count / total);
      expect(slice.unmapped).toBe(slice.key === "unmapped");
    }
  });
});

describe("drawing figures", () => {
  it.each([
    [1 / 3, "33%"],
    [0.125, "13%"],
    [0.005, "1%"],
    [0.004, "0%"],
    [1, "100%"],
  ])("percentage of %d is %s", (fraction, text) => {
    expect(percentText(fraction)).toBe(text);
  });

  it("colours repeat after seven; the unmapped slice is grey", () => {
    expect(sliceColour({ unmapped: false }, 0)).toBe("#b45f3d");
    expect(sliceColour({ unmapped: false }, 7)).toBe("#b45f3d");
    expect(sliceColour({ unmapped: false }, 8)).toBe("#b78b39");
    expect(sliceColour({ unmapped: true }, 0)).toBe("#c8c8bb");
  });

  it("each slice starts where the earlier ones end", () => {
    expect(sliceOffsets([{ fraction: 0.5 }, { fraction: 0.25 }, { fraction: 0.25 }])).toEqual([-0, -0.5, -0.75]);
  });

  it.each([
    [1, "ancestor", "Sweden: 1 ancestor (50%)"],
    [2, "descendant", "Sweden: 2 descendants (50%)"],
  ])("tooltip for %i %s", (count, label, text) => {
    expect(sliceTitle({ key: "SE", label: "Sweden", count, fraction: 0.5, unmapped: false }, label)).toBe(text);
  });
});
