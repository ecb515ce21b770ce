import { readFileSync } from "node:fs";
import path from "node:path";
import { transform } from "lightningcss";
import { describe, expect, it } from "vitest";

// Every text of the page against the surface it stands on, in both themes, read from the
// stylesheets themselves: a colour changed there is checked here.

const DARK = ':root[data-theme="dark"]';
const files = [
  ...["design.css", "tree.css", "research.css", "settings.css", "review.css", "people.css"].map((name) => path.join(__dirname, name)),
  path.join(__dirname, "../places/places.css"),
].map((file) => readFileSync(file));
const flat = transform({
  filename: "theme.css",
  code: Buffer.concat(files),
  // Lowering the nesting gives one plain rule per selector.
  targets: { chrome: 80 << 16 },
  errorRecovery: true,
}).code.toString();

const rules = new Map<string, Map<string, string>>();
for (const [, selectors, body] of flat.matchAll(/([^{}]+)\{([^{}]*)\}/g)) {
  for (const selector of selectors.split(",").map((s) => s.trim().replace(/\s+/g, " "))) {
    const declarations = rules.get(selector) ?? new Map<string, string>();
    for (const declaration of body.split(";")) {
      const colon = declaration.indexOf(":");
      if (colon > 0) declarations.set(declaration.slice(0, colon).trim(), declaration.slice(colon + 1).trim());
    }
    rules.set(selector, declarations);
  }
}

type Rgba = [number, number, number, number];
type Theme = "light" | "dark";

function declared(theme: Theme, selector: string, properties: string[]): string | undefined {
  const candidates = theme === "dark" ? [`${DARK} ${selector}`, selector] : [selector];
  for (const candidate of candidates) {
    for (const property of properties) {
      const value = rules.get(candidate)?.get(property);
      if (value !== undefined) return value;
    }
  }
  return undefined;
}

// Where tokens are defined: the theme's root, then the chart's own token set.
function resolveVars(theme: Theme, value: string): string {
  const scopes = [...(theme === "dark" ? [DARK] : []), ":root", ".tree-workspace"];
  return value.replace(/var\((--[\w-]+)\)/g, (_, name: string) => {
    const found = scopes.map((scope) => rules.get(scope)?.get(name)).find((v) => v !== undefined);
    if (found === undefined) throw new Error(`no ${name}`);
    return resolveVars(theme, found);
  });
}

function hslToRgb(h: number, s: number, l: number): [number, number, number] {
  const k = (n: number) => (n + h / 30) % 12;
  const a = s * Math.min(l, 1 - l);
  const f = (n: number) => l - a * Math.max(-1, Math.min(k(n) - 3, Math.min(9 - k(n), 1)));
  return [f(0) * 255, f(8) * 255, f(4) * 255];
}

