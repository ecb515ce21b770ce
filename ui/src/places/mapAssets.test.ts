import { beforeAll, describe, expect, test } from "vitest";
import { planarRing, seamlessPolygons, type Ring } from "./antimeridian";
import { buildCountriesGeoJson, buildWorldSvg, countryProperties, simplifyRing, type CountryCodes, type SourceFeature } from "./mapAssets";
import { naturalEarthShapes, worldAssetCodes } from "./mapAssetsPlugin";

const codes: CountryCodes = {
  alpha2ForNumeric: (numeric) => ({ "578": "NO", "250": "FR" })[numeric],
  alpha3ForAlpha2: (alpha2) => ({ NO: "NOR", FR: "FRA" })[alpha2],
  continentForAlpha2: () => "EU",
  nameForAlpha2: (alpha2) => ({ NO: "Norway", FR: "France" })[alpha2],
};

describe("country shapes", () => {
  test.each([
    ["578", "Norway", { ISO_A2: "NO", ISO_A3: "NOR", NAME: "Norway", ADMIN: "Norway", CONTINENT: "Europe" }],
    ["250", "France", { ISO_A2: "FR", ISO_A3: "FRA", NAME: "France", ADMIN: "France", CONTINENT: "Europe" }],
    [undefined, "Kosovo", { ISO_A2: "-99", ISO_A3: "-99", NAME: "Kosovo", ADMIN: "Kosovo", CONTINENT: "" }],
    ["999", "Nowhere", { ISO_A2: "-99", ISO_A3: "-99", NAME: "Nowhere", ADMIN: "Nowhere", CONTINENT: "" }],
  ])("shape %s (%s) gets its codes", (id, name, expected) => expect(countryProperties(id, name, codes)).toEqual(expected));

  test.each<[string, number[][], number[][] | null]>([
    ["drops close points and closes the ring", [[0, 0], [0.001, 0], [1, 0], [1, 1], [0, 1]], [[0, 0], [1, 0], [1, 1], [0, 1], [0, 0]]],
    ["drops a ring that collapses", [[0, 0], [0.01, 0], [0.01, 0.01], [0, 0]], null],
    [
      "keeps points on the antimeridian and the point after each",
      [[180, -16.54], [179.99, -16.53], [179.98, -16.5], [180, -16.49], [180.01, -16.5], [180, -16.54]],
      [[180, -16.54], [179.99, -16.53], [180, -16.49], [180.01, -16.5], [180, -16.54]],
    ],
  ])("simplifying %s", (_name, ring, expected) => expect(simplifyRing(ring, 2, 0.05)).toEqual(expected));

  test("the collection keeps five properties, skips shapes without geometry and keeps a country smaller than the thinning step", () => {
    const square = { type: "Polygon" as const, coordinates: [[[0, 0], [10, 0], [10, 10], [0, 10], [0, 0]]] };
    const islet = { type: "Polygon" as const, coordinates: [[[5, 5], [5.01, 5], [5.01, 5.01], [5, 5.01], [5, 5]]] };
    const collection = buildCountriesGeoJson(
      [
        { id: "578", properties: { name: "Norway" }, geometry: square },
        { id: "250", properties: { name: "France" }, geometry: null },
        { id: "250", properties: { name: "France" }, geometry: islet },
      ],
      codes,
    );
    expect(collection.features.map((shape) => shape.properties.NAME)).toEqual(["Norway", "France"]);
    expect(Object.keys(collection.features[0].properties).sort()).toEqual(["ADMIN", "CONTINENT", "ISO_A2", "ISO_A3", "NAME"]);
    expect(collection.features[1].geometry.coordinates).toEqual([[[5, 5], [5.01, 5], [5.01, 5.01], [5, 5.01], [5, 5]]]);
  });

  test("the outline picture is 800 by 387, a frame-wide ring drawn along its frame", () => {
    const frame = { type: "Polygon" as const, coordinates: [[[-180, -90], [180, -90], [180, 83.6341], [-180, 83.6341], [-180, -90]]] };
    const svg = buildWorldSvg([{ geometry: frame }, { geometry: null }]);
    expect(svg).toContain('viewBox="0 0 800 387"');
    expect(svg).toContain('<g id="ne_10m_admin_0_countries"');
    expect(svg.match(/<path /g)).toHaveLength(1);
    expect(svg).toContain('<path d="M1 386L799 386L799 1L1 1L1 386Z"/>');
  });
});

