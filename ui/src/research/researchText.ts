import type { AnalyticsEvent, ResearchQuery } from "../api/types";

export const SEARCHABLE_SOURCE_IDS = ["wikitree", "wikidata", "chronicling_america", "europeana"];
export const MANUAL_SOURCE_IDS = ["findagrave", "familysearch_wiki"];
export const DEFAULT_SOURCE_IDS = ["wikitree", "wikidata", "chronicling_america"];
export const SOURCES_KEY = "brevanty.sources";

const FIND_A_GRAVE_SEARCH = "https://www.findagrave.com/memorial/search";
const FAMILYSEARCH_WIKI_SEARCH = "https://www.familysearch.org/en/wiki/Special:Search";

export type ResearchForm = {
  name: string;
  birthYear: string;
  place: string;
  relatives: string;
  livingLeads: boolean;
  sources: string[];
  europeanaKey: string;
};

// The stored selection: an empty list stays empty; anything unreadable gives the default.
export function readStoredSources(stored: string | null): string[] {
  if (stored === null) return [...DEFAULT_SOURCE_IDS];
  try {
    const value: unknown = JSON.parse(stored);
    if (Array.isArray(value)) return value.filter((id): id is string => typeof id === "string");
  } catch {
    // unreadable: the default below
  }
  return [...DEFAULT_SOURCE_IDS];
}

// The query exactly as the form holds it; the command checks the name and the year itself.
export function buildResearchQuery(form: ResearchForm): ResearchQuery {
  return {
    name: form.name,
    birthYear: form.birthYear === "" ? null : Number(form.birthYear),
    deathYear: null,
    place: form.place === "" ? null : form.place,
    relatives: form.relatives === "" ? null : form.relatives,
    livingLeads: form.livingLeads,
    sources: form.sources,
    europeanaKey: form.europeanaKey === "" ? null : form.europeanaKey,
  };
}

// Every searched source answered with an error (none searched is no failure).
export function everySourceFailed(providerErrors: number, searchedSources: number): boolean {
  return searchedSources > 0 && providerErrors >= searchedSources;
}

export function researchOutcomeEvent(results: number, providerErrors: number, searchedSources: number): AnalyticsEvent {
  if (everySourceFailed(providerErrors, searchedSources)) {
    return { name: "research_search_completed", status: "failure" };
  }
  const resultState = providerErrors > 0 ? "partial" : results > 0 ? "results" : "no_results";
  return { name: "research_search_completed", status: "success", resultState };
}

export type ManualLink = { url: string } | { reason: string };

export function buildManualSearchLink(sourceId: string, name: string, birthYear: string, place: string): ManualLink {
  const trimmedPlace = place.trim();
  if (sourceId === "familysearch_wiki") {
    if (trimmedPlace === "") return { reason: "Add a place to search FamilySearch Research Wiki guides." };
    return { url: `${FAMILYSEARCH_WIKI_SEARCH}?search=${encodeURIComponent(trimmedPlace)}` };
  }
  if (sourceId === "findagrave") {
    const words = name.trim().split(/\s+/).filter(Boolean);
    const query = new URLSearchParams();
    const given = words.slice(0, -1).join(" ");
    const surname = words.at(-1) ?? "";
    if (given) query.set("firstname", given);
    if (surname) query.set("lastname", surname);
    if (birthYear.trim()) query.set("birthyear", birthYear.trim());
    if (trimmedPlace) query.set("location", trimmedPlace);
    return { url: `${FIND_A_GRAVE_SEARCH}?${query.toString()}` };
  }
  return { reason: "This source has no manual search." };
}

// "tree_profile" reads "tree profile": only the first underscore turns into a blank.
export function firstUnderscoreAsSpace(text: string): string {
  return text.replace("_", " ");
}

export function accessedDate(text: string): string {
  const date = new Date(text);
  if (Number.isNaN(date.getTime())) return text;
  return date.toLocaleDateString(undefined, { month: "short", day: "numeric", year: "numeric" });
}

export function promotionQuestion(title: string, citation: string, url: string): string {
  return `Add ${title} as an unverified person with the cited lead?\n\nSource: ${citation}\n${url}`;
}
