// Vite plugin that writes the map assets into the build: /maps/countries.geojson and
// /maps/world.svg, made from world-atlas's Natural Earth 1:10m countries.
import { createRequire } from "node:module";
import type { Plugin } from "vite";
import { feature } from "topojson-client";
import { buildCountriesGeoJson, buildWorldSvg, northernmostLatitude, type CountryCodes, type SourceFeature } from "./mapAssets";
import { WORLD_SVG } from "./worldFrame";

const require = createRequire(import.meta.url);

// The country shapes as world-atlas ships them, keyed by ISO 3166-1 numeric code.
export function naturalEarthShapes(): SourceFeature[] {
  const topology = require("world-atlas/countries-10m.json");
  return (feature(topology, topology.objects.countries) as unknown as { features: SourceFeature[] }).features;
}

// ISO 3166-1 codes, English names and continents from the installed country lists.
export function worldAssetCodes(): CountryCodes {
  const isoCountries = require("i18n-iso-countries");
  const { countries } = require("countries-list") as { countries: Record<string, { name: string; continent: string }> };
  return {
    alpha2ForNumeric: (numeric) => isoCountries.numericToAlpha2(numeric),
    alpha3ForAlpha2: (alpha2) => isoCountries.alpha2ToAlpha3(alpha2),
    continentForAlpha2: (alpha2) => countries[alpha2]?.continent,
    nameForAlpha2: (alpha2) => countries[alpha2]?.name,
  };
}

export function mapAssetsPlugin(): Plugin {
  return {
    name: "brevanty-map-assets",
    apply: "build",
    async generateBundle() {
      const shapes = naturalEarthShapes();
      const north = northernmostLatitude(shapes);
      // The preview dot uses the frame's fixed top; a new Natural Earth release must not move it silently.
      if (Math.abs(north - WORLD_SVG.north) > 0.0001) {
        throw new Error(`world outline reaches ${north} N, the picture frame expects ${WORLD_SVG.north} N`);
      }
      this.emitFile({ type: "asset", fileName: "maps/countries.geojson", source: JSON.stringify(buildCountriesGeoJson(shapes, worldAssetCodes())) });
      this.emitFile({ type: "asset", fileName: "maps/world.svg", source: buildWorldSvg(shapes) });
    },
  };
}
