import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { ViewBoundary } from "./ViewBoundary";

afterEach(cleanup);

describe("ViewBoundary", () => {
  it("shows a failing view's message in its place and draws it again on Try again", () => {
    let fail = true;
    const error = vi.spyOn(console, "error").mockImplementation(() => undefined);
    function Chart() {
      if (fail) throw new Error("layout exploded");
      return <p>chart drawn</p>;
    }
    render(
      <>
        <nav>sidebar</nav>
        <ViewBoundary title="Tree">
          <Chart />
        </ViewBoundary>
      </>,
    );
    expect(screen.getByRole("alert").textContent).toBe("The Tree view could not be shownlayout explodedTry again");
    expect(screen.getByText("sidebar")).toBeTruthy();
    fail = false;
    fireEvent.click(screen.getByText("Try again"));
    expect(screen.getByText("chart drawn")).toBeTruthy();
    error.mockRestore();
  });
});