function parseColour(text: string): Rgba {
  const hex = /#([0-9a-f]{3,8})\b/i.exec(text)?.[1];
  if (hex) {
    const full = hex.length <= 4 ? [...hex].map((c) => c + c).join("") : hex;
    const [r, g, b, a = 255] = full.match(/../g)!.map((pair) => parseInt(pair, 16));
    return [r, g, b, a / 255];
  }
  const hsl = /hsl\(\s*([\d.]+)\s+([\d.]+)%\s+([\d.]+)%/.exec(text);
  if (hsl) return [...hslToRgb(+hsl[1], +hsl[2] / 100, +hsl[3] / 100), 1];
  const rgb = /rgba?\(\s*([\d.]+)[\s,]+([\d.]+)[\s,]+([\d.]+)(?:[\s,/]+([\d.]+%?))?/.exec(text);
  if (rgb) {
    const alpha = rgb[4] === undefined ? 1 : rgb[4].endsWith("%") ? parseFloat(rgb[4]) / 100 : +rgb[4];
    return [+rgb[1], +rgb[2], +rgb[3], alpha];
  }
  if (/\bwhite\b/.test(text)) return [255, 255, 255, 1];
  if (/^(none|transparent)$/.test(text)) return [0, 0, 0, 0];
  throw new Error(`no colour in ${text}`);
}

function over(top: Rgba, under: Rgba): Rgba {
  const a = top[3];
  return [0, 1, 2].map((i) => top[i] * a + under[i] * (1 - a)).concat(1) as Rgba;
}

function luminance([r, g, b]: Rgba): number {
  const channel = (c: number) => {
    const s = c / 255;
    return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}

function colourOf(theme: Theme, selector: string, properties: string[]): Rgba {
  const value = declared(theme, selector, properties);
  if (value === undefined) throw new Error(`${selector} sets none of ${properties.join(", ")} in the ${theme} theme`);
  return parseColour(resolveVars(theme, value));
}

function ratio(fore: Rgba, back: Rgba): number {
  const [light, dark] = [luminance(fore), luminance(back)].sort((a, b) => b - a);
  return (light + 0.05) / (dark + 0.05);
}

// The surfaces from the nearest outwards: a transparent one shows the next, the page is last.
function contrast(theme: Theme, text: string, surfaces: string[]): number {
  let back = colourOf(theme, "body", ["background", "background-color"]);
  for (const surface of [...surfaces].reverse()) back = over(colourOf(theme, surface, ["background-color", "background"]), back);
  return ratio(over(colourOf(theme, text, ["color"]), back), back);
}

// [text selector, the surface it stands on, the surfaces under that one]
const PAIRS: [string, string, ...string[]][] = [
  ["body", "body"],
  ["h1", "body"],
  ["h1 em", "body"],
  [".eyebrow", "body"],
  [".page-head p", "body"],
  [".welcome-head p", "body"],
  [".section-heading span", "body"],
  [".view-toolbar", "body"],
  [".tree-foot", "body"],
  [".dialog-title", "body"],
  [".dialog-subtitle", "body"],
  [".file-path", "body"],
  [".quiet", "body"],
  [".subtle-check", "body"],
  [".field label", "body"],
  [".view-failure p", "body"],
  [".empty-block", ".empty-block"],
  [".tree-list-item", ".tree-list-item"],
  [".tree-list-item small", ".tree-list-item"],
  [".sidebar", ".sidebar"],
  [".brand small", ".sidebar"],
  [".sidebar-label", ".sidebar"],
  [".nav-item", ".sidebar"],
  [".nav-item.active", ".nav-item.active"],
  [".nav-count", ".nav-count"],
  [".local-note small", ".sidebar"],
  [".sidebar-link", ".sidebar"],
  [".offline-badge", ".topbar"],
  [".theme-toggle", ".theme-toggle"],
  [".avatar", ".avatar"],
  [".error-banner", ".error-banner"],
  [".activity-row", ".activity-row"],
  [".activity-row.error", ".activity-row.error"],
  [".toast", ".toast"],
  [".toast button", ".toast"],
  [".import-warnings", ".import-warnings"],
  [".import-stats span", ".import-stats span"],
  [".relationship-copy", ".tree-context-bar"],
  [".tree-context-bar strong", ".tree-context-bar"],
  [".home-pin", ".home-pin"],
  [".tree-finder input", ".tree-finder input"],
  [".tree-finder input::placeholder", ".tree-finder input"],
  [".tree-finder-results button", ".tree-finder-results"],
  [".tree-action", ".tree-action"],
  [".tree-node", ".tree-node"],
  [".tree-node small", ".tree-node"],
  [".tree-node.focused", ".tree-node.focused"],
  [".tree-node.focused small", ".tree-node.focused"],
  [".tree-home-badge", ".tree-home-badge"],
  [".tree-node-focus", ".tree-node-focus"],
  [".tree-branch-actions button", ".tree-branch-actions button"],
  [".quick-actions button:last-child", ".quick-actions button:last-child"],
  [".tree-quick-card", ".tree-quick-card"],
  [".tree-quick-card p", ".tree-quick-card"],
  [".tree-node-kicker", ".tree-quick-card"],
  [".tree-canvas-controls button", ".tree-canvas-controls"],
  [".home-person-results button", ".home-person-results button", ".home-person-results"],
  [".home-person-results small", ".home-person-results button", ".home-person-results"],
  [".home-settings p", ".home-settings"],
  [".comparison strong", ".comparison", ".research-results"],
  [".comparison .match", ".comparison", ".research-results"],
  [".comparison .conflict", ".comparison", ".research-results"],
  [".source-error", ".source-error", ".research-results"],
  [".source-pill", ".source-pill", ".research-results"],
  [".service-status.ready", ".service-status.ready", ".settings-section"],
  [".service-status", ".service-status", ".settings-section"],
  [".provider-status", ".settings-section"],
  [".provider-status.enabled", ".settings-section"],
  [".provider-status.key_required", ".settings-section"],
  [".provider-status.link_only", ".settings-section"],
  [".review-controls > label", ".review-controls"],
  [".review-counts > button", ".review-counts > button", ".review-controls"],
  [".review-counts > button span", ".review-counts > button", ".review-controls"],
  [".cleanup-controls button", ".cleanup-controls button", ".cleanup-controls"],
  [".cleanup-controls button.selected", ".cleanup-controls button.selected", ".cleanup-controls"],
  [".merge-pending", ".issue-detail"],
  [".issue-row", ".issue-row", ".issue-list"],
  [".issue-row small", ".issue-row", ".issue-list"],
  [".cleanup-row h2", ".cleanup-row"],
  [".cleanup-row p", ".cleanup-row"],
  [".cleanup-tags span", ".cleanup-tags span", ".cleanup-row"],
  [".person-row", ".person-row", ".people-index"],
  [".person-row small", ".person-row", ".people-index"],
  [".index-count", ".people-index"],
  [".person-status", ".profile"],
  [".timeline-item small", ".profile"],
  [".relation-line", ".profile"],
  [".place-queue button", ".place-queue", ".place-review-layout"],
  [".place-queue button small", ".place-queue", ".place-review-layout"],
  [".place-queue button", ".place-queue button.selected", ".place-queue", ".place-review-layout"],
  [".place-queue button small", ".place-queue button.selected", ".place-queue", ".place-review-layout"],
];

describe.each(["light", "dark"] as const)("text contrast in the %s theme", (theme) => {
  it.each(PAIRS)("%s on %s reaches 4.5:1", (text, ...surfaces) => {
    expect(contrast(theme, text, surfaces)).toBeGreaterThanOrEqual(4.5);
  });
});

// The component kit's buttons take their colours from the theme's tokens (the utilities
// bg-primary, text-primary-foreground and so on), not from a class of these stylesheets.
const KIT_BUTTONS: [string, string, string][] = [
  ["the default button (Add person)", "--primary-foreground", "--primary"],
  ["the destructive button", "--destructive-foreground", "--destructive"],
  ["the outline and ghost buttons", "--foreground", "--background"],
  ["the secondary button", "--foreground", "--secondary"],
];

describe.each(["light", "dark"] as const)("the component kit in the %s theme", (theme) => {
  it.each(KIT_BUTTONS)("%s reaches 4.5:1", (_, text, surface) => {
    const [fore, back] = [text, surface].map((token) => parseColour(resolveVars(theme, `hsl(var(${token}))`)));
    expect(ratio(fore, back)).toBeGreaterThanOrEqual(4.5);
  });
});

describe("the contrast reader", () => {
  it.each([
    ["#000", "#fff", 21],
    ["#777", "#fff", 4.48],
  ])("%s on %s gives %s", (text, surface, expected) => {
    expect(ratio(parseColour(text), parseColour(surface))).toBeCloseTo(expected, 1);
  });
});
