import { renderToStaticMarkup } from "react-dom/server";
import { describe, expect, it, vi } from "vitest";
import { BirthCountryChart } from "./BirthCountryChart";

// The first paint, before any effect has run: what the user sees while the chart asks.
function firstPaint(personIds: string[]) {
  const api = { getPlaceMap: vi.fn(() => new Promise<never>(() => undefined)) };
  const markup = renderToStaticMarkup(
    <BirthCountryChart api={api} treeId="t" personIds={personIds} treeDataVersion={1} relationshipLabel="ancestor" />,
  );
  return markup.replace(/<[^>]+>/g, "");
}

describe("BirthCountryChart's first paint", () => {
  it.each([
    ["a person with ancestors reads Loading, never the empty text", ["m", "f"], "Loading ancestor birth countries…"],
    ["a person without ancestors reads the empty text", [], "No direct ancestors are linked to this person yet."],
  ])("%s", (_name, personIds, text) => {
    expect(firstPaint(personIds)).toBe(text);
  });
});
