import type { Person } from "../api/types";
import type { Frame } from "../frame/frame";

// Opens the person where the user edits people: the People view with that person selected.
export function editPerson(frame: Frame, person: Person | undefined): void {
  if (!person) return;
  frame.selectPerson(person.id);
  frame.showView("people");
}
