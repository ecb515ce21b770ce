import { lazy, Suspense, useEffect, useLayoutEffect, useRef, type ReactNode, type RefObject } from "react";
import { useShallow } from "zustand/react/shallow";
import { DialogNotice } from "../components/DialogFrame";
import { ActivityList } from "../frame/ActivityList";
import { DialogError, ErrorBanner, Toast, TreeLoadPanel } from "../frame/Notices";
import { Sidebar } from "../frame/Sidebar";
import { activeTree, type ViewName } from "../frame/state";
import { Topbar } from "../frame/Topbar";
import { ViewBoundary } from "../frame/ViewBoundary";
import { PeopleDialogs } from "../people/PersonDialogs";
import { HomePersonDialog, HomePersonPanel } from "../tree/HomePerson";
import { ImportRow } from "../trees/ImportRow";
import { TreeDialogs } from "../trees/TreeDialogs";
import { TreeList } from "../trees/TreeList";
import type { Page } from "./page";
import { PageContext, useAppState, usePage } from "./usePage";

// Each view's code is fetched the first time the view is shown, so the heavy ones (the chart,
// the map) cost nothing until the user goes there.
const treeViewCode = () => import("../views/TreeView");
const TreeView = lazy(() => treeViewCode().then((module) => ({ default: module.TreeView })));
const PeopleView = lazy(() => import("../views/PeopleView").then((module) => ({ default: module.PeopleView })));
const ReviewView = lazy(() => import("../views/ReviewView").then((module) => ({ default: module.ReviewView })));
const CleanupView = lazy(() => import("../views/CleanupView").then((module) => ({ default: module.CleanupPage })));
const PlacesView = lazy(() => import("../views/PlacesView").then((module) => ({ default: module.PlacesView })));
const ResearchView = lazy(() => import("../views/ResearchView").then((module) => ({ default: module.ResearchView })));
const SettingsView = lazy(() => import("../views/SettingsView").then((module) => ({ default: module.SettingsView })));

const VIEW_TITLES: Record<ViewName, string> = {
  tree: "Tree",
  people: "People",
  places: "Places",
  cleanup: "Cleanup",
  review: "Review",
  research: "Research",
  settings: "Settings",
};

function viewElement(view: ViewName): ReactNode {
  switch (view) {
    case "tree":
      return <TreeView />;
    case "people":
      return <PeopleView />;
    case "places":
      return <PlacesView />;
    case "cleanup":
      return <CleanupView />;
    case "review":
      return <ReviewView />;
    case "research":
      return <ResearchView />;
    case "settings":
      return <SettingsView />;
  }
}

// The Settings view's Home person panel follows the view inside the same boundary, so it never
// shows before the view's code has arrived: it would stand at the top of the empty page and then
// jump below the view under the user's pointer.
function CurrentView({ view, className }: { view: ViewName; className: string }) {
  return (
    <ViewBoundary key={view} title={VIEW_TITLES[view]} className={className}>
      <Suspense
        fallback={
          <section className={className}>
            <div className="view-loading" aria-busy="true" />
          </section>
        }
      >
        <section className={className}>{viewElement(view)}</section>
        {view === "settings" && <HomePersonPanel />}
      </Suspense>
    </ViewBoundary>
  );
}

function Content({ scroller }: { scroller: RefObject<HTMLElement | null> }) {
  const { frame } = usePage();
  const { view, placesMode, treeOpen, load, treeName } = useAppState(
    useShallow((state) => ({
      view: state.view,
      placesMode: state.placesMode,
      treeOpen: state.activeTreeId !== null,
      load: state.treeLoad && state.treeLoad.treeId === state.activeTreeId ? state.treeLoad : null,
      treeName: activeTree(state)?.name,
    })),
  );
  // Another view starts at its top, not where the last one was scrolled to. Before the views'
  // own effects run, so a view that scrolls to a part of itself (Review's detail) still does.
  useLayoutEffect(() => {
    scroller.current?.scrollTo({ top: 0 });
  }, [scroller, view, treeOpen]);
  // The chart's code is fetched while the tree's records are on their way, not after.
  const loadingForTree = load !== null && view === "tree";
  useEffect(() => {
    if (loadingForTree) void treeViewCode();
  }, [loadingForTree]);
  if (!treeOpen) return <TreeList />;
  if (load) {
    return (
      <section className="content">
        <TreeLoadPanel
          treeName={treeName}
          error={load.error}
          onRetry={() => void frame.loadTree(load.treeId, load.reason)}
          onChooseAnother={() => frame.closeTree()}
        />
      </section>
    );
  }
  const placesMap = view === "places" && placesMode === "map";
  return <CurrentView view={view} className={placesMap ? "content places-content" : "content"} />;
}

// The import's row leads the activity list while there is one.
function Activity() {
  const importing = useAppState((state) => state.importStatus !== null);
  return <ActivityList lead={importing ? <ImportRow /> : null} />;
}

export function App({ page }: { page: Page }) {
  const main = useRef<HTMLElement>(null);
  useEffect(() => {
    // A page started before its first render has its start-up calls on the way.
    if (!page.frame.started) page.frame.start();
  }, [page]);

  return (
    <PageContext.Provider value={page}>
      <DialogNotice.Provider value={<DialogError />}>
        <div className="app-shell">
          <Sidebar />
          <main className="main-area" ref={main}>
            <Topbar />
            <ErrorBanner />
            <Activity />
            <Content scroller={main} />
          </main>
          <Toast />
          <TreeDialogs />
          <HomePersonDialog />
          <PeopleDialogs />
        </div>
      </DialogNotice.Provider>
    </PageContext.Provider>
  );
}
