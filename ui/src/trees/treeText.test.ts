import { describe, expect, it } from "vitest";
import { archiveCountText, backupFileName, importProgressLine, proposedTreeName, treeRowLine } from "./treeText";

describe("proposedTreeName", () => {
  it.each([
    ["C:\\Family\\Hartley.GED", "Hartley"],
    ["/home/ann/tree.ged.zip", "tree.ged"],
    ["/home/ann/.ged", "Imported tree"],
    ["/home/ann/Lee.Zip", "Lee"],
    ["/home/ann/lee.gedcom", "lee.gedcom"],
    ["/home/ann/folder.zip/", "Imported tree"],
    ["relative.ged", "relative"],
    ["/a/b\\c.ged", "c"],
  ])("%j proposes %j", (path, name) => {
    expect(proposedTreeName(path)).toBe(name);
  });
});

describe("tree list texts", () => {
  it.each([
    [0, "0 archives"],
    [1, "1 archive"],
    [2, "2 archives"],
  ])("%i trees: %j", (count, text) => {
    expect(archiveCountText(count)).toBe(text);
  });

  it("says people after every count and shows the start date", () => {
    expect(treeRowLine(1, "2024-03-05T10:00:00Z", "en-US")).toBe("1 people · Started Mar 5, 2024");
    expect(treeRowLine(42, "2024-12-25T12:00:00Z", "en-US")).toBe("42 people · Started Dec 25, 2024");
  });

  it("shows an unreadable start date as stored", () => {
    expect(treeRowLine(3, "someday", "en-US")).toBe("3 people · Started someday");
  });

  it.each([
    ["Hartley Line", "Hartley Line.brevanty.zip"],
    [undefined, "family-tree.brevanty.zip"],
  ])("backup of %j proposes %j", (name, file) => {
    expect(backupFileName(name)).toBe(file);
  });

  it.each([
    [0, 0, "You can keep using other trees."],
    [5, 0, "You can keep using other trees."],
    [0, 42, "0 of 42"],
    [42, 42, "42 of 42"],
  ])("progress %i/%i reads %j", (completed, total, line) => {
    expect(importProgressLine(completed, total)).toBe(line);
  });
});
