// Build-time makers of the map assets: the country shapes (/maps/countries.geojson) and the world
// outline picture (/maps/world.svg), both from Natural Earth's admin-0 countries as world-atlas
// ships them (TopoJSON, ISO 3166-1 numeric ids). Run by the Vite build, never in the page.
import { planarRing, seamlessPolygons, type Ring } from "./antimeridian";
import { WORLD_SVG } from "./worldFrame";

export type CountryCodes = {
  alpha2ForNumeric: (numeric: string) => string | undefined;
  alpha3ForAlpha2: (alpha2: string) => string | undefined;
  continentForAlpha2: (alpha2: string) => string | undefined;
  nameForAlpha2: (alpha2: string) => string | undefined;
};

export type CountryProperties = { ISO_A2: string; ISO_A3: string; NAME: string; ADMIN: string; CONTINENT: string };

type Geometry = { type: "Polygon"; coordinates: Ring[] } | { type: "MultiPolygon"; coordinates: Ring[][] };
export type CountryFeature = { type: "Feature"; properties: CountryProperties; geometry: Geometry };

const CONTINENTS: Record<string, string> = {
  AF: "Africa",
  AN: "Antarctica",
  AS: "Asia",
  EU: "Europe",
  NA: "North America",
  OC: "Oceania",
  SA: "South America",
};

// Shapes that ISO 3166-1 gives no code (Kosovo, Northern Cyprus, Somaliland, bases, reefs) carry
// "-99", so they never join a country entry.
export function countryProperties(numericId: string | undefined, name: string, codes: CountryCodes): CountryProperties {
  const alpha2 = numericId ? codes.alpha2ForNumeric(numericId.padStart(3, "0"))?.toUpperCase() : undefined;
  if (!alpha2) return { ISO_A2: "-99", ISO_A3: "-99", NAME: name, ADMIN: name, CONTINENT: "" };
  const continent = codes.continentForAlpha2(alpha2);
  return {
    ISO_A2: alpha2,
    ISO_A3: codes.alpha3ForAlpha2(alpha2)?.toUpperCase() ?? "-99",
    NAME: name,
    ADMIN: codes.nameForAlpha2(alpha2) ?? name,
    CONTINENT: (continent && CONTINENTS[continent]) ?? "",
  };
}

const onAntimeridian = (longitude: number) => Math.abs(longitude) % 360 === 180;

// Rounds each position and drops points closer than `minStep` degrees (in both directions) to the
// last kept one; rings that collapse below a triangle are dropped. Points on the antimeridian, and
// the point after each, are kept, so that thinning a small island there cannot leave an edge
// drawn along it.
export function simplifyRing(ring: Ring, decimals: number, minStep = 0): Ring | null {
  const factor = 10 ** decimals;
  const out: Ring = [];
  for (const [x, y] of ring) {
    const point = [Math.round(x * factor) / factor, Math.round(y * factor) / factor];
    const last = out[out.length - 1];
    const pinned = onAntimeridian(point[0]) || (last && onAntimeridian(last[0]));
    if (last && last[0] === point[0] && last[1] === point[1]) continue;
    if (last && !pinned && Math.abs(last[0] - point[0]) <= minStep && Math.abs(last[1] - point[1]) <= minStep) continue;
    out.push(point);
  }
  if (out.length > 1) {
    const first = out[0];
    const last = out[out.length - 1];
    if (first[0] !== last[0] || first[1] !== last[1]) out.push([first[0], first[1]]);
  }
  return out.length >= 4 ? out : null;
}

function polygons(geometry: Geometry): Ring[][] {
  return geometry.type === "Polygon" ? [geometry.coordinates] : geometry.coordinates;
}

function thinPolygons(shape: Ring[][], decimals: number, minStep: number): Ring[][] {
  const kept: Ring[][] = [];
  for (const polygon of shape) {
    const outer = simplifyRing(polygon[0], decimals, minStep);
    if (!outer) continue;
    const holes = polygon.slice(1).map((ring) => simplifyRing(ring, decimals, minStep)).filter((ring): ring is Ring => ring !== null);
    kept.push([outer, ...holes]);
  }
  return kept;
}

