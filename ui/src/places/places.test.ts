import { describe, expect, test } from "vitest";
import type { GazetteerHit, MapPlace, Person, PlaceCandidate, PlaceReviewItem, Relationship } from "../api/types";
import {
  NO_PERSON_ID,
  buildMapFilter,
  countryColor,
  countryFillColor,
  countryStateChanges,
  countryStates,
  countryStep,
  directLineAncestors,
  mapPalette,
  placePointFeatures,
  rankLabel,
  yearDigits,
} from "./mapModel";
import {
  blankManualResolution,
  candidateFromHit,
  eventYearOf,
  parseCoordinate,
  personInputWithPlace,
  previewDot,
  reasonLabel,
  present,
  queueOf,
  queueWithout,
  resolutionFromCandidate,
  visibleRange,
} from "./resolve";

const candidate = (over: Partial<PlaceCandidate> = {}): PlaceCandidate => ({
  id: "g1",
  label: "Oslo, Norway",
  locality: "Oslo",
  county: "",
  region: "Oslo",
  country: "Norway",
  countryCode: "NO",
  latitude: 59.9,
  longitude: 10.7,
  source: "offline",
  confidence: "high",
  rationale: "Exact name",
  alternatives: [],
  requiresConfirmation: false,
  ...over,
});

describe("resolution builders", () => {
  test("a blank manual resolution has no gazetteer id and no coordinates", () => {
    const blank = blankManualResolution("f1");
    expect(blank).toMatchObject({ factId: "f1", status: "approved", source: "manual", confidence: "medium", latitude: null, longitude: null });
    expect("gazetteerId" in blank).toBe(false);
  });

  test.each([
    ["offline", "g1"],
    ["ai", null],
  ] as const)("a %s candidate gives gazetteer id %s", (source, gazetteerId) => {
    const input = resolutionFromCandidate("f1", candidate({ source }));
    expect(input.gazetteerId).toBe(gazetteerId);
    expect(input).toMatchObject({ label: "Oslo, Norway", countryCode: "NO", latitude: 59.9, longitude: 10.7, source, confidence: "high" });
  });

  test.each([
    // label, fields the candidate carries, region and country of the resolution
    ["Dover, Kent County, Delaware, United States", { locality: "Dover" }, "Delaware", "United States"],
    ["Kent County, Delaware, United States", { county: "Kent County" }, "Delaware", "United States"],
    ["Oslo County, Norway", { region: "Oslo County" }, "Oslo County", "Norway"],
    ["Vaduz, Liechtenstein", { locality: "Vaduz" }, "", "Liechtenstein"],
    ["Norway", {}, "", "Norway"],
    ["Oslo, Oslo County, Norway", { locality: "Oslo", region: "Viken", country: "Noreg" }, "Viken", "Noreg"],
  ])("an offline candidate %j gives its region and country from its label when it carries none", (label, fields, region, country) => {
    const input = resolutionFromCandidate("f1", candidate({ label, locality: "", county: "", region: "", country: "", ...fields }));
    expect([input.region, input.country]).toEqual([region, country]);
  });

  test("a model's candidate is taken as written", () => {
    const input = resolutionFromCandidate("f1", candidate({ source: "ai", label: "Dover, Kent County, Delaware, United States", region: "", country: "" }));
    expect([input.region, input.country]).toEqual(["", ""]);
  });

  test.each([
    ["locality", { locality: "Bergen", county: "", region: "" }],
    ["county", { locality: "", county: "Bergen", region: "" }],
    ["region", { locality: "", county: "", region: "Bergen" }],
    ["country", { locality: "", county: "", region: "" }],
  ])("a search hit of level %s fills its one field", (level, fields) => {
    const hit: GazetteerHit = { id: "h", name: "Bergen", label: "Bergen, NO", level, countryCode: "NO", latitude: 60.4, longitude: 5.3 };
    expect(candidateFromHit(hit)).toMatchObject({
      ...fields,
      country: "",
      source: "offline",
      confidence: "medium",
      rationale: "Manual offline gazetteer search",
      requiresConfirmation: true,
    });
  });

  test.each([
    ["a corrected text", "Oslo, Norway"],
    ["an emptied text", ""],
  ])("saving %s replaces that one fact's place and keeps the rest of the person", (_name, place) => {
    const fact = (id: string, recorded: string) => ({ id, personId: "p", kind: "birth", dateText: "1881", place: recorded, detail: "", provenance: "", sourceId: null });
    const person = { id: "p", name: "Ingrid", variants: ["Inge"], notes: "n", livingStatus: "deceased", sex: "F", version: 3, preferredBirthFactId: null, facts: [fact("f1", "Old Mill"), fact("f2", "Pier")] } as unknown as Person;
    const input = personInputWithPlace(person, "f2", place);
    expect(input.facts.map((f) => [f.id, f.place])).toEqual([["f1", "Old Mill"], ["f2", place]]);
    expect(input).toMatchObject({ id: "p", name: "Ingrid", variants: ["Inge"], notes: "n", livingStatus: "deceased", sex: "F" });
    expect(person.facts[1].place).toBe("Pier");
  });

  test.each([
    ["no_match", "No reliable offline match"],
    ["multiple_matches", "Multiple matches"],
    ["incomplete_context", "Incomplete context"],
    ["odd_reason", "odd_reason"],
  ])("reason %s reads %s", (reason, label) => expect(reasonLabel(reason)).toBe(label));
});

