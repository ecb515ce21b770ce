import { useEffect, useEffectEvent, useMemo, useRef, useState } from "react";
import { api } from "../../api";
import type { PlaceMap, PlaceMapFilter } from "../../api/types";

const LOAD_FAILED = "Family places could not be loaded.";

// The map's answer for the filter, and the place selected on it. Only the newest filter's answer
// is shown.
export function usePlaceMapData(treeId: string, mapFilter: PlaceMapFilter) {
  const [placeMap, setPlaceMap] = useState<PlaceMap | null>(null);
  const [loading, setLoading] = useState(true);
  const [dataError, setDataError] = useState("");
  const [selectedPlaceId, setSelectedPlaceId] = useState<string | null>(null);
  const generationRef = useRef(0);
  const filterKey = JSON.stringify(mapFilter);

  const load = useEffectEvent(() => {
    const generation = ++generationRef.current;
    setLoading(true);
    setDataError("");
    api
      .getPlaceMap(treeId, mapFilter)
      .then(
        (answer) => {
          if (generation === generationRef.current) setPlaceMap(answer);
        },
        (error) => {
          if (generation === generationRef.current) setDataError(error instanceof Error ? error.message : LOAD_FAILED);
        },
      )
      .finally(() => {
        if (generation === generationRef.current) setLoading(false);
      });
  });
  // A new tree or filter (by content) asks again.
  useEffect(() => load(), [treeId, filterKey]);

  const entries = useMemo(() => (placeMap ? [...placeMap.places, ...placeMap.countries] : []), [placeMap]);

  // Keep the selection on the same id while it exists; otherwise the top place, then the first country.
  useEffect(() => {
    setSelectedPlaceId((current) => {
      if (current && entries.some((entry) => entry.id === current)) return current;
      return placeMap?.places[0]?.id ?? placeMap?.countries[0]?.id ?? null;
    });
  }, [entries, placeMap]);

  const selectedEntry = selectedPlaceId ? (entries.find((entry) => entry.id === selectedPlaceId) ?? null) : null;
  return { placeMap, entries, loading, dataError, selectedPlaceId, selectedEntry, setSelectedPlaceId };
}
