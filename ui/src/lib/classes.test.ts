import { describe, expect, it } from "vitest";
import { mergeClassNames } from "./classes";

describe("mergeClassNames", () => {
  it.each([
    [["h-10 px-4", "px-2"], "h-10 px-2"],
    [["px-4", "px-3"], "px-3"],
    [["a", ["b", ["c"]], { d: true, e: false }, 0, false, null, undefined, ""], "a b c d"],
    [["bg-primary", "bg-secondary"], "bg-secondary"],
    [["tree-list-item", { active: true, selected: false }], "tree-list-item active"],
    [[7, "x"], "7 x"],
  ])("%j gives %j", (parts, merged) => {
    expect(mergeClassNames(...parts)).toBe(merged);
  });
});
