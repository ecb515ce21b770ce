import { Check, RotateCcw, SkipForward } from "lucide-react";
import { useState, type CSSProperties } from "react";
import type { PlaceResolutionInput } from "../../api/types";
import { Button } from "../../components/Button";
import { blankManualResolution, parseCoordinate, previewDot } from "../resolve";

type TextField = "label" | "locality" | "region" | "country";
type CoordinateField = "latitude" | "longitude";

const TEXT_FIELDS: readonly [TextField, string][] = [
  ["label", "Display label"],
  ["locality", "Locality"],
  ["region", "Region/state"],
  ["country", "Country"],
];
const COORDINATE_FIELDS: readonly [CoordinateField, string][] = [
  ["latitude", "Latitude"],
  ["longitude", "Longitude"],
];

// The coordinates as the fields show them: the text as typed, so that a sign, a decimal point or
// an emptied field can be entered.
function coordinateTextOf(resolution: PlaceResolutionInput): Record<CoordinateField, string> {
  const text = (value: number | null | undefined) => (value == null ? "" : String(value));
  return { latitude: text(resolution.latitude), longitude: text(resolution.longitude) };
}

// The resolution being edited for one fact, a blank manual one at first. Every edit of a field
// makes it a manual resolution.
export function useResolutionDraft(factId: string) {
  const [resolution, setResolution] = useState(() => blankManualResolution(factId));
  const [coordinateText, setCoordinateText] = useState(() => coordinateTextOf(resolution));
  return {
    resolution,
    coordinateText,
    show: (next: PlaceResolutionInput) => {
      setResolution(next);
      setCoordinateText(coordinateTextOf(next));
    },
    editField: (field: TextField, value: string) => setResolution((current) => ({ ...current, [field]: value, source: "manual" })),
    editCoordinate: (field: CoordinateField, text: string) => {
      setCoordinateText((texts) => ({ ...texts, [field]: text }));
      setResolution((current) => ({ ...current, [field]: parseCoordinate(text), source: "manual" }));
    },
  };
}

export type ResolutionDraft = ReturnType<typeof useResolutionDraft>;

function MapPreview({ resolution }: { resolution: PlaceResolutionInput }) {
  const dot = previewDot(resolution);
  const label = resolution.label ? resolution.label : "No place selected";
  // The picture is contained in the box: its drawn width is the smaller of the box's width and
  // the box's height times the picture's aspect, and the dot is placed inside that drawn area.
  const style = dot ? ({ "--dot-x": dot.x, "--dot-y": dot.y } as CSSProperties) : undefined;
  return (
    <div className="place-map-preview" role="img" aria-label={`Map preview: ${label}`}>
      <img src="/maps/world.svg" alt="" />
      {dot && <span style={style} />}
    </div>
  );
}

type Props = {
  draft: ResolutionDraft;
  busy: boolean;
  onDecide: (input: PlaceResolutionInput) => void;
  onRevert: () => void;
};

export function ResolutionEditor({ draft, busy, onDecide, onRevert }: Props) {
  const { resolution, coordinateText } = draft;
  const canApprove = !busy && !!resolution.label && resolution.latitude != null && resolution.longitude != null;
  const decideWithout = (status: PlaceResolutionInput["status"]) => onDecide({ ...blankManualResolution(resolution.factId), status });
  return (
    <div className="place-resolution-editor">
      <span className="eyebrow">SELECTED RESOLUTION</span>
      <MapPreview resolution={resolution} />
      {TEXT_FIELDS.map(([field, label]) => (
        <label key={field}>
          {label}
          <input value={resolution[field]} onChange={(event) => draft.editField(field, event.target.value)} />
        </label>
      ))}
      <div className="field-row">
        {COORDINATE_FIELDS.map(([field, label]) => (
          <label key={field}>
            {label}
            <input inputMode="decimal" value={coordinateText[field]} onChange={(event) => draft.editCoordinate(field, event.target.value)} />
          </label>
        ))}
      </div>
      <Button className="approve-resolution" disabled={!canApprove} onClick={() => onDecide(resolution)}>
        <Check size={15} aria-hidden="true" /> Approve resolution
      </Button>
      <div className="place-secondary-actions">
        <Button size="sm" variant="outline" disabled={busy} onClick={() => decideWithout("skipped")}>
          <SkipForward size={13} aria-hidden="true" /> Skip
        </Button>
        <Button size="sm" variant="outline" disabled={busy} onClick={() => decideWithout("permanently_unresolved")}>
          Keep unresolved
        </Button>
        <Button size="sm" variant="ghost" onClick={onRevert}>
          <RotateCcw size={13} aria-hidden="true" /> Revert
        </Button>
      </div>
    </div>
  );
}
