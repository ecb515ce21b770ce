import type { SexCategory } from "./personText";

// Single-colour figures drawn on a card that has no portrait; shipped inside the page.
const INK = "#6d8088";

const SHAPES: Record<SexCategory, string> = {
  neutral: `<circle cx="32" cy="22" r="12"/><path d="M10 60c0-13 10-22 22-22s22 9 22 22z"/>`,
  man:
    `<circle cx="32" cy="9" r="7"/>` +
    `<path d="M22 19h20a4 4 0 0 1 4 4v17a3 3 0 0 1-6 0V27h-1v34a3.5 3.5 0 0 1-7 0V43h-2v18a3.5 3.5 0 0 1-7 0V27h-1v13a3 3 0 0 1-6 0V23a4 4 0 0 1 4-4z"/>`,
  woman:
    `<circle cx="32" cy="9" r="7"/>` +
    `<path d="M25 19h14a4 4 0 0 1 3.8 2.8l4.6 15a3 3 0 0 1-5.7 1.8L38 29l7 19H38v13a3 3 0 0 1-6 0V48h0v13a3 3 0 0 1-6 0V48h-7l7-19-3.7 9.6a3 3 0 0 1-5.7-1.8l4.6-15A4 4 0 0 1 25 19z"/>`,
};

export const GENERIC_ICONS: Record<SexCategory, string> = Object.fromEntries(
  Object.entries(SHAPES).map(([category, shape]) => [
    category,
    `data:image/svg+xml,${encodeURIComponent(
      `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64" fill="${INK}">${shape}</svg>`,
    )}`,
  ]),
) as Record<SexCategory, string>;
