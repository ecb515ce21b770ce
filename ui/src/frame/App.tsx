import { useEffect, useState, useSyncExternalStore } from "react";
import { TreeDialogs } from "../trees/TreeDialogs";
import { TreeFlows } from "../trees/flows";
import { TreeList } from "../trees/TreeList";
import { ViewPlaceholder } from "../views/Placeholder";
import { SettingsView } from "../views/SettingsView";
import { ActivityList } from "./ActivityList";
import { FrameContext, type FrameHandle } from "./context";
import type { Frame } from "./frame";
import { ErrorBanner, Toast, TreeLoadPanel } from "./Notices";
import { Sidebar } from "./Sidebar";
import { activeTree, type FrameState } from "./state";
import { Topbar } from "./Topbar";

function CurrentView({ state }: { state: FrameState }) {
  switch (state.view) {
    case "tree":
      return <ViewPlaceholder eyebrow="FAMILY TREE" title="Tree" />;
    case "people":
      return <ViewPlaceholder eyebrow="YOUR PEOPLE" title="People" />;
    case "places":
      return <ViewPlaceholder eyebrow="FAMILY PLACES" title="Places" />;
    case "cleanup":
      return <ViewPlaceholder eyebrow="TIDY YOUR TREE" title="Cleanup" />;
    case "review":
      return <ViewPlaceholder eyebrow="DATA QUALITY" title="Review" />;
    case "research":
      return <ViewPlaceholder eyebrow="FIND NEW LEADS" title="Research" />;
    case "settings":
      return <SettingsView />;
  }
}

function Content({ handle, state }: { handle: FrameHandle; state: FrameState }) {
  const { frame } = handle;
  if (state.activeTreeId === null) return <TreeList />;
  const load = state.treeLoad;
  if (load && load.treeId === state.activeTreeId) {
    return (
      <section className="content">
        <TreeLoadPanel
          treeName={activeTree(state)?.name}
          error={load.error}
          onRetry={() => void frame.loadTree(load.treeId, load.reason)}
          onChooseAnother={() => frame.closeTree()}
        />
      </section>
    );
  }
  const placesMap = state.view === "places" && state.placesMode === "map";
  return (
    <section className={placesMap ? "content places-content" : "content"}>
      <CurrentView state={state} />
    </section>
  );
}

export function App({ createFrame }: { createFrame: () => Frame }) {
  const [handle] = useState<FrameHandle>(() => {
    const frame = createFrame();
    return { frame, flows: new TreeFlows(frame) };
  });
  const state = useSyncExternalStore(handle.frame.subscribe, handle.frame.getState);
  useEffect(() => handle.frame.start(), [handle]);

  return (
    <FrameContext.Provider value={handle}>
      <div className="app-shell">
        <Sidebar />
        <main className="main-area">
          <Topbar />
          <ErrorBanner />
          <ActivityList />
          <Content handle={handle} state={state} />
        </main>
        <Toast />
        <TreeDialogs />
      </div>
    </FrameContext.Provider>
  );
}
