import type { Person } from "../api/types";
import type { Frame } from "../frame/frame";
import { peopleFlows } from "../people/flows";

// Opens the person editor for that person, over the People view with the person selected.
export function editPerson(frame: Frame, person: Person | undefined): void {
  if (!person) return;
  frame.selectPerson(person.id);
  frame.showView("people");
  void peopleFlows(frame).openPersonEditor(person);
}
