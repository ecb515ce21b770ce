import { useDeferredValue, useMemo, useState, type ReactNode } from "react";
import type { Person } from "../api/types";
import { Input } from "../components/Input";
import { choiceText, LIST_LIMIT, matchPeople, searchKeys } from "./personText";

export type PersonPickerProps = {
  // The select's id, which the field's label names.
  id: string;
  label: ReactNode;
  // The accessible name of the find field beside the select.
  findLabel: string;
  // The people to choose from, in the order they are offered.
  people: Person[];
  value: string;
  onChange: (personId: string) => void;
  // A first entry with the empty value, for a choice that starts unmade.
  emptyChoice?: string;
};

// A person select for trees of any size: typing in the find field narrows the select to the
// matching names (and their variants) and chooses the first match unless the chosen person
// matches already; the select never lists more than 200 people, plus the chosen one.
export function PersonPicker(props: PersonPickerProps) {
  const { people, value, onChange } = props;
  const [findText, setFindText] = useState("");
  const deferredText = useDeferredValue(findText);
  // Nothing is indexed until the user types: opening a dialog over a large tree costs one scan
  // for the chosen person, and the search keys are the list's own, built once for all searches.
  const matches = useMemo(
    () => (deferredText.trim() === "" ? people : matchPeople(people, searchKeys(people), deferredText, null)),
    [people, deferredText],
  );
  const shown = matches.slice(0, LIST_LIMIT);
  const chosen = useMemo(() => people.findIndex((person) => person.id === value), [people, value]);
  const chosenHidden = chosen >= 0 && !shown.includes(people[chosen]);

  const find = (text: string) => {
    setFindText(text);
    const needle = text.trim().toLowerCase();
    if (needle === "") return;
    const keys = searchKeys(people);
    if (chosen >= 0 && keys[chosen].includes(needle)) return;
    const first = keys.findIndex((key) => key.includes(needle));
    if (first >= 0) onChange(people[first].id);
  };

  return (
    <div className="field person-picker">
      <label htmlFor={props.id}>{props.label}</label>
      <div className="person-picker-row">
        <Input
          aria-label={props.findLabel}
          placeholder="Type a name to find"
          autoComplete="off"
          value={findText}
          onChange={(event) => find(event.target.value)}
        />
        <select id={props.id} value={value} onChange={(event) => onChange(event.target.value)}>
          {props.emptyChoice !== undefined && <option value="">{props.emptyChoice}</option>}
          {chosenHidden && <option value={value}>{choiceText(people[chosen])}</option>}
          {shown.map((person) => (
            <option key={person.id} value={person.id}>
              {choiceText(person)}
            </option>
          ))}
        </select>
      </div>
      {matches.length > LIST_LIMIT && (
        <p className="quiet picker-note">
          Showing the first 200 of {matches.length} people. Type more of a name to narrow the list.
        </p>
      )}
      {matches.length === 0 && <p className="quiet picker-note">No people match this search.</p>}
    </div>
  );
}