describe("rings at the antimeridian", () => {
  test.each<[string, Ring, Ring]>([
    ["a ring away from the cut stays", [[0, 0], [1, 0], [1, 1], [0, 0]], [[0, 0], [1, 0], [1, 1], [0, 0]]],
    [
      "points on the cut of an eastern piece written as -180 move to 180",
      [[-180, -16.5], [180, -16.5], [179.5, -16], [179.5, -17], [-180, -16.5]],
      [[180, -16.5], [180, -16.5], [179.5, -16], [179.5, -17], [180, -16.5]],
    ],
    [
      "a western piece keeps -180",
      [[-180, 65], [-170, 65], [-170, 69], [180, 69], [-180, 65]],
      [[-180, 65], [-170, 65], [-170, 69], [-180, 69], [-180, 65]],
    ],
    [
      "a ring round the south pole closes along the edges and the pole",
      [[-180, -80], [0, -75], [179, -82], [-180, -80]],
      [[-180, -80], [0, -75], [179, -82], [180, -82], [180, -90], [-180, -90], [-180, -80], [-180, -80]],
    ],
    [
      "a ring that crosses and comes back is unwrapped past 180",
      [[179, 65], [-179, 65], [-179, 66], [179, 66], [179, 65]],
      [[179, 65], [181, 65], [181, 66], [179, 66], [179, 65]],
    ],
    [
      "a ring drawn along the cut alone is a frame and stays",
      [[-180, -90], [180, -90], [180, 80], [-180, 80], [-180, -90]],
      [[-180, -90], [180, -90], [180, 80], [-180, 80], [-180, -90]],
    ],
  ])("flat picture: %s", (_name, ring, expected) => expect(planarRing(ring)).toEqual(expected));

  // One shape cut in two: the eastern piece runs down the cut from 69 to 65, the western up it.
  const east: Ring = [[180, 65], [170, 65], [170, 69], [180, 69], [180, 65]];
  const west: Ring = [[-180, 69], [-170, 69], [-170, 65], [-180, 65], [-180, 69]];

  test.each<[string, Ring[][], Ring[][]]>([
    [
      "two pieces on the two edges join into one ring past 180, with no edge along the cut",
      [[east], [west]],
      [[[[180, 65], [170, 65], [170, 69], [180, 69], [180, 69], [190, 69], [190, 65], [180, 65], [180, 65]]]],
    ],
    [
      "pieces whose points on the cut differ by a little still join",
      [[east], [[[-180, 69.004], [-170, 69], [-170, 65], [-180, 65], [-180, 69.004]]]],
      [[[[180, 65], [170, 65], [170, 69], [180, 69], [180, 69.004], [190, 69], [190, 65], [180, 65], [180, 65]]]],
    ],
    ["a piece with no partner stays on its edge", [[west]], [[[[-180, 69], [-170, 69], [-170, 65], [-180, 65], [-180, 69]]]]],
    [
      "a ring round the south pole starts at its southernmost point and closes over the pole",
      [[[[-180, -80], [-90, -86], [0, -75], [90, -80], [179, -82], [-180, -80]]]],
      [[[[-90, -86], [0, -75], [90, -80], [179, -82], [180, -80], [270, -86], [270, -90], [-90, -90], [-90, -86]]]],
    ],
    ["a shape away from the cut stays, holes and all", [[[[0, 0], [9, 0], [9, 9], [0, 0]], [[1, 1], [2, 1], [2, 2], [1, 1]]]], [[[[0, 0], [9, 0], [9, 9], [0, 0]], [[1, 1], [2, 1], [2, 2], [1, 1]]]]],
  ])("map: %s", (_name, polygons, expected) => expect(seamlessPolygons(polygons)).toEqual(expected));
});