describe("parsers", () => {
  test.each([
    ["59.91", 59.91],
    [" -10.5 ", -10.5],
    ["+3", 3],
    ["12.", 12],
    [".5", 0.5],
    ["1e2", 100],
    ["-", null],
    ["", null],
    ["   ", null],
    ["12a", null],
    ["1,5", null],
    ["Infinity", null],
  ])("coordinate text %j reads %j", (text, value) => expect(parseCoordinate(text)).toBe(value));

  test.each([
    ["12 MAR 1881", 1881],
    ["BET 1850 AND 1860", 1850],
    ["ABT 85", null],
    ["0000", null],
    ["", null],
  ])("event date %j sends year %j", (text, year) => expect(eventYearOf(text)).toBe(year));

  test.each([
    ["18a7", "187"],
    ["123456", "1234"],
    ["", ""],
    ["0", "0"],
  ])("year field %j keeps %j", (text, kept) => expect(yearDigits(text)).toBe(kept));
});

describe("preview dot", () => {
  test.each([
    // longitude, latitude, x, y as fractions of the world picture (83.6341 N to 90 S, one-unit margin)
    [-150, 70, 0.084375, 0.0807],
    [150, -40, 0.915625, 0.710942],
    [0, 0, 0.5, 0.481763],
    [10.75, 59.91, 0.529786, 0.138511],
    [-74.006, 40.7128, 0.294942, 0.2485],
    // Near the picture's edges the dot is held 5 percent inside them.
    [-180, 83.6341, 0.05, 0.05],
    [180, -90, 0.95, 0.95],
    [0, 89, 0.5, 0.05],
    [200, -95, 0.95, 0.95],
  ])("(%d, %d) sits at %f, %f", (longitude, latitude, x, y) => {
    const dot = previewDot({ longitude, latitude });
    expect(dot?.x).toBeCloseTo(x, 5);
    expect(dot?.y).toBeCloseTo(y, 5);
  });

  test("no latitude, no dot; no longitude counts as 0", () => {
    expect(previewDot({ latitude: null, longitude: 10 })).toBeNull();
    expect(previewDot(null)).toBeNull();
    expect(previewDot({ latitude: 10, longitude: null })?.x).toBeCloseTo(0.5, 6);
  });
});

