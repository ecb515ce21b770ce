// Vite plugin that writes the map assets into the build: /maps/countries.geojson and
// /maps/world.svg, made from world-atlas's Natural Earth 1:10m countries.
import { createRequire } from "node:module";
import type { Plugin } from "vite";
import { feature } from "topojson-client";
import { buildCountriesGeoJson, buildWorldSvg, northernmostLatitude, type CountryCodes, type SourceFeature } from "./mapAssets";
import { WORLD_SVG } from "./worldFrame";

export function mapAssetsPlugin(): Plugin {
  return {
    name: "brevanty-map-assets",
    apply: "build",
    async generateBundle() {
      const require = createRequire(import.meta.url);
      const topology = require("world-atlas/countries-10m.json");
      const isoCountries = require("i18n-iso-countries");
      const { countries } = require("countries-list") as { countries: Record<string, { name: string; continent: string }> };
      const codes: CountryCodes = {
        alpha2ForNumeric: (numeric) => isoCountries.numericToAlpha2(numeric),
        alpha3ForAlpha2: (alpha2) => isoCountries.alpha2ToAlpha3(alpha2),
        continentForAlpha2: (alpha2) => countries[alpha2]?.continent,
        nameForAlpha2: (alpha2) => countries[alpha2]?.name,
      };
      const collection = feature(topology, topology.objects.countries) as unknown as { features: SourceFeature[] };
      const north = northernmostLatitude(collection.features);
      // The preview dot uses the frame's fixed top; a new Natural Earth release must not move it silently.
      if (Math.abs(north - WORLD_SVG.north) > 0.05) {
        throw new Error(`world outline reaches ${north} N, the picture frame expects ${WORLD_SVG.north} N`);
      }
      this.emitFile({ type: "asset", fileName: "maps/countries.geojson", source: JSON.stringify(buildCountriesGeoJson(collection.features, codes)) });
      this.emitFile({ type: "asset", fileName: "maps/world.svg", source: buildWorldSvg(collection.features) });
    },
  };
}