// The assets as the build makes them from the installed Natural Earth shapes.
describe("map assets from Natural Earth", () => {
  let shapes: ReturnType<typeof buildCountriesGeoJson>;
  let source: SourceFeature[];
  let picture: string;

  beforeAll(() => {
    source = naturalEarthShapes();
    shapes = buildCountriesGeoJson(source, worldAssetCodes());
    picture = buildWorldSvg(source);
  }, 120_000);

  const rings = (code: string) =>
    shapes.features
      .filter((shape) => shape.properties.ISO_A2 === code)
      .flatMap((shape) => (shape.geometry.type === "Polygon" ? [shape.geometry.coordinates] : shape.geometry.coordinates))
      .flat();

  test("about 2.9 MB of shapes and 65 KB of picture, every country with its code", () => {
    expect(JSON.stringify(shapes).length).toBeGreaterThan(2_500_000);
    expect(JSON.stringify(shapes).length).toBeLessThan(3_300_000);
    expect(picture.length).toBeGreaterThan(50_000);
    expect(picture.length).toBeLessThan(80_000);
    // Only the Vatican's outline, two points with no area, makes no shape.
    expect(shapes.features).toHaveLength(source.length - 1);
    for (const code of ["NO", "FR", "RU", "FJ", "AQ", "US", "GB"]) expect(rings(code).length, code).toBeGreaterThan(0);
  });

  test("no ring of the map jumps across the world or runs along the antimeridian where the map shows it", () => {
    const seams: string[] = [];
    for (const shape of shapes.features) {
      const polygons = shape.geometry.type === "Polygon" ? [shape.geometry.coordinates] : shape.geometry.coordinates;
      for (const ring of polygons.flat()) {
        for (let i = 1; i < ring.length; i += 1) {
          const [a, b] = [ring[i - 1], ring[i]];
          const jump = Math.abs(b[0] - a[0]) > 180;
          const alongCut = Math.abs(a[0]) % 360 === 180 && a[0] === b[0] && Math.abs(b[1] - a[1]) > 0.01;
          // Past 85.0511 degrees the map shows nothing: an edge there is out of sight.
          const outOfSight = Math.abs(a[1]) > 85.0511 && Math.abs(b[1]) > 85.0511;
          if ((jump || alongCut) && !outOfSight) seams.push(`${shape.properties.NAME} ${a} ${b}`);
        }
      }
    }
    expect(seams).toEqual([]);
  });

  test("Chukotka, Wrangel Island and Fiji's islands on the cut are whole; Antarctica runs once round the world", () => {
    const straddles = (code: string) => rings(code).filter((ring) => ring.some((p) => p[0] < 180) && ring.some((p) => p[0] > 180));
    expect(straddles("RU").length).toBe(2);
    expect(straddles("FJ").length).toBe(3);
    const [antarctica] = rings("AQ").sort((a, b) => b.length - a.length);
    const overPole = antarctica.filter((p) => p[1] === -90).map((p) => p[0]);
    expect(overPole).toHaveLength(2);
    expect(Math.abs(overPole[0] - overPole[1])).toBe(360);
  });

  test("the picture's outlines fill its frame exactly and no stroke crosses it", () => {
    const points = [...picture.matchAll(/[ML](-?[\d.]+) (-?[\d.]+)/g)].map((match) => [Number(match[1]), Number(match[2])]);
    const xs = points.map((p) => p[0]);
    const ys = points.map((p) => p[1]);
    expect([Math.min(...xs), Math.max(...xs), Math.min(...ys), Math.max(...ys)]).toEqual([1, 799, 1, 386]);
    const long: string[] = [];
    for (const path of picture.matchAll(/d="([^"]*)"/g)) {
      for (const ring of path[1].split("Z").filter(Boolean)) {
        const corners = ring.slice(1).split("L").map((pair) => pair.split(" ").map(Number));
        for (let i = 1; i < corners.length; i += 1) {
          const [a, b] = [corners[i - 1], corners[i]];
          // Only Antarctica's closing edge along the bottom of the picture spans it.
          if (Math.abs(b[0] - a[0]) > 400 && !(a[1] === 386 && b[1] === 386)) long.push(`${a} ${b}`);
        }
      }
    }
    expect(long).toEqual([]);
  });
});
