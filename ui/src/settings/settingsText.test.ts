import { describe, expect, it } from "vitest";
import { analyticsLine, changeTime, providerStatusText, subjectKindLabel, subjectLine } from "./settingsText";

describe("subjectKindLabel", () => {
  it.each([
    ["person", "Person"],
    ["kept", "Kept"],
    ["merged", "Merged"],
    ["tree", "Tree"],
    ["source", "Source"],
    ["review", "Review item"],
    ["branch", "Context"],
    ["", "Context"],
  ])("%s reads %s", (kind, word) => {
    expect(subjectKindLabel(kind)).toBe(word);
  });
});

describe("subjectLine", () => {
  it("joins the subjects in order and names an entry without subjects", () => {
    expect(
      subjectLine([
        { kind: "kept", id: "p1", label: "Ada Holm" },
        { kind: "merged", id: "p2", label: "Ada Holme" },
      ]),
    ).toBe("Kept: Ada Holm · Merged: Ada Holme");
    expect(subjectLine([])).toBe("Person details were not recorded for this earlier entry.");
  });
});

describe("analyticsLine", () => {
  it.each([
    [{ available: true, consented: false }, /^You can turn this off/],
    [{ available: true, consented: true }, /^You can turn this off/],
    [{ available: false, consented: true }, /^Analytics is unavailable in this build/],
    [{ available: false, consented: false }, /^Analytics is not configured in this build and remains off\.$/],
  ])("%j", (status, line) => {
    expect(analyticsLine(status)).toMatch(line);
  });
});

describe("texts of the directory and the history", () => {
  it("turns every underscore of a status into a blank", () => {
    expect(providerStatusText("approval_required")).toBe("approval required");
    expect(providerStatusText("a_b_c")).toBe("a b c");
  });

  it("shows an unreadable time as stored", () => {
    expect(changeTime("yesterday-ish")).toBe("yesterday-ish");
    expect(changeTime("2026-05-01T09:05:00Z")).toMatch(/2026/);
  });
});
