import { lazy, Suspense, useEffect } from "react";
import { useShallow } from "zustand/react/shallow";
import { useAppState, usePage } from "../app/usePage";
import { PlaceResolver } from "./PlaceResolver";

// The map module carries the map library and its stylesheet; it is fetched the first time the
// map mode is entered and then stays. Entering it starts the fetch (and with the module, the map's
// worker) while the full people list the map waits for is still loading.
let mapModule: Promise<typeof import("./FamilyPlacesMap")> | null = null;
const loadMapModule = () =>
  (mapModule ??= import("./FamilyPlacesMap").catch((error: unknown) => {
    mapModule = null;
    throw error;
  }));
const FamilyPlacesMap = lazy(() => loadMapModule().then((module) => ({ default: module.FamilyPlacesMap })));

export function PlacesView() {
  const { frame, people } = usePage();
  const state = useAppState(
    useShallow((s) => ({
      placesMode: s.placesMode,
      treeId: s.activeTreeId,
      fullPeopleLoaded: s.fullPeopleLoaded,
      peopleList: s.peopleList,
      relationshipList: s.relationshipList,
      homePersonId: s.homePersonId,
      theme: s.theme,
      selectedModel: s.selectedModel,
      treeDataVersion: s.treeDataVersion,
    })),
  );
  const { placesMode, treeId } = state;
  useEffect(() => {
    if (placesMode === "map") void loadMapModule();
  }, [placesMode]);
  if (!treeId) return null;
  return (
    <>
      <div className="page-head places-page-head">
        <div>
          <span className="eyebrow">FAMILY GEOGRAPHY</span>
          <h1>
            Places <em>in the record</em>
          </h1>
          <p>
            {placesMode === "map"
              ? "See where your family’s documented lives converge."
              : "Review uncertain place records without changing the original evidence unless you choose to."}
          </p>
        </div>
        <div className="segmented places-view-switcher" role="tablist" aria-label="Places views">
          {(["map", "resolve"] as const).map((mode) => (
            <button
              type="button"
              role="tab"
              key={mode}
              aria-selected={placesMode === mode}
              className={placesMode === mode ? "selected" : undefined}
              onClick={() => frame.setPlacesMode(mode)}
            >
              {mode === "map" ? "Map" : "Resolve places"}
            </button>
          ))}
        </div>
      </div>
      {placesMode === "resolve" ? (
        <PlaceResolver treeId={treeId} model={state.selectedModel} onError={(error) => frame.showError(error)} />
      ) : !state.fullPeopleLoaded ? (
        <div className="places-loading">Preparing records for the family atlas…</div>
      ) : (
        <Suspense fallback={<div className="places-loading">Preparing the family atlas…</div>}>
          <FamilyPlacesMap
            key={state.treeDataVersion}
            treeId={treeId}
            people={state.peopleList}
            relationships={state.relationshipList}
            homePersonId={state.homePersonId}
            theme={state.theme === "dark" ? "dark" : "light"}
            onOpenPerson={(personId) => frame.openPerson(personId)}
            onViewPeople={(personIds) => people.showPeople(personIds)}
          />
        </Suspense>
      )}
    </>
  );
}
