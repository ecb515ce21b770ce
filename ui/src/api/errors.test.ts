import { describe, expect, it } from "vitest";
import { errorText } from "./errors";

describe("errorText", () => {
  it.each([
    ["Backup manifest missing", "Backup manifest missing"],
    [new Error("Tree not found"), "Tree not found"],
    [new TypeError("boom"), "boom"],
    [42, "42"],
    [null, "null"],
    [undefined, "undefined"],
  ])("%o shows %j", (value, text) => {
    expect(errorText(value)).toBe(text);
  });
});
