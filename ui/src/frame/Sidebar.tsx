import {
  ChevronDown,
  Earth,
  GitBranch,
  ListChecks,
  PanelLeftClose,
  Plus,
  Search,
  Settings2,
  ShieldCheck,
  Users,
  type LucideIcon,
} from "lucide-react";
import { useAppState, usePage } from "../app/usePage";
import { activeTree, openIssues, type ViewName } from "./state";

const NAV_ITEMS: { id: ViewName; label: string; icon: LucideIcon }[] = [
  { id: "tree", label: "Tree", icon: GitBranch },
  { id: "people", label: "People", icon: Users },
  { id: "places", label: "Places", icon: Earth },
  { id: "cleanup", label: "Cleanup", icon: ListChecks },
  { id: "review", label: "Review", icon: ShieldCheck },
  { id: "research", label: "Research", icon: Search },
  { id: "settings", label: "Settings", icon: Settings2 },
];

export function Sidebar() {
  const { frame } = usePage();
  const view = useAppState((state) => state.view);
  const treeOpen = useAppState((state) => state.activeTreeId !== null);
  const treeName = useAppState((state) => activeTree(state)?.name);
  const openCount = useAppState((state) => openIssues(state).length);

  return (
    <aside className="sidebar">
      <button type="button" className="brand" aria-label="Brevanty home" onClick={() => frame.showView("tree")}>
        <img className="brand-lockup" src="/brand/brevanty-horizontal-white.svg" alt="" />
        <span className="brand-symbol" aria-hidden="true" />
        <small>FAMILY RESEARCH</small>
      </button>

      <div className="tree-picker">
        <span className="sidebar-label">CURRENT TREE</span>
        {treeOpen ? (
          <button type="button" className="tree-select" onClick={() => frame.closeTree()}>
            <span className="tree-select-icon brand-symbol" aria-hidden="true" />
            <span className="truncate">{treeName ?? "Opening tree…"}</span>
            <ChevronDown size={16} />
          </button>
        ) : (
          <button type="button" className="tree-select" onClick={() => frame.openDialog("create")}>
            <Plus size={16} /> Choose a tree
          </button>
        )}
      </div>

      <nav aria-label="Primary navigation">
        {NAV_ITEMS.map(({ id, label, icon: Icon }) => (
          <button
            key={id}
            type="button"
            id={id}
            className={view === id ? "nav-item active" : "nav-item"}
            onClick={() => frame.showView(id)}
          >
            <Icon size={18} />
            {label}
            {id === "review" && openCount > 0 && <span className="nav-count">{openCount}</span>}
          </button>
        ))}
      </nav>

      <div className="sidebar-bottom">
        <div className="local-note">
          <span className="local-pulse" />
          Private by design
          <br />
          <small>Your tree stays on this computer</small>
        </div>
        <button type="button" className="sidebar-link" onClick={() => frame.closeTree()}>
          <PanelLeftClose size={15} /> All trees
        </button>
      </div>
    </aside>
  );
}