const place = (over: Partial<MapPlace>): MapPlace => ({
  id: "p",
  name: "P",
  level: "locality",
  countryCode: "NO",
  regionCode: null,
  longitude: 10,
  latitude: 60,
  peopleCount: 1,
  personIds: [],
  eventKinds: [],
  ...over,
});

describe("map builders", () => {
  test.each([
    [0, 0],
    [1, 1],
    [2, 2],
    [5, 2],
    [6, 3],
    [9, 3],
    [10, 4],
    [29, 4],
    [30, 5],
    [79, 5],
    [80, 6],
    [199, 6],
    [200, 7],
    [5000, 7],
  ])("a country with %d people takes step %d", (count, step) => expect(countryStep(count)).toBe(step));

  test("colours come from the active palette; selection wins", () => {
    expect(countryColor(mapPalette.light, 0, false)).toBe("#e9eee6");
    expect(countryColor(mapPalette.dark, 1, false)).toBe("#344138");
    expect(countryColor(mapPalette.dark, 150, false)).toBe("#83a077");
    expect(countryColor(mapPalette.light, 3, true)).toBe("#b78248");
  });

  test("country states: the first entry of a code counts, only the selected entry's country is selected", () => {
    const countries = [
      place({ id: "country:NO", level: "country", countryCode: "NO", peopleCount: 4 }),
      place({ id: "country:FR", level: "country", countryCode: "FR", peopleCount: 2 }),
      place({ id: "country:NO:again", level: "country", countryCode: "NO", peopleCount: 9 }),
    ];
    expect([...countryStates(countries, "country:FR")]).toEqual([
      ["NO", { count: 4, selected: false }],
      ["FR", { count: 2, selected: true }],
    ]);
    expect(countryStates(countries, "oslo").get("NO")).toEqual({ count: 4, selected: false });
  });

  test("a new answer sets what changed and takes countries that left back to no people", () => {
    const before = new Map([
      ["NO", { count: 4, selected: true }],
      ["FR", { count: 2, selected: false }],
      ["DE", { count: 1, selected: false }],
    ]);
    const after = new Map([
      ["NO", { count: 4, selected: false }],
      ["FR", { count: 2, selected: false }],
      ["SE", { count: 7, selected: false }],
    ]);
    expect(countryStateChanges(before, after)).toEqual([
      ["NO", { count: 4, selected: false }],
      ["SE", { count: 7, selected: false }],
      ["DE", { count: 0, selected: false }],
    ]);
    expect(countryStateChanges(after, after)).toEqual([]);
  });

  test("the fill rule reads the shapes' state: selection first, then the count's step", () => {
    const rule = countryFillColor(mapPalette.dark) as unknown[];
    expect(rule[0]).toBe("case");
    expect(rule[1]).toEqual(["boolean", ["feature-state", "selected"], false]);
    expect(rule[2]).toBe("#d1a867");
    expect(rule[3]).toEqual([
      "step", ["coalesce", ["feature-state", "count"], 0], "#292e33",
      1, "#344138", 2, "#40513f", 6, "#4d634a", 10, "#5c7756", 30, "#6f8c65", 80, "#83a077", 200, "#9ab48b",
    ]);
  });

  test("place points carry id and count at their coordinates", () => {
    expect(placePointFeatures([place({ id: "oslo", peopleCount: 3, longitude: 10.7, latitude: 59.9 })]).features[0]).toEqual({
      type: "Feature",
      properties: { id: "oslo", count: 3 },
      geometry: { type: "Point", coordinates: [10.7, 59.9] },
    });
  });

  const link = (fromId: string, toId: string, kind: Relationship["kind"]): Relationship =>
    ({ id: `${fromId}-${toId}`, fromId, toId, kind, provenance: "", sourceId: null }) as Relationship;

  test.each([
    ["follows every kind of parent, breadth first", [link("m", "h", "biological_parent"), link("f", "h", "adoptive_parent"), link("g", "m", "step_parent"), link("s", "h", "spouse" as Relationship["kind"])], ["m", "f", "g"]],
    ["no parents, no ancestors", [], []],
    ["a circular chain brings the home person in once", [link("a", "h", "biological_parent"), link("h", "a", "unknown_parent")], ["a", "h"]],
  ])("ancestors: %s", (_name, links, expected) => expect(directLineAncestors("h", links as Relationship[])).toEqual(expected));

  test("the ancestors filter asks for no one when the walk finds no one", () => {
    const controls = { selectedEventKinds: ["birth"], locationQuery: " Os", yearFrom: "0", yearTo: "", ancestorsOnly: true };
    expect(buildMapFilter(controls, "h", [])).toEqual({ eventKinds: ["birth"], locationQuery: " Os", yearStart: 0, yearEnd: null, personIds: [NO_PERSON_ID] });
    expect(buildMapFilter({ ...controls, ancestorsOnly: false }, "h", []).personIds).toEqual([]);
  });

  test.each([
    [0, "01"],
    [8, "09"],
    [98, "99"],
    [99, "100"],
  ])("rank of row %d reads %s", (index, label) => expect(rankLabel(index)).toBe(label));
});

