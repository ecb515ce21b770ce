import { act, cleanup, fireEvent, render } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { createPage } from "../app/page";
import { PageContext } from "../app/usePage";
import { issue } from "../review/fixtures";
import { fakeBackend, fakeDialogs } from "../test/fakeBackend";
import { ReviewView } from "./ReviewView";

afterEach(cleanup);

const SUGGESTION = { explanation: "Born after the mother's death", limitations: "", proposal: null, cached: false };

function showReview() {
  const backend = fakeBackend();
  const page = createPage(backend.api, fakeDialogs().dialogs);
  page.store.setState({
    activeTreeId: "t",
    issueList: [issue("a"), issue("b")],
    selectedIssueKey: "a",
    ollamaStatus: { available: true, models: ["m"], message: "" },
    selectedModel: "m",
  });
  const view = (
    <PageContext.Provider value={page}>
      <ReviewView />
    </PageContext.Provider>
  );
  const drawn = render(view);
  const asked = () => backend.calls.filter((c) => c.command === "get_or_create_issue_suggestion").map((c) => c.args.key);
  const row = (key: string) => [...document.querySelectorAll(".issue-row")].find((button) => button.textContent?.startsWith(key))!;
  return { backend, page, drawn, view, asked, row };
}

describe("Review view", () => {
  it("asks for the shown item's suggestion once, again on a click on its row, and again when the view returns", async () => {
    const { backend, page, drawn, view, asked, row } = showReview();
    expect(asked()).toEqual(["a"]);
    fireEvent.click(row("a"));
    expect(asked()).toEqual(["a", "a"]);
    fireEvent.click(row("b"));
    expect(asked()).toEqual(["a", "a", "b"]);
    expect(document.querySelector(".issue-row.selected")?.textContent).toMatch(/^b/);

    drawn.unmount();
    await act(() => backend.answerAll("get_or_create_issue_suggestion", SUGGESTION));
    expect(page.store.getState().suggestion).toBeNull();
    render(view);
    expect(asked()).toEqual(["a", "a", "b", "b"]);
    await act(() => backend.answerAll("get_or_create_issue_suggestion", SUGGESTION));
    expect(document.querySelector(".ai-block p")?.textContent).toBe(SUGGESTION.explanation);
  });
});
