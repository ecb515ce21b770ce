import { LoaderCircle } from "lucide-react";
import { useEffect, useMemo, useState } from "react";
import type { Api } from "../api/client";
import type { Relationship } from "../api/types";
import {
  collectAncestors,
  collectDescendants,
  countBirthCountries,
  percentText,
  sliceColour,
  sliceOffsets,
  sliceTitle,
  type BirthCountryCount,
} from "./birthCountries";

const FAILED = "Birth countries could not be loaded.";

type ChartProps = {
  api: Pick<Api, "getPlaceMap">;
  treeId: string;
  personIds: string[];
  treeDataVersion: number;
  relationshipLabel: string;
  splitUnitedKingdom?: boolean;
};

// The answer to one request, under the key of the inputs it was asked with.
type Answer = { key: string; result: BirthCountryCount | null; error: string };

export function BirthCountryChart({ api, treeId, personIds, treeDataVersion, relationshipLabel, splitUnitedKingdom = false }: ChartProps) {
  // The chart shows an answer only while its inputs are those it was asked with: from its first
  // paint until then it reads "Loading…", never the empty text of a person without relatives.
  const key = `${treeId}\n${treeDataVersion}\n${splitUnitedKingdom}\n${personIds.join("\n")}`;
  const [answer, setAnswer] = useState<Answer | null>(null);

  useEffect(() => {
    if (personIds.length === 0) return;
    // Only the latest request may change the chart.
    let current = true;
    api.getPlaceMap(treeId, { eventKinds: ["birth"], personIds }).then(
      (places) => {
        if (current) setAnswer({ key, result: countBirthCountries(personIds, places, splitUnitedKingdom), error: "" });
      },
      (failure: unknown) => {
        // A back-end refusal arrives as a bare text, so only the page's own faults show their words.
        if (current) setAnswer({ key, result: null, error: failure instanceof Error ? failure.message : FAILED });
      },
    );
    return () => {
      current = false;
    };
  }, [api, treeId, personIds, splitUnitedKingdom, key]);

  const empty = <p className="descendant-country-message">No direct {relationshipLabel}s are linked to this person yet.</p>;
  if (personIds.length === 0) return empty;
  if (answer?.key !== key) {
    return (
      <p className="descendant-country-loading">
        <LoaderCircle size={16} className="spin" aria-hidden="true" />
        Loading {relationshipLabel} birth countries…
      </p>
    );
  }
  if (answer.error) return <p className="descendant-country-message">{answer.error}</p>;
  const result = answer.result;
  if (!result || result.total === 0) return empty;
  const offsets = sliceOffsets(result.slices);
  return (
    <div className="descendant-country-chart">
      <div className="country-donut-wrap">
        <svg viewBox="0 0 120 120" role="img" aria-label={`Birth countries for ${result.total} direct ${relationshipLabel}${result.total === 1 ? "" : "s"}`}>
          <circle className="country-donut-track" cx="60" cy="60" r="42" />
          {result.slices.map((slice, index) => (
            <circle
              key={slice.key}
              className="country-donut-slice"
              cx="60"
              cy="60"
              r="42"
              pathLength={1}
              stroke={sliceColour(slice, index)}
              strokeDasharray={`${slice.fraction} ${1 - slice.fraction}`}
              strokeDashoffset={offsets[index]}
              transform="rotate(-90 60 60)"
            >
              <title>{sliceTitle(slice, relationshipLabel)}</title>
            </circle>
          ))}
        </svg>
        <div>
          <strong>{result.mapped}</strong>
          <span>
            of {result.total}
            <br />
            mapped
          </span>
        </div>
      </div>
      <ul className="country-chart-legend">
        {result.slices.map((slice, index) => (
          <li key={slice.key}>
            <span className="country-chart-dot" style={{ background: sliceColour(slice, index) }} />
            <span className="country-chart-name" title={slice.label}>
              {slice.label}
            </span>
            <strong>
              {slice.count} · {percentText(slice.fraction)}
            </strong>
          </li>
        ))}
      </ul>
    </div>
  );
}

type FamilyProps = {
  api: Pick<Api, "getPlaceMap">;
  treeId: string;
  rootId: string;
  relationships: Relationship[];
  treeDataVersion: number;
};

export function DescendantBirthCountries({ rootId, relationships, ...rest }: FamilyProps) {
  const personIds = useMemo(() => [...collectDescendants(rootId, relationships).keys()], [rootId, relationships]);
  return <BirthCountryChart {...rest} personIds={personIds} relationshipLabel="descendant" />;
}

export function AncestorBirthCountries({ rootId, relationships, ...rest }: FamilyProps) {
  const personIds = useMemo(() => [...collectAncestors(rootId, relationships).keys()], [rootId, relationships]);
  return <BirthCountryChart {...rest} personIds={personIds} relationshipLabel="ancestor" splitUnitedKingdom />;
}
