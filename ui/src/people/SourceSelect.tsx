import { useMemo } from "react";
import { useAppState } from "../app/usePage";
import { SelectField } from "../components/SelectField";

type SourceSelectProps = {
  value: string | null | undefined;
  onChange: (sourceId: string | null) => void;
  id?: string;
  "aria-label"?: string;
};

// The supporting source of a fact or a relationship, from the tree's sources; the empty choice
// stands for none.
export function SourceSelect({ value, onChange, ...naming }: SourceSelectProps) {
  const sources = useAppState((state) => state.sourceList);
  const choices = useMemo(() => sources.map((source) => [source.id, source.title] as const), [sources]);
  return (
    <SelectField
      {...naming}
      value={value ?? ""}
      emptyChoice="No cited source yet"
      choices={choices}
      onChange={(sourceId) => onChange(sourceId === "" ? null : sourceId)}
    />
  );
}
