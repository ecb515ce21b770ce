import type { PersonInput, SourceDraft } from "../api/types";
import { emptyRelationshipDraft, emptySourceDraft, newPersonDraft, type RelationshipDraft } from "./personText";

// The People view's search and place filter, and the drafts of its three dialogs.
export type PeopleState = {
  peopleSearchText: string;
  placeFilterIds: ReadonlySet<string> | null;
  personDraft: PersonInput;
  otherNamesText: string;
  relationshipDraft: RelationshipDraft;
  sourceDraft: SourceDraft;
};

export function initialPeopleState(): PeopleState {
  return {
    peopleSearchText: "",
    placeFilterIds: null,
    personDraft: newPersonDraft(),
    otherNamesText: "",
    relationshipDraft: emptyRelationshipDraft(),
    sourceDraft: emptySourceDraft(),
  };
}
