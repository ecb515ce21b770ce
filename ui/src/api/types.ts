// The records the page exchanges with the back end, as they travel in JSON.

export type TreeSummary = {
  id: string;
  name: string;
  createdAt: string;
  peopleCount: number;
  // Present only for a tree that cannot be opened: the reason, as opening it answers.
  openError?: string;
};

export type Fact = {
  id: string;
  personId: string;
  kind: string;
  dateText: string;
  place: string;
  detail: string;
  provenance: string;
  sourceId: string | null;
};

export type LivingStatus = "living" | "deceased" | "unknown";

export type Person = {
  id: string;
  name: string;
  variants: string[];
  notes: string;
  livingStatus: LivingStatus;
  sex: string;
  version: number;
  preferredBirthFactId: string | null;
  facts: Fact[];
};

export type RelationshipKind =
  | "biological_parent"
  | "adoptive_parent"
  | "step_parent"
  | "unknown_parent"
  | "spouse"
  | "partner";

export type Relationship = {
  id: string;
  fromId: string;
  toId: string;
  kind: RelationshipKind;
  provenance: string;
  sourceId: string | null;
};

export type TreeCore = {
  people: Person[];
  relationships: Relationship[];
  homePersonId: string | null;
};

export type Source = {
  id: string;
  title: string;
  url: string;
  citation: string;
  notes: string;
};

export type SourceDraft = Omit<Source, "id">;

export type Attachment = {
  id: string;
  personId: string;
  name: string;
  relativePath: string;
  contentType: string;
  createdAt: string;
};

export type Portrait = {
  personId: string;
  attachmentId: string;
  dataUrl: string;
};

export type ChangeSubject = {
  kind: string;
  id: string | null;
  label: string;
  role?: string;
};

export type ChangeEntry = {
  id: string;
  createdAt: string;
  summary: string;
  kind: string;
  canUndo: boolean;
  subjects: ChangeSubject[];
};

export type FactInput = {
  id?: string;
  kind: string;
  dateText: string;
  place: string;
  detail: string;
  sourceId?: string | null;
};

export type PersonInput = {
  id?: string;
  name: string;
  variants: string[];
  notes: string;
  livingStatus: LivingStatus;
  sex?: string;
  facts: FactInput[];
};

export type PersonDeletionPreview = {
  personId: string;
  name: string;
  relationships: number;
  facts: number;
  attachments: number;
};

export type GedcomPreview = {
  peopleCount: number;
  relationshipCount: number;
  sourceCount: number;
  warnings: string[];
  encoding: string;
};

export type ImportPhase =
  | "reading"
  | "copying"
  | "people"
  | "sources"
  | "facts"
  | "relationships"
  | "finalizing";

export type ImportProgress = {
  phase: ImportPhase;
  completed: number;
  total: number;
};

export type Level = "high" | "medium" | "low";

export type MergeCandidate = { survivorId: string; duplicateId: string };

export type Issue = {
  key: string;
  kind: string;
  category: string;
  severity: Level;
  fixEffort: "quick" | "assisted" | "manual";
  title: string;
  explanation: string;
  evidence: string[];
  confidence: Level;
  personIds: string[];
  proposedFactId: string | null;
  mergeCandidate: MergeCandidate | null;
  revision: number;
  fingerprint: string;
  dismissed: boolean;
  reviewed: boolean;
};

export type MergeDecision = "left" | "right" | "both";

export type MergePlanInput = {
  primaryName: string;
  preferredBirthFactId?: string | null;
  decisions: Partial<Record<"name" | "birth" | "death" | "relationships" | "sources" | "notes", MergeDecision>>;
};

export type ResolutionInput = {
  operation: "remove_fact" | "update_fact" | "merge_people";
  factId?: string | null;
  dateText?: string | null;
  place?: string | null;
  detail?: string | null;
  survivorId?: string | null;
  duplicateId?: string | null;
  mergePlan?: MergePlanInput | null;
};

export type BirthplaceAlternativeInput = {
  factId: string;
  relation:
    | "same_historical_place"
    | "alternative_within_preferred"
    | "preferred_within_alternative"
    | "unresolved_conflict";
};

export type BirthplaceResolutionInput = {
  preferredFactId: string;
  alternatives: BirthplaceAlternativeInput[];
};

