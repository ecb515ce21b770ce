import { withInferredSubjects } from "./changes";
import type * as T from "./types";

// The shell's invoke: one command name and one argument object; resolves with the JSON result
// or rejects with the message text.
export type Invoker = (command: string, args: Record<string, unknown>) => Promise<unknown>;

// Makes a progress channel of the shell whose messages go to `onMessage`, in sending order.
export type ChannelFactory = <M>(onMessage: (message: M) => void) => unknown;

function textOrNull(value: string | null | undefined): string | null {
  return value ? value : null;
}

// One method per back-end command. Arguments are positional and sent under the keys the
// commands decode; the client keeps no state, retries nothing and adds no time-out.
export function createApi(invoke: Invoker, makeChannel: ChannelFactory) {
  const call = <R>(command: string, args: Record<string, unknown> = {}) =>
    invoke(command, args) as Promise<R>;

  return {
    listTrees: () => call<T.TreeSummary[]>("list_trees"),
    getLastOpenedTree: () => call<string | null>("get_last_opened_tree"),
    setLastOpenedTree: (treeId: string) => call<null>("set_last_opened_tree", { treeId }),
    analyticsStatus: () => call<T.AnalyticsStatus>("analytics_status"),
    setAnalyticsConsent: (consented: boolean) =>
      call<T.AnalyticsStatus>("set_analytics_consent", { consented }),
    trackAnalyticsEvent: (event: T.AnalyticsEvent) => call<null>("track_analytics_event", { event }),
    createTree: (name: string) => call<T.TreeSummary>("create_tree", { name }),
    renameTree: (treeId: string, name: string) => call<null>("rename_tree", { treeId, name }),
    deleteTree: (treeId: string) => call<null>("delete_tree", { treeId }),
    listPeople: (treeId: string, search?: string | null) =>
      call<T.Person[]>("list_people", { treeId, search: textOrNull(search) }),
    loadTreeCore: (treeId: string) => call<T.TreeCore>("load_tree_core", { treeId }),
    getPlaceMap: (treeId: string, filter: T.PlaceMapFilter = { eventKinds: [] }) =>
      call<T.PlaceMap>("get_place_map", { treeId, filter }),
    searchGazetteer: (query: string) => call<T.GazetteerHit[]>("search_gazetteer", { query }),
    savePlaceOverride: (treeId: string, rawPlace: string, gazetteerId: string) =>
      call<null>("save_place_override", { treeId, rawPlace, gazetteerId }),
    clearPlaceOverride: (treeId: string, rawPlace: string) =>
      call<null>("clear_place_override", { treeId, rawPlace }),
    getPlaceResolutionSummary: (treeId: string) =>
      call<T.PlaceResolutionSummary>("get_place_resolution_summary", { treeId }),
    listPlaceReviewItems: (treeId: string, filter: T.PlaceReviewFilter = {}) =>
      call<T.PlaceReviewItem[]>("list_place_review_items", { treeId, filter }),
    savePlaceResolution: (treeId: string, input: T.PlaceResolutionInput) =>
      call<null>("save_place_resolution", { treeId, input }),
    revertPlaceResolution: (treeId: string, factId: string) =>
      call<null>("revert_place_resolution", { treeId, factId }),
    placeAiStatus: () => call<T.PlaceAiStatus>("place_ai_status"),
    setPlaceAiConsent: (consented: boolean) => call<null>("set_place_ai_consent", { consented }),
    findLikelyPlacesWithAi: (request: T.PlaceAiRequest) =>
      call<T.PlaceCandidate[]>("find_likely_places_with_ai", { request }),
    getPerson: (treeId: string, personId: string) => call<T.Person>("get_person", { treeId, personId }),
    savePerson: (treeId: string, input: T.PersonInput) => call<T.Person>("save_person", { treeId, input }),
    previewPeopleDeletion: (treeId: string, personIds: string[]) =>
      call<T.PersonDeletionPreview[]>("preview_people_deletion", { treeId, personIds }),
    deletePeople: (treeId: string, personIds: string[]) =>
      call<null>("delete_people", { treeId, personIds }),
    listRelationships: (treeId: string) => call<T.Relationship[]>("list_relationships", { treeId }),
    getHomePerson: (treeId: string) => call<string | null>("get_home_person", { treeId }),
    setHomePerson: (treeId: string, personId: string) =>
      call<null>("set_home_person", { treeId, personId }),
    clearHomePerson: (treeId: string) => call<null>("clear_home_person", { treeId }),
    listIntentionalDisconnectedGroups: (treeId: string) =>
      call<string[]>("list_intentional_disconnected_groups", { treeId }),
    markDisconnectedGroupIntentional: (treeId: string, memberIds: string[]) =>
      call<null>("mark_disconnected_group_intentional", { treeId, memberIds }),
    reopenDisconnectedGroup: (treeId: string, memberIds: string[]) =>
      call<null>("reopen_disconnected_group", { treeId, memberIds }),
    addRelationship: (
      treeId: string,
      fromId: string,
      toId: string,
      kind: T.RelationshipKind,
      sourceId?: string | null,
    ) =>
      call<T.Relationship>("add_relationship", {
        treeId,
        fromId,
        toId,
        kind,
        sourceId: textOrNull(sourceId),
      }),
    removeRelationship: (treeId: string, relationshipId: string) =>
      call<null>("remove_relationship", { treeId, relationshipId }),
    updateRelationship: (
      treeId: string,
      relationshipId: string,
      fromId: string,
      toId: string,
      kind: T.RelationshipKind,
      sourceId?: string | null,
    ) =>
      call<T.Relationship>("update_relationship", {
        treeId,
        relationshipId,
        fromId,
        toId,
        kind,
        sourceId: textOrNull(sourceId),
      }),
    listSources: (treeId: string) => call<T.Source[]>("list_sources", { treeId }),
    addSource: (treeId: string, draft: T.SourceDraft) =>
      call<T.Source>("add_source", {
        treeId,
        title: draft.title,
        url: draft.url,
        citation: draft.citation,
        notes: draft.notes,
      }),
    listAttachments: (treeId: string, personId: string) =>
      call<T.Attachment[]>("list_attachments", { treeId, personId }),
    listPortraits: (treeId: string, personIds: string[]) =>
      call<T.Portrait[]>("list_portraits", { treeId, personIds }),
    addAttachment: (treeId: string, personId: string, path: string) =>
      call<T.Attachment>("add_attachment", { treeId, personId, path }),
    listChanges: async (treeId: string) =>
      withInferredSubjects(await call<T.ChangeEntry[]>("list_changes", { treeId })),
    listIssues: (treeId: string) => call<T.Issue[]>("list_issues", { treeId }),
    resolveBirthplaceConflict: (
      treeId: string,
      key: string,
      expectedRevision: number,
      resolution: T.BirthplaceResolutionInput,
    ) => call<string>("resolve_birthplace_conflict", { treeId, key, expectedRevision, resolution }),
    dismissIssue: (treeId: string, key: string, fingerprint: string) =>
      call<null>("dismiss_issue", { treeId, key, fingerprint }),
    markIssueReviewed: (treeId: string, key: string, fingerprint: string) =>
      call<null>("mark_issue_reviewed", { treeId, key, fingerprint }),
    approveIssue: (treeId: string, key: string, expectedRevision: number) =>
      call<string>("approve_issue", { treeId, key, expectedRevision }),
    applyIssueResolution: (
      treeId: string,
      key: string,
      expectedRevision: number,
      resolution: T.ResolutionInput,
    ) => call<string>("apply_issue_resolution", { treeId, key, expectedRevision, resolution }),
    undoChange: (treeId: string, changeId: string) => call<null>("undo_change", { treeId, changeId }),
    previewGedcom: (path: string) => call<T.GedcomPreview>("preview_gedcom", { path }),
    importGedcom: (path: string, name: string, onMessage: (progress: T.ImportProgress) => void) => {
      const onProgress = makeChannel<T.ImportProgress>(onMessage);
      return call<string>("import_gedcom", { path, name, onProgress });
    },
    sourceRegistry: () => call<T.ResearchSource[]>("source_registry"),
    researchSearch: (treeId: string, query: T.ResearchQuery) =>
      call<T.ResearchResponse>("research_search", { treeId, query }),
    promoteCandidate: (treeId: string, result: T.ResultItem) =>
      call<string>("promote_candidate", { treeId, result }),
    ollamaStatus: () => call<T.OllamaStatus>("ollama_status"),
    explainIssue: (treeId: string, key: string, model: string) =>
      call<T.IssueExplanation>("explain_issue", { treeId, key, model }),
    getOrCreateIssueSuggestion: (treeId: string, key: string, model: string) =>
      call<T.IssueSuggestion>("get_or_create_issue_suggestion", { treeId, key, model }),
    backupTree: (treeId: string, path: string) => call<null>("backup_tree", { treeId, path }),
    restoreTree: (path: string) => call<string>("restore_tree", { path }),
    openExternal: (url: string) => call<null>("open_external", { url }),
  };
}

export type Api = ReturnType<typeof createApi>;
