import { describe, expect, it } from "vitest";
import type { Issue } from "../api/types";
import type { PageStorage } from "../app/store";
import { createPage } from "../app/page";
import { core, fakeBackend, fakeDialogs, memoryStorage } from "../test/fakeBackend";
import { issue } from "./fixtures";
import { birthplaceDraftOf } from "./state";

// A page with tree A open in the Review view and its review items listed.
async function reviewing(issues: Issue[], storage: PageStorage | null = null) {
  const backend = fakeBackend();
  const page = createPage(backend.api, fakeDialogs().dialogs, storage);
  page.frame.openTree("A");
  await backend.answer("load_tree_core", core(["p1"]));
  page.frame.showView("review");
  await backend.answer("list_issues", issues);
  const selected = () => page.store.getState().selectedIssueKey;
  const events = () => backend.calls.filter((c) => c.command === "track_analytics_event").map((c) => c.args.event);
  return { backend, ...page, selected, events };
}

const SUGGESTION = { explanation: "Born after the mother's death", limitations: "", proposal: null, cached: false };

describe("review actions", () => {
  it("come back to the selected item after reloads, and after settling it move on to the next row of the queue", async () => {
    // Sorted by severity the queue reads b, c, a.
    const issues = [issue("a", { severity: "low" }), issue("b", { severity: "high" }), issue("c")];
    const { backend, frame, review, selected } = await reviewing(issues);
    expect(selected()).toBe("a");
    review.openItem("c");
    // Two reloads before the list is asked again still come back to it.
    void frame.loadTree("A");
    void frame.loadTree("A");
    await backend.answerAll("load_tree_core", core(["p1"]));
    await backend.answer("list_issues", issues);
    expect(selected()).toBe("c");

    review.dismiss();
    await backend.answer("dismiss_issue", null);
    await backend.answer("load_tree_core", core(["p1"]));
    await backend.answer("list_issues", [issues[0], issues[1], { ...issues[2], dismissed: true }]);
    expect(selected()).toBe("a");

    // Another tree starts afresh.
    frame.openTree("B");
    await backend.answer("load_tree_core", core(["p1"]), { treeId: "B" });
    frame.showView("review");
    await backend.answer("list_issues", [issue("k1"), issue("k3")], { treeId: "B" });
    expect(selected()).toBe("k1");
  });

  it.each([
    ["dismiss", "chronology", "dismiss_issue", "Issue dismissed", "dismissed"],
    ["markReviewed", "chronology", "mark_issue_reviewed", "Review item marked reviewed", "marked_reviewed"],
    ["markReviewed", "duplicate", "mark_issue_reviewed", "Records marked not duplicates", "marked_reviewed"],
  ] as const)("%s on a %s item says its toast and sends its event, only with consent", async (action, kind, command, label, reviewAction) => {
    const item = issue("k", { kind });
    const { backend, review, store, events } = await reviewing([item]);
    store.setState({ analyticsStatus: { available: true, consented: true } });
    review[action]();
    await backend.answer(command, null);
    expect(store.getState().toast?.text).toBe(label);
    await backend.answerAll("load_tree_core", core(["p1"]));
    await backend.answerAll("list_issues", [item]);
    review[action]();
    await backend.fail(command, "Issue changed");
    store.setState({ analyticsStatus: { available: true, consented: false } });
    review[action]();
    await backend.fail(command, "Issue changed");
    expect(events()).toEqual([
      { name: "issue_reviewed", status: "success", reviewAction },
      { name: "issue_reviewed", status: "failure", reviewAction },
    ]);
  });

  it("ask for the item's suggestion once per item, again on a click on its row, and drop an answer once the view is left", async () => {
    const { backend, review, store } = await reviewing([issue("k")]);
    store.setState({ ollamaStatus: { available: true, models: ["m"], message: "" }, selectedModel: "m" });
    const asked = () => backend.count("get_or_create_issue_suggestion");
    review.followDetail();
    review.followDetail();
    expect(asked()).toBe(1);
    expect(store.getState().suggestionLoading).toBe(true);
    review.openItem("k");
    expect(asked()).toBe(2);
    review.releaseDetail();
    await backend.answerAll("get_or_create_issue_suggestion", SUGGESTION);
    expect(store.getState().suggestion).toBeNull();
    review.followDetail();
    expect(asked()).toBe(3);
    await backend.answer("get_or_create_issue_suggestion", SUGGESTION);
    expect(store.getState()).toMatchObject({ suggestion: { ...SUGGESTION, key: "k" }, suggestionLoading: false });
  });

  it("keep a birthplace draft while a reload selects its item again; a click on a row drops it", async () => {
    const items = [issue("b1", { kind: "birthplace" }), issue("b2", { kind: "birthplace" })];
    const { backend, frame, review, store } = await reviewing(items);
    const draft = { preferredFactId: "f1", alternatives: [] };
    review.setBirthplaceDraft(draft);
    void frame.loadTree("A");
    await backend.answer("load_tree_core", core(["p1"]));
    await backend.answer("list_issues", items);
    expect(birthplaceDraftOf(store.getState())).toEqual(draft);
    review.openItem("b1");
    expect(birthplaceDraftOf(store.getState())).toBeNull();
  });

  it("keep the chosen sort in the page's storage for the next page", async () => {
    const storage = memoryStorage();
    const { review } = await reviewing([], storage);
    review.setSort("effort");
    const next = createPage(fakeBackend().api, fakeDialogs().dialogs, storage);
    expect(next.store.getState().reviewSort).toBe("effort");
  });
});