// The map's form of a shape: joined across the antimeridian, rounded and thinned. A country
// smaller than the thinning step (an island state, a city state) keeps its rounded outline, so
// that every country can be shaded and pointed at.
export function simplifyGeometry(geometry: Geometry, decimals: number, minStep = 0): Geometry | null {
  const shape = seamlessPolygons(polygons(geometry));
  let kept = thinPolygons(shape, decimals, minStep);
  if (kept.length === 0) kept = thinPolygons(shape, decimals, 0);
  if (kept.length === 0) return null;
  return kept.length === 1 ? { type: "Polygon", coordinates: kept[0] } : { type: "MultiPolygon", coordinates: kept };
}

export type SourceFeature = { id?: string | number; properties?: { name?: string } | null; geometry: Geometry | null };

export function buildCountriesGeoJson(source: SourceFeature[], codes: CountryCodes, decimals = 3, minStep = 0.05) {
  const features: CountryFeature[] = [];
  for (const feature of source) {
    if (!feature.geometry) continue;
    const geometry = simplifyGeometry(feature.geometry, decimals, minStep);
    if (!geometry) continue;
    const id = feature.id === undefined ? undefined : String(feature.id);
    features.push({ type: "Feature", properties: countryProperties(id, feature.properties?.name ?? "", codes), geometry });
  }
  return { type: "FeatureCollection" as const, features };
}

export function northernmostLatitude(features: { geometry: Geometry | null }[]): number {
  let north = -90;
  for (const feature of features) {
    if (!feature.geometry) continue;
    for (const polygon of polygons(feature.geometry)) for (const ring of polygon) for (const p of ring) north = Math.max(north, p[1]);
  }
  return north;
}

// One path of a country in picture units, to one decimal, skipping points that land within
// `tolerance` units of the previous one, and rings smaller than that in both directions.
export function svgPath(geometry: Geometry, tolerance: number): string {
  const { width, height, margin, north, south } = WORLD_SVG;
  const sx = (width - 2 * margin) / 360;
  const sy = (height - 2 * margin) / (north - south);
  const parts: string[] = [];
  for (const polygon of polygons(geometry)) {
    for (const ring of polygon) {
      const points: [number, number][] = [];
      let minX = Infinity, maxX = -Infinity, minY = Infinity, maxY = -Infinity;
      for (const [lon, lat] of planarRing(ring)) {
        const x = Math.round((margin + (lon + 180) * sx) * 10) / 10;
        const y = Math.round((margin + (north - Math.min(lat, north)) * sy) * 10) / 10;
        minX = Math.min(minX, x); maxX = Math.max(maxX, x); minY = Math.min(minY, y); maxY = Math.max(maxY, y);
        const last = points[points.length - 1];
        if (last && Math.abs(last[0] - x) < tolerance && Math.abs(last[1] - y) < tolerance) continue;
        points.push([x, y]);
      }
      if (points.length < 3 || (maxX - minX < tolerance && maxY - minY < tolerance)) continue;
      parts.push("M" + points.map(([x, y]) => `${x} ${y}`).join("L") + "Z");
    }
  }
  return parts.join("");
}

export function buildWorldSvg(features: { geometry: Geometry | null }[], tolerance = 3): string {
  const { width, height } = WORLD_SVG;
  // Countries smaller than the tolerance leave no mark on a picture this size, and no path.
  const paths = features
    .map((feature) => (feature.geometry ? svgPath(feature.geometry, tolerance) : ""))
    .filter((path) => path !== "")
    .map((path) => `<path d="${path}"/>`)
    .join("");
  return (
    `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${width} ${height}" width="${width}" height="${height}">` +
    `<g id="ne_10m_admin_0_countries" fill="#c9d5c4" stroke="#8fa28c" stroke-width="0.4" stroke-linejoin="round">${paths}</g></svg>\n`
  );
}