export type PlaceCandidate = {
  id: string;
  label: string;
  locality: string;
  county: string;
  region: string;
  country: string;
  countryCode: string;
  latitude: number;
  longitude: number;
  source: "offline" | "ai" | "manual";
  confidence: Level;
  rationale: string;
  alternatives: string[];
  requiresConfirmation: boolean;
};

export type PlaceResolutionSummary = {
  unresolved: number;
  ambiguous: number;
  resolved: number;
  reviewed: number;
  skipped: number;
};

export type PlaceReviewFilter = {
  eventType?: string;
  country?: string;
  confidence?: string;
  reason?: string;
  includeSkipped?: boolean;
};

export type PlaceReviewItem = {
  factId: string;
  personId: string;
  personName: string;
  eventType: string;
  eventDate: string;
  rawPlace: string;
  familyContext: string;
  reason: "no_match" | "incomplete_context" | "multiple_matches";
  status: "pending" | "skipped";
  candidates: PlaceCandidate[];
};

export type PlaceResolutionInput = {
  factId: string;
  status: "approved" | "skipped" | "permanently_unresolved";
  gazetteerId?: string | null;
  label: string;
  locality: string;
  county: string;
  region: string;
  country: string;
  countryCode: string;
  latitude?: number | null;
  longitude?: number | null;
  source: string;
  confidence: string;
  rationale: string;
};

export type PlaceMapFilter = {
  eventKinds?: string[];
  locationQuery?: string;
  yearStart?: number | null;
  yearEnd?: number | null;
  personIds?: string[];
};

export type MapPlace = {
  id: string;
  name: string;
  level: string;
  countryCode: string;
  regionCode: string | null;
  longitude: number;
  latitude: number;
  peopleCount: number;
  personIds: string[];
  eventKinds: string[];
};

export type UnresolvedMapPlace = { place: string; peopleCount: number; personIds: string[] };

export type PlaceMap = {
  places: MapPlace[];
  countries: MapPlace[];
  unresolved: UnresolvedMapPlace[];
  mappedPeopleCount: number;
  totalPeopleCount: number;
};

export type GazetteerHit = {
  id: string;
  name: string;
  label: string;
  level: string;
  countryCode: string;
  longitude: number;
  latitude: number;
};

export type PlaceAiStatus = { available: boolean; consented: boolean; message: string };

export type PlaceAiRequest = {
  rawPlace: string;
  eventType: string;
  eventYear?: number | null;
  geographicContext: string;
  familyContext: string;
  model: string;
};

export type ResearchSource = {
  id: string;
  name: string;
  region: string;
  coverage: string;
  status: string;
  documentation: string;
};

export type ResearchQuery = {
  name: string;
  birthYear: number | null;
  deathYear: number | null;
  place: string | null;
  relatives: string | null;
  livingLeads: boolean;
  sources: string[];
  europeanaKey: string | null;
};

export type ResultItem = {
  id: string;
  sourceId: string;
  title: string;
  url: string;
  description: string;
  date: string;
  place: string;
  recordType: "tree_profile" | "knowledge_profile" | "newspaper" | "archive_item";
  evidenceClass: string;
  confidence: string;
  accessedAt: string;
  sourceCitation: string;
  matchingEvidence: string[];
  conflictingEvidence: string[];
  unknownEvidence: string[];
  livingLead: boolean;
};

export type ResearchResponse = {
  results: ResultItem[];
  providerErrors: string[];
  searchedSources: string[];
};

export type OllamaStatus = { available: boolean; models: string[]; message: string };

export type IssueExplanation = { explanation: string; limitations: string; usedAi: boolean };

export type IssueSuggestion = {
  explanation: string;
  limitations: string;
  proposal: ResolutionInput | null;
  cached: boolean;
};

export type AnalyticsStatus = { available: boolean; consented: boolean };

export type AnalyticsEvent =
  | { name: "app_opened_after_consent" }
  | { name: "tree_created" | "gedcom_import_completed" | "source_added"; status: "success" | "failure" }
  | {
      name: "issue_reviewed";
      status: "success" | "failure";
      reviewAction: "applied_fix" | "marked_reviewed" | "dismissed";
    }
  | {
      name: "research_search_completed";
      status: "success" | "failure";
      resultState?: "results" | "no_results" | "partial";
    };
