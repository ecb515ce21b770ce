import type { ReactNode, SelectHTMLAttributes } from "react";

// A choice is its value and the text shown for it; a plain text is both.
export type SelectChoice = string | readonly [value: string, text: string];

export type SelectFieldProps = Omit<SelectHTMLAttributes<HTMLSelectElement>, "value" | "onChange" | "children"> & {
  value: string;
  choices: readonly SelectChoice[];
  onChange: (value: string) => void;
  // A first entry with the empty value: "all" in a filter, or a choice that starts unmade.
  emptyChoice?: string;
  // With a label the select sits inside it; without, the caller names it (a label's htmlFor or
  // an aria-label).
  label?: ReactNode;
};

function choiceParts(choice: SelectChoice): readonly [string, string] {
  return typeof choice === "string" ? [choice, choice] : choice;
}

export function SelectField({ value, choices, onChange, emptyChoice, label, ...attributes }: SelectFieldProps) {
  const select = (
    <select {...attributes} value={value} onChange={(event) => onChange(event.target.value)}>
      {emptyChoice !== undefined && <option value="">{emptyChoice}</option>}
      {choices.map((choice) => {
        const [choiceValue, text] = choiceParts(choice);
        return (
          <option key={choiceValue} value={choiceValue}>
            {text}
          </option>
        );
      })}
    </select>
  );
  if (label === undefined) return select;
  return (
    <label>
      {label}
      {select}
    </label>
  );
}
