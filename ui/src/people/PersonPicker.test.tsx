import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it } from "vitest";
import type { Person } from "../api/types";
import { fact, person } from "../tree/fixtures";
import { PersonPicker } from "./PersonPicker";

afterEach(cleanup);

// The picker as a dialog holds it: the chosen id lives outside, as in the drafts.
function Harness(props: { people: Person[]; start: string; emptyChoice?: string }) {
  const [value, setValue] = useState(props.start);
  return (
    <>
      <PersonPicker id="pick" label="First person" findLabel="Find" people={props.people} value={value} onChange={setValue} emptyChoice={props.emptyChoice} />
      <output>{value}</output>
    </>
  );
}

const options = () => [...(document.getElementById("pick") as HTMLSelectElement).options].map((option) => option.text);
const chosen = () => document.querySelector("output")!.textContent;
const find = (text: string) => fireEvent.change(screen.getByLabelText("Find"), { target: { value: text } });

describe("PersonPicker", { timeout: 30_000 }, () => {
  it("narrows a large tree to 200 names, keeps the chosen person listed and says how many match", () => {
    const many = Array.from({ length: 20_000 }, (_, index) => person(`p${index}`, `Person ${String(index).padStart(5, "0")}`));
    render(<Harness people={many} start="p19999" />);
    expect(options()).toHaveLength(201);
    expect(options()[0]).toBe("Person 19999");
    expect(screen.getByText("Showing the first 200 of 20000 people. Type more of a name to narrow the list.")).toBeTruthy();
    find("person 1500");
    expect(chosen()).toBe("p15000");
    expect(options()).toEqual(Array.from({ length: 10 }, (_, index) => `Person 1500${index}`));
    expect(screen.queryByText(/Showing the first 200/)).toBeNull();
  });

  it("leaves a chosen person who matches, finds by variant, and keeps the choice when nothing matches", () => {
    const people = [
      person("a", "Ada Marlow", { facts: [fact("birth", "1925")] }),
      person("b", "Ada Marlow", { facts: [fact("birth", "1926")] }),
      person("c", "Ruth Hale", { variants: ["Ruth Marlow"] }),
    ];
    render(<Harness people={people} start="b" />);
    expect(options()).toEqual(["Ada Marlow · 1925", "Ada Marlow · 1926", "Ruth Hale"]);
    find("marlow");
    expect(chosen()).toBe("b");
    find("ruth m");
    expect(chosen()).toBe("c");
    find("nobody");
    expect(chosen()).toBe("c");
    expect(options()).toEqual(["Ruth Hale"]);
    expect(screen.getByText("No people match this search.")).toBeTruthy();
  });

  it("starts an unmade choice on its empty entry and makes it on the first match", () => {
    render(<Harness people={[person("a", "Ann"), person("b", "Bob")]} start="" emptyChoice="Choose a person" />);
    expect(options()).toEqual(["Choose a person", "Ann", "Bob"]);
    expect((document.getElementById("pick") as HTMLSelectElement).value).toBe("");
    find("bo");
    expect(chosen()).toBe("b");
    fireEvent.change(document.getElementById("pick")!, { target: { value: "" } });
    expect(chosen()).toBe("");
  });
});
