import { cleanup, render } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { Button } from "./Button";
import { Input, Textarea } from "./Input";

const BASE =
  "inline-flex items-center justify-center gap-2 whitespace-nowrap rounded-md text-sm font-semibold transition-colors focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-primary focus-visible:ring-offset-2 focus-visible:ring-offset-background disabled:pointer-events-none disabled:opacity-50";

afterEach(cleanup);

function classesOf(element: Element): string[] {
  return element.className.split(" ").sort();
}

describe("Button", () => {
  it.each([
    [{}, "bg-primary text-primary-foreground hover:bg-primary/90 h-10 px-4 py-2"],
    [{ variant: "outline", size: "sm", className: "mt-4" }, "border border-border bg-transparent text-foreground hover:bg-secondary h-8 px-3 text-xs mt-4"],
    [{ variant: "destructive", size: "lg" }, "bg-destructive text-destructive-foreground hover:bg-destructive/90 h-11 px-6"],
    [{ variant: "ghost", size: "icon" }, "text-foreground hover:bg-secondary h-9 w-9"],
    [{ variant: "secondary" }, "bg-secondary text-foreground hover:bg-secondary/75 h-10 px-4 py-2"],
  ] as const)("with %j carries the base and its variant classes", (props, expected) => {
    const { getByRole } = render(<Button {...props}>Go</Button>);
    // The small size's text-xs replaces the base's text-sm.
    const base = expected.includes("text-xs") ? BASE.replace("text-sm ", "") : BASE;
    expect(classesOf(getByRole("button"))).toEqual(`${base} ${expected}`.split(" ").sort());
  });

  it("lets the caller's class override a conflicting variant class", () => {
    const { getByRole } = render(<Button className="px-2">Go</Button>);
    const classes = classesOf(getByRole("button"));
    expect(classes).toContain("px-2");
    expect(classes).not.toContain("px-4");
  });
});

describe("Input and Textarea", () => {
  it("share their classes, the text area with a minimum height instead of a fixed one", () => {
    render(
      <>
        <Input className="mt-2" />
        <Textarea />
      </>,
    );
    const input = classesOf(document.querySelector("input")!);
    const area = classesOf(document.querySelector("textarea")!);
    expect(input).toContain("h-10");
    expect(input).toContain("mt-2");
    expect(area).toContain("min-h-24");
    expect(area).not.toContain("h-10");
    expect(input.filter((c) => c !== "h-10" && c !== "mt-2")).toEqual(area.filter((c) => c !== "min-h-24"));
  });
});
