import { cleanup, render } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { buildCleanupRecords, filterRecords, type CleanupFilter } from "../cleanup/cleanup";
import { link, person } from "../review/fixtures";
import { CleanupView, type CleanupViewProps } from "./CleanupView";

afterEach(cleanup);

// Tom and Mary form a branch of their own; Ann has a full name and a link; Odo has one word.
const people = [person("a", "Ann Lee"), person("b", "Bob Lee"), person("o", "Odo"), person("t", "Tom Hale"), person("m", "Mary Hale")];
const links = [link("r1", "a", "b"), link("r2", "b", "o"), link("r3", "t", "m")];

function draw(filter: CleanupFilter, acknowledged: string[] = []) {
  const built = buildCleanupRecords(people, links, [], acknowledged);
  const nothing = () => undefined;
  const props: CleanupViewProps = {
    records: filterRecords(built.records, filter),
    groups: built.groups,
    showIntentionalGroups: true,
    filter,
    selectedIds: [],
    dependencies: null,
    onFilter: nothing,
    onToggleIntentionalGroups: nothing,
    onReviewGroup: nothing,
    onKeepGroup: nothing,
    onReopenGroup: nothing,
    onSelect: nothing,
    onSelectAll: nothing,
    onEdit: nothing,
    onConnect: nothing,
    onFindDuplicates: nothing,
    onMarkIntentional: nothing,
    onPreviewDelete: nothing,
    onCancelDelete: nothing,
    onDelete: nothing,
  };
  render(<CleanupView {...props} />);
  // The view's blocks below its controls, in page order.
  return [...document.querySelectorAll(".cleanup-view > :not(.page-head):not(.cleanup-controls)")].map((block) => block.className);
}

describe("Cleanup view", () => {
  it("lists the separate branches with every suggestion", () => {
    expect(draw("all")).toEqual(["branch-review", "cleanup-list"]);
  });

  it.each<CleanupFilter>(["unknown", "missingName", "isolated", "minimal"])(
    "a chosen category (%s) shows its records alone, the empty message first below the controls",
    (filter) => {
      const blocks = draw(filter, ["m|t"]);
      expect(blocks).not.toContain("branch-review");
      expect(blocks).not.toContain("intentional-branches");
      expect(blocks[0]).toBe(filter === "unknown" || filter === "isolated" ? "empty-block" : "cleanup-list");
    },
  );
});
