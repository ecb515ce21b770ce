// The review queue: categories, sort orders and the rows' texts, computed from the listed issues.
import type { Issue } from "../api/types";

export const REVIEW_CATEGORIES = [
  { key: "chronology", label: "Chronology" },
  { key: "duplicates", label: "Duplicates" },
  { key: "place_conflicts", label: "Place conflicts" },
  { key: "relationships", label: "Relationships" },
  { key: "disconnected", label: "Disconnected people" },
  { key: "other", label: "Other" },
] as const;

export type ReviewSort = "severity" | "effort" | "category";

export const REVIEW_SORTS: { value: ReviewSort; text: string }[] = [
  { value: "severity", text: "Severity, then effort" },
  { value: "effort", text: "Easiest fixes first" },
  { value: "category", text: "Category, then severity" },
];

export const REVIEW_SORT_KEY = "brevanty.review-sort";
export const QUEUE_LIMIT = 200;
export const QUEUE_LIMIT_NOTE = "Showing the first 200 review items. Use the filters to narrow the queue.";

const SEVERITY_RANK: Record<string, number> = { high: 0, medium: 1, low: 2 };
const EFFORT_RANK: Record<string, number> = { quick: 0, assisted: 1, manual: 2 };

// Unknown values sort after the known ones rather than in among them.
function rank(table: Record<string, number>, value: string): number {
  return table[value] ?? Object.keys(table).length;
}

function categoryPosition(category: string): number {
  const index = REVIEW_CATEGORIES.findIndex((entry) => entry.key === category);
  return index < 0 ? REVIEW_CATEGORIES.length : index;
}

export function categoryLabel(category: string): string {
  return REVIEW_CATEGORIES.find((entry) => entry.key === category)?.label ?? category;
}

export function readReviewSort(stored: string | null): ReviewSort {
  return stored === "effort" || stored === "category" ? stored : "severity";
}

export function isOpenIssue(issue: Issue): boolean {
  return !issue.dismissed && !issue.reviewed;
}

const titleOrder = new Intl.Collator(undefined).compare;

export function compareIssues(sort: ReviewSort, a: Issue, b: Issue): number {
  const severity = rank(SEVERITY_RANK, a.severity) - rank(SEVERITY_RANK, b.severity);
  const effort = rank(EFFORT_RANK, a.fixEffort) - rank(EFFORT_RANK, b.fixEffort);
  const keys =
    sort === "effort"
      ? [effort, severity]
      : sort === "category"
        ? [categoryPosition(a.category) - categoryPosition(b.category), severity]
        : [severity, effort];
  return keys.find((key) => key !== 0) ?? titleOrder(a.title, b.title);
}

export type QueueOptions = { sort: ReviewSort; filter: string; showReviewedAndDismissed: boolean };

// Array.prototype.sort is stable, so issues of equal rank keep the listed order.
export function buildQueue(issues: Issue[], options: QueueOptions): { rows: Issue[]; more: boolean } {
  const base = options.showReviewedAndDismissed ? issues : issues.filter(isOpenIssue);
  const filtered = options.filter === "all" ? base : base.filter((issue) => issue.category === options.filter);
  const sorted = [...filtered].sort((a, b) => compareIssues(options.sort, a, b));
  return { rows: sorted.slice(0, QUEUE_LIMIT), more: sorted.length > QUEUE_LIMIT };
}

// Counts open issues only, whatever the queue shows; categories without any get no button.
export function categoryCounts(issues: Issue[]): { key: string; label: string; count: number }[] {
  return REVIEW_CATEGORIES.map(({ key, label }) => ({
    key,
    label,
    count: issues.filter((issue) => isOpenIssue(issue) && issue.category === key).length,
  })).filter((entry) => entry.count > 0);
}

export function issueRowLine(issue: Issue): string {
  const state = issue.dismissed ? " · dismissed" : issue.reviewed ? " · reviewed" : "";
  return `${categoryLabel(issue.category)} · ${issue.severity} severity · ${issue.fixEffort} fix${state}`;
}
