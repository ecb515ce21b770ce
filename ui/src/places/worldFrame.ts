// The world outline picture's frame: plate carrée, 180 W to 180 E across the width and from the
// northernmost outline down to 90 S, inside a one-unit margin. The place preview puts its dot with
// these same numbers, so the dot lands where the picture draws that longitude and latitude.
export const WORLD_SVG = {
  width: 800,
  height: 387,
  margin: 1,
  // Natural Earth's northernmost country outline (Greenland's Kaffeklubben Ø coast); the build
  // refuses shapes that reach elsewhere.
  north: 83.6341,
  south: -90,
} as const;

const clamp = (value: number, low: number, high: number) => Math.min(high, Math.max(low, value));

// Where a longitude/latitude falls on the picture, as fractions of its width and height (0 to 1),
// held inside the drawn area.
export function worldPicturePoint(longitude: number, latitude: number): { x: number; y: number } {
  const { width, height, margin, north, south } = WORLD_SVG;
  const innerWidth = width - 2 * margin;
  const innerHeight = height - 2 * margin;
  const x = margin + ((clamp(longitude, -180, 180) + 180) / 360) * innerWidth;
  const y = margin + ((north - clamp(latitude, south, north)) / (north - south)) * innerHeight;
  return { x: x / width, y: y / height };
}
