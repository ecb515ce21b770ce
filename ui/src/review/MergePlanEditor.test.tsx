import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { MergePlanInput } from "../api/types";
import { fact, person } from "./fixtures";
import { MergePlanEditor } from "./MergePlanEditor";

const left = person("a", "Ann Lee", { facts: [fact("fa", "a", "birth", "1850")] });
const right = person("b", "Ann Lee", { facts: [fact("fb", "b", "birth", "1851")] });

function renderEditor(personIds: string[], mergePlan: MergePlanInput | null) {
  const onPlanChange = vi.fn();
  const onPlanValidityChange = vi.fn();
  const view = render(
    <MergePlanEditor
      people={[left, right]}
      relationships={[]}
      sources={[]}
      personIds={personIds}
      mergePlan={mergePlan}
      onPlanChange={onPlanChange}
      onPlanValidityChange={onPlanValidityChange}
      onEdit={() => undefined}
    />,
  );
  return { view, onPlanChange, onPlanValidityChange };
}

afterEach(cleanup);

describe("merge-plan editor", () => {
  it("asks for a decision on the conflicting birth and writes it into the plan", () => {
    const plan = { primaryName: "Ann Lee", preferredBirthFactId: null, decisions: {} };
    const { onPlanChange, onPlanValidityChange } = renderEditor(["a", "b"], plan);
    expect(onPlanValidityChange).toHaveBeenLastCalledWith(false);
    expect(screen.getByText("Show 5 matching sections")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Use right" }));
    expect(onPlanChange).toHaveBeenCalledWith({
      primaryName: "Ann Lee",
      preferredBirthFactId: "fb",
      decisions: { birth: "right" },
    });
  });

  it("shows nothing and reports nothing with one of the pair missing", () => {
    const { view, onPlanValidityChange } = renderEditor(["a", "gone"], null);
    expect(view.container.innerHTML).toBe("");
    expect(onPlanValidityChange).not.toHaveBeenCalled();
  });

  it("without a plan offers no choices and says why", () => {
    renderEditor(["a", "b"], null);
    expect(screen.queryByRole("button", { name: "Use left" })).toBeNull();
    expect(screen.getByText(/needs more evidence before it can be merged/)).toBeTruthy();
  });
});
