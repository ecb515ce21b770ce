import type {
  AnalyticsStatus,
  ChangeEntry,
  Issue,
  OllamaStatus,
  Person,
  PersonInput,
  Relationship,
  ResearchSource,
  Source,
  SourceDraft,
  TreeSummary,
} from "../api/types";

export type ViewName = "tree" | "people" | "places" | "cleanup" | "review" | "research" | "settings";
export type PlacesMode = "map" | "resolve";
export type DialogName =
  | "create"
  | "import"
  | "rename"
  | "delete"
  | "person"
  | "source"
  | "relationship"
  | "home"
  | "branch";
export type LoadReason = "opening" | "restoring" | "refreshing";
export type Theme = "light" | "dark";

export type TreeLoad = { treeId: string; reason: LoadReason; error?: string };

export type ActivityState = "saving" | "updating" | "done" | "error";

export type ActivityRow = {
  id: number;
  label: string;
  working: string;
  state: ActivityState;
  treeId: string | null;
  error?: string;
  recoverable: boolean;
};

export type RecoverableDraft =
  | { treeId: string; kind: "person"; draft: PersonInput; variants: string }
  | { treeId: string; kind: "source"; draft: SourceDraft };

export type Toast = { text: string; changeId?: string; treeId?: string };

// The frame's slice: the trees, the open tree's records and their loading, the view and dialog
// shown, the activity queue, messages, theme and the services' status.
export type FrameState = {
  treeList: TreeSummary[];
  activeTreeId: string | null;
  treeLoad: TreeLoad | null;
  view: ViewName;
  placesMode: PlacesMode;
  peopleList: Person[];
  fullPeopleLoaded: boolean;
  peopleLoading: boolean;
  relationshipList: Relationship[];
  homePersonId: string | null;
  selectedPersonId: string | null;
  sourceList: Source[];
  sourcesLoading: boolean;
  issueList: Issue[];
  issuesLoading: boolean;
  changeList: ChangeEntry[];
  treeDataVersion: number;
  intentionalGroups: string[];
  researchSources: ResearchSource[];
  ollamaStatus: OllamaStatus | null;
  selectedModel: string;
  analyticsStatus: AnalyticsStatus | null;
  dialog: DialogName | null;
  activities: ActivityRow[];
  drafts: ReadonlyMap<number, RecoverableDraft>;
  // A draft handed back by "Reopen draft", for the dialog of its kind to take up.
  reopenedDraft: RecoverableDraft | null;
  toast: Toast | null;
  errorMessage: string;
  theme: Theme;
};

export function initialFrameState(theme: Theme): FrameState {
  return {
    treeList: [],
    activeTreeId: null,
    treeLoad: null,
    view: "tree",
    placesMode: "map",
    peopleList: [],
    fullPeopleLoaded: false,
    peopleLoading: false,
    relationshipList: [],
    homePersonId: null,
    selectedPersonId: null,
    sourceList: [],
    sourcesLoading: false,
    issueList: [],
    issuesLoading: false,
    changeList: [],
    treeDataVersion: 0,
    intentionalGroups: [],
    researchSources: [],
    ollamaStatus: null,
    selectedModel: "",
    analyticsStatus: null,
    dialog: null,
    activities: [],
    drafts: new Map(),
    reopenedDraft: null,
    toast: null,
    errorMessage: "",
    theme,
  };
}

export function activeTree(state: FrameState): TreeSummary | undefined {
  return state.treeList.find((tree) => tree.id === state.activeTreeId);
}

export function treeSaving(state: FrameState, treeId: string | null): boolean {
  return treeId !== null && state.activities.some((row) => row.treeId === treeId && row.state === "saving");
}

export function activeTreeSaving(state: FrameState): boolean {
  return treeSaving(state, state.activeTreeId);
}

export function openIssues(state: FrameState): Issue[] {
  return state.issueList.filter((issue) => !issue.dismissed && !issue.reviewed);
}
