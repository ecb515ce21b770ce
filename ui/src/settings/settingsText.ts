import type { AnalyticsStatus, ChangeSubject } from "../api/types";

const SUBJECT_WORDS: Record<string, string> = {
  person: "Person",
  kept: "Kept",
  merged: "Merged",
  tree: "Tree",
  source: "Source",
  review: "Review item",
};

export function subjectKindLabel(kind: string): string {
  return SUBJECT_WORDS[kind] ?? "Context";
}

export const LEGACY_SUBJECTS = "Person details were not recorded for this earlier entry.";

export function subjectLine(subjects: ChangeSubject[]): string {
  if (subjects.length === 0) return LEGACY_SUBJECTS;
  return subjects.map((subject) => `${subjectKindLabel(subject.kind)}: ${subject.label}`).join(" · ");
}

// A time the page cannot read is shown as stored rather than as "Invalid Date".
export function changeTime(createdAt: string): string {
  const date = new Date(createdAt);
  if (Number.isNaN(date.getTime())) return createdAt;
  return date.toLocaleString(undefined, {
    month: "short",
    day: "numeric",
    year: "numeric",
    hour: "numeric",
    minute: "2-digit",
  });
}

export function analyticsLine(status: AnalyticsStatus): string {
  if (status.available) {
    return "You can turn this off at any time. Turning it off stops future requests and resets this installation’s anonymous ID.";
  }
  if (status.consented) {
    return "Analytics is unavailable in this build. Turn this off to reset this installation’s anonymous ID.";
  }
  return "Analytics is not configured in this build and remains off.";
}

export function providerStatusText(status: string): string {
  return status.replaceAll("_", " ");
}
