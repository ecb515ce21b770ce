import type { ResearchResponse } from "../api/types";
import type { PageStorage } from "../app/store";
import { readStoredSources, SOURCES_KEY, type ResearchForm } from "./researchText";

// The research workspace: the form lives as long as the page, across trees; the last answer
// belongs to the tree it was asked for and goes when another tree opens.
export type ResearchState = {
  researchForm: ResearchForm;
  researchSearching: boolean;
  researchResult: ResearchResponse | null;
};

export function initialResearchState(storage: PageStorage | null): ResearchState {
  return {
    researchForm: {
      name: "",
      birthYear: "",
      place: "",
      relatives: "",
      livingLeads: false,
      sources: readStoredSources(storage?.getItem(SOURCES_KEY) ?? null),
      europeanaKey: "",
    },
    researchSearching: false,
    researchResult: null,
  };
}
