import { lazy, Suspense, useEffect, useLayoutEffect, useRef, useState, type ReactNode, type RefObject } from "react";
import { HomePersonDialog, HomePersonPanel } from "../tree/HomePerson";
import { PeopleDialogs } from "../people/PersonDialogs";
import { TreeDialogs } from "../trees/TreeDialogs";
import { TreeFlows } from "../trees/flows";
import { researchSessionOf } from "../research/session";
import { TreeList } from "../trees/TreeList";
import { ActivityList } from "./ActivityList";
import { FrameContext, shallowEqual, useFrame, useFrameSelector, type FrameHandle } from "./context";
import type { Frame } from "./frame";
import { DialogNotice } from "../components/DialogFrame";
import { DialogError, ErrorBanner, Toast, TreeLoadPanel } from "./Notices";
import { Sidebar } from "./Sidebar";
import { activeTree, type ViewName } from "./state";
import { Topbar } from "./Topbar";
import { ViewBoundary } from "./ViewBoundary";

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
  const { frame } = useFrame();
  const { view, placesMode, treeOpen, load, treeName } = useFrameSelector(
    (state) => ({
      view: state.view,
      placesMode: state.placesMode,
      treeOpen: state.activeTreeId !== null,
      load: state.treeLoad && state.treeLoad.treeId === state.activeTreeId ? state.treeLoad : null,
      treeName: activeTree(state)?.name,
    }),
    shallowEqual,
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

export function App({ createFrame }: { createFrame: () => Frame }) {
  const main = useRef<HTMLElement>(null);
  const [handle] = useState<FrameHandle>(() => {
    const frame = createFrame();
    return { frame, flows: new TreeFlows(frame) };
  });
  useEffect(() => {
    // A frame the page started before its first render has its start-up calls on the way.
    if (!handle.frame.started) handle.frame.start();
    // The source selection is read and written back once at page start.
    researchSessionOf(handle.frame);
  }, [handle]);

  return (
    <FrameContext.Provider value={handle}>
      <DialogNotice.Provider value={<DialogError />}>
        <div className="app-shell">
          <Sidebar />
          <main className="main-area" ref={main}>
            <Topbar />
            <ErrorBanner />
            <ActivityList />
            <Content scroller={main} />
          </main>
          <Toast />
          <TreeDialogs />
          <HomePersonDialog />
          <PeopleDialogs />
        </div>
      </DialogNotice.Provider>
    </FrameContext.Provider>
  );
}
