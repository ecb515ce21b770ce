import { describe, expect, it } from "vitest";
import { inferChangeSubjects } from "./changes";

const person = (label: string) => ({ kind: "person", id: null, label });

describe("inferChangeSubjects", () => {
  it.each([
    ["Added person: Ann Lee", [person("Ann Lee")]],
    ["Edited person: Ann Lee", [person("Ann Lee")]],
    ["Set home person: Ann Lee", [person("Ann Lee")]],
    ["Edited person: ", []],
    ["edited person: Ann Lee", []],
    [" Added person: Ann Lee", []],
    ["Added person: Ann\nLee", []],
    ["Attached media: a to b.jpg to Ann Lee", [person("Ann Lee")]],
    ["Attached media: portrait.jpg to Ann Lee", [person("Ann Lee")]],
    ["Attached media: portrait.jpg", []],
    ["Added relationship: Ann Lee — spouse — Ben Lee", [person("Ann Lee"), person("Ben Lee")]],
    ["Removed relationship: Ann Lee — parent — Ben Lee — extra", [person("Ann Lee"), person("Ben Lee")]],
    ["Added relationship: Ann Lee — Ben Lee", []],
    ["Added relationship: Ann Lee —  — ", []],
    ["Added relationship: Ann Lee - spouse - Ben Lee", []],
    ["Renamed tree", []],
    ["", []],
  ])("%j gives %j", (summary, subjects) => {
    expect(inferChangeSubjects(summary)).toEqual(subjects);
  });
});