describe("the queue's drawn entries", () => {
  test.each([
    // scrolled, box length, entry extent, overscan, entries -> first and last drawn (last excluded)
    [0, 600, 56, 12, 2361, 0, 23],
    [5600, 600, 56, 12, 2361, 88, 123],
    [424_000, 600, 180, 2, 2361, 2353, 2361],
    [0, 600, 56, 12, 3, 0, 3],
    // A list that shrank under a scroll position past its end draws nothing, not a negative slice.
    [10_000, 600, 56, 12, 3, 3, 3],
  ])("scrolled %d in %d by %d (overscan %d, %d entries): %d to %d", (scrolled, length, extent, overscan, count, first, last) =>
    expect(visibleRange(scrolled, length, extent, overscan, count)).toEqual({ first, last }));
});

describe("the queue and its select options", () => {
  const item = (factId: string, eventType: string, codes: string[]): PlaceReviewItem => ({
    factId,
    personId: "p",
    personName: "P",
    eventType,
    eventDate: "",
    rawPlace: factId,
    familyContext: "",
    reason: "multiple_matches",
    status: "pending",
    candidates: codes.map((countryCode) => candidate({ countryCode })),
  });
  const items = [item("a", "birth", ["NO", "SE"]), item("b", "death", ["US"]), item("c", "birth", ["SE", ""]), item("d", "burial", [])];
  const options = (queue: ReturnType<typeof queueOf>) => [queue.items.map((i) => i.factId), present(queue.eventTypes), present(queue.countryCodes)];

  test("offers each event type and candidate country once, in order of first appearance", () => {
    expect(options(queueOf(items))).toEqual([["a", "b", "c", "d"], ["birth", "death", "burial"], ["NO", "SE", "US"]]);
  });

  test.each([
    // decided fact, where it is looked for first, what is left
    ["b", 1, [["a", "c", "d"], ["birth", "burial"], ["NO", "SE"]]],
    ["a", 3, [["b", "c", "d"], ["birth", "death", "burial"], ["SE", "US"]]],
    ["c", 2, [["a", "b", "d"], ["birth", "death", "burial"], ["NO", "SE", "US"]]],
  ])("deciding %s (looked for at %d first) leaves only what the rest still holds", (factId, near, left) => {
    const queue = queueOf(items);
    expect(options(queueWithout(queue, factId, near))).toEqual(left);
    expect(options(queue)).toEqual([["a", "b", "c", "d"], ["birth", "death", "burial"], ["NO", "SE", "US"]]);
  });

  test("a fact no longer in the queue changes nothing", () => {
    const queue = queueOf(items);
    expect(queueWithout(queue, "gone", 0)).toBe(queue);
  });
});
