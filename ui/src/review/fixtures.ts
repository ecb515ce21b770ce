// Small records for the review tests.
import type { Fact, Issue, Relationship } from "../api/types";

export { person } from "../tree/fixtures";

export function fact(id: string, personId: string, kind: string, dateText = "", place = "", sourceId: string | null = null): Fact {
  return { id, personId, kind, dateText, place, detail: "", provenance: "", sourceId };
}

export function link(id: string, fromId: string, toId: string, kind: Relationship["kind"] = "spouse"): Relationship {
  return { id, fromId, toId, kind, provenance: "", sourceId: null };
}

export function issue(key: string, extra: Partial<Issue> = {}): Issue {
  return {
    key,
    kind: "chronology",
    category: "chronology",
    severity: "medium",
    fixEffort: "quick",
    title: key,
    explanation: "",
    evidence: [],
    confidence: "medium",
    personIds: [],
    proposedFactId: null,
    mergeCandidate: null,
    revision: 1,
    fingerprint: `fp-${key}`,
    dismissed: false,
    reviewed: false,
    ...extra,
  };
}
