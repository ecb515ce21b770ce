import { withInferredSubjects } from "./changes";
import type * as T from "./types";
import type { CommandAnswer, CommandArgs, CommandName, ProgressChannel } from "./wire.generated";

// The shell's invoke: one command name and one argument object; resolves with the JSON result
// or rejects with the message text.
export type Invoker = (command: string, args: Record<string, unknown>) => Promise<unknown>;

// Makes a progress channel of the shell whose messages go to `onMessage`, in sending order.
export type ChannelFactory = <M>(onMessage: (message: M) => void) => ProgressChannel<M>;

function textOrNull(value: string | null | undefined): string | null {
  return value ? value : null;
}

// One method per back-end command. Arguments are positional and sent under the keys the
// commands decode; the client keeps no state, retries nothing and adds no time-out. Names,
// keys and answers are the back end's own (wire.generated.ts), so a misspelt one does not compile.
export function createApi(invoke: Invoker, makeChannel: ChannelFactory) {
  const call = <C extends CommandName>(command: C, args: CommandArgs<C>) =>
    invoke(command, args) as Promise<CommandAnswer<C>>;

  return {
    listTrees: () => call("list_trees", {}),
    getLastOpenedTree: () => call("get_last_opened_tree", {}),
    setLastOpenedTree: (treeId: string) => call("set_last_opened_tree", { treeId }),
    analyticsStatus: () => call("analytics_status", {}),
    setAnalyticsConsent: (consented: boolean) =>
      call("set_analytics_consent", { consented }),
    trackAnalyticsEvent: (event: T.AnalyticsEvent) => call("track_analytics_event", { event }),
    createTree: (name: string) => call("create_tree", { name }),
    renameTree: (treeId: string, name: string) => call("rename_tree", { treeId, name }),
    deleteTree: (treeId: string) => call("delete_tree", { treeId }),
    listPeople: (treeId: string, search?: string | null) =>
      call("list_people", { treeId, search: textOrNull(search) }),
    loadTreeCore: (treeId: string) => call("load_tree_core", { treeId }),
    getPlaceMap: (treeId: string, filter: T.PlaceMapFilter = { eventKinds: [] }) =>
      call("get_place_map", { treeId, filter }),
    searchGazetteer: (query: string) => call("search_gazetteer", { query }),
    savePlaceOverride: (treeId: string, rawPlace: string, gazetteerId: string) =>
      call("save_place_override", { treeId, rawPlace, gazetteerId }),
    clearPlaceOverride: (treeId: string, rawPlace: string) =>
      call("clear_place_override", { treeId, rawPlace }),
    getPlaceResolutionSummary: (treeId: string) =>
      call("get_place_resolution_summary", { treeId }),
    listPlaceReviewItems: (treeId: string, filter: T.PlaceReviewFilter = {}) =>
      call("list_place_review_items", { treeId, filter }),
    savePlaceResolution: (treeId: string, input: T.PlaceResolutionInput) =>
      call("save_place_resolution", { treeId, input }),
    revertPlaceResolution: (treeId: string, factId: string) =>
      call("revert_place_resolution", { treeId, factId }),
    placeAiStatus: () => call("place_ai_status", {}),
    setPlaceAiConsent: (consented: boolean) => call("set_place_ai_consent", { consented }),
    findLikelyPlacesWithAi: (request: T.PlaceAiRequest) =>
      call("find_likely_places_with_ai", { request }),
    getPerson: (treeId: string, personId: string) => call("get_person", { treeId, personId }),
    savePerson: (treeId: string, input: T.PersonInput) => call("save_person", { treeId, input }),
    previewPeopleDeletion: (treeId: string, personIds: string[]) =>
      call("preview_people_deletion", { treeId, personIds }),
    deletePeople: (treeId: string, personIds: string[]) =>
      call("delete_people", { treeId, personIds }),
    listRelationships: (treeId: string) => call("list_relationships", { treeId }),
    getHomePerson: (treeId: string) => call("get_home_person", { treeId }),
    setHomePerson: (treeId: string, personId: string) =>
      call("set_home_person", { treeId, personId }),
    clearHomePerson: (treeId: string) => call("clear_home_person", { treeId }),
    listIntentionalDisconnectedGroups: (treeId: string) =>
      call("list_intentional_disconnected_groups", { treeId }),
    markDisconnectedGroupIntentional: (treeId: string, memberIds: string[]) =>
      call("mark_disconnected_group_intentional", { treeId, memberIds }),
    reopenDisconnectedGroup: (treeId: string, memberIds: string[]) =>
      call("reopen_disconnected_group", { treeId, memberIds }),
    addRelationship: (
      treeId: string,
      fromId: string,
      toId: string,
      kind: T.RelationshipKind,
      sourceId?: string | null,
    ) =>
      call("add_relationship", {
        treeId,
        fromId,
        toId,
        kind,
        sourceId: textOrNull(sourceId),
      }),
    removeRelationship: (treeId: string, relationshipId: string) =>
      call("remove_relationship", { treeId, relationshipId }),
    updateRelationship: (
      treeId: string,
      relationshipId: string,
      fromId: string,
      toId: string,
      kind: T.RelationshipKind,
      sourceId?: string | null,
    ) =>
      call("update_relationship", {
        treeId,
        relationshipId,
        fromId,
        toId,
        kind,
        sourceId: textOrNull(sourceId),
      }),
    listSources: (treeId: string) => call("list_sources", { treeId }),
    addSource: (treeId: string, draft: T.SourceDraft) =>
      call("add_source", {
        treeId,
        title: draft.title,
        url: draft.url,
        citation: draft.citation,
        notes: draft.notes,
      }),
    listAttachments: (treeId: string, personId: string) =>
      call("list_attachments", { treeId, personId }),
    listPortraits: (treeId: string, personIds: string[]) =>
      call("list_portraits", { treeId, personIds }),
    addAttachment: (treeId: string, personId: string, path: string) =>
      call("add_attachment", { treeId, personId, path }),
    listChanges: async (treeId: string) =>
      withInferredSubjects(await call("list_changes", { treeId })),
    listIssues: (treeId: string) => call("list_issues", { treeId }),
    resolveBirthplaceConflict: (
      treeId: string,
      key: string,
      expectedRevision: number,
      resolution: T.BirthplaceResolutionInput,
    ) => call("resolve_birthplace_conflict", { treeId, key, expectedRevision, resolution }),
    dismissIssue: (treeId: string, key: string, fingerprint: string) =>
      call("dismiss_issue", { treeId, key, fingerprint }),
    markIssueReviewed: (treeId: string, key: string, fingerprint: string) =>
      call("mark_issue_reviewed", { treeId, key, fingerprint }),
    approveIssue: (treeId: string, key: string, expectedRevision: number) =>
      call("approve_issue", { treeId, key, expectedRevision }),
    applyIssueResolution: (
      treeId: string,
      key: string,
      expectedRevision: number,
      resolution: T.ResolutionInput,
    ) => call("apply_issue_resolution", { treeId, key, expectedRevision, resolution }),
    undoChange: (treeId: string, changeId: string) => call("undo_change", { treeId, changeId }),
    previewGedcom: (path: string) => call("preview_gedcom", { path }),
    importGedcom: (path: string, name: string, onMessage: (progress: T.ImportProgress) => void) => {
      const onProgress = makeChannel(onMessage);
      return call("import_gedcom", { path, name, onProgress });
    },
    sourceRegistry: () => call("source_registry", {}),
    researchSearch: (treeId: string, query: T.ResearchQuery) =>
      call("research_search", { treeId, query }),
    promoteCandidate: (treeId: string, result: T.ResultItem) =>
      call("promote_candidate", { treeId, result }),
    ollamaStatus: () => call("ollama_status", {}),
    explainIssue: (treeId: string, key: string, model: string) =>
      call("explain_issue", { treeId, key, model }),
    getOrCreateIssueSuggestion: (treeId: string, key: string, model: string) =>
      call("get_or_create_issue_suggestion", { treeId, key, model }),
    backupTree: (treeId: string, path: string) => call("backup_tree", { treeId, path }),
    restoreTree: (path: string) => call("restore_tree", { path }),
    openExternal: (url: string) => call("open_external", { url }),
  };
}

export type Api = ReturnType<typeof createApi>;
