/// <reference types="vitest/config" />
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";
import { defineConfig } from "vite";
import { mapAssetsPlugin } from "./src/places/mapAssetsPlugin";

// The twelve font files are numbered in a fixed order: the serif family's subsets, then the sans.
const FONT_FILES = [
  "cormorant-garamond-cyrillic-ext",
  "cormorant-garamond-cyrillic",
  "cormorant-garamond-vietnamese",
  "cormorant-garamond-latin-ext",
  "cormorant-garamond-latin",
  "source-sans-3-cyrillic-ext",
  "source-sans-3-cyrillic",
  "source-sans-3-greek-ext",
  "source-sans-3-greek",
  "source-sans-3-vietnamese",
  "source-sans-3-latin-ext",
  "source-sans-3-latin",
].map((subset) => `${subset}-wght-normal.woff2`);

function assetFileName({ names }: { names: string[] }): string {
  // The map library's worker ships as .mjs; served as a plain script it keeps the .js name.
  if ((names[0] ?? "").startsWith("maplibre-gl-worker")) return "assets/maplibre-gl-worker-[hash].js";
  const font = FONT_FILES.indexOf(names[0] ?? "");
  return font >= 0 ? `assets/font-${font}-[hash][extname]` : "assets/[name]-[hash][extname]";
}

export default defineConfig({
  plugins: [react(), tailwindcss(), mapAssetsPlugin()],
  base: "/",
  build: {
    outDir: "dist",
    emptyOutDir: true,
    assetsDir: "assets",
    // The page is served from the embedded table under app://; nothing may be inlined as a
    // data: script, and no source maps are shipped.
    assetsInlineLimit: 0,
    sourcemap: false,
    target: "es2022",
    rollupOptions: { output: { assetFileNames: assetFileName } },
  },
  test: {
    environment: "happy-dom",
    include: ["src/**/*.test.ts", "src/**/*.test.tsx"],
  },
});
