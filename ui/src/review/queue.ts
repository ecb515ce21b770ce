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

// The ranks a sort order compares before the title.
function ranksOf(sort: ReviewSort, issue: Issue): [number, number] {
  const severity = rank(SEVERITY_RANK, issue.severity);
  const effort = rank(EFFORT_RANK, issue.fixEffort);
  if (sort === "effort") return [effort, severity];
  if (sort === "category") return [categoryPosition(issue.category), severity];
  return [severity, effort];
}

// Each distinct title's place in the collator's order (titles it holds equal share one). A large
// tree's findings repeat a few thousand titles, so ranking them once and sorting the list by
// numbers gives the same order as comparing titles at every step, in a fraction of the time.
function titleRanks(issues: Issue[]): Map<string, number> {
  const titles = [...new Set(issues.map((issue) => issue.title))].sort(titleOrder);
  const ranks = new Map<string, number>();
  let place = 0;
  titles.forEach((title, index) => {
    if (index > 0 && titleOrder(titles[index - 1], title) !== 0) place += 1;
    ranks.set(title, place);
  });
  return ranks;
}

export type QueueOptions = { sort: ReviewSort; filter: string; showReviewedAndDismissed: boolean };

// Ranks of the sort order, then the title (locale-aware). Array.prototype.sort is stable, so
// issues equal in all of them keep the listed order.
export function buildQueue(issues: Issue[], options: QueueOptions): { rows: Issue[]; more: boolean } {
  const base = options.showReviewedAndDismissed ? issues : issues.filter(isOpenIssue);
  const filtered = options.filter === "all" ? base : base.filter((issue) => issue.category === options.filter);
  const titles = titleRanks(filtered);
  const keyed = filtered.map((issue) => {
    const [first, second] = ranksOf(options.sort, issue);
    return { issue, first, second, title: titles.get(issue.title)! };
  });
  keyed.sort((a, b) => a.first - b.first || a.second - b.second || a.title - b.title);
  return { rows: keyed.slice(0, QUEUE_LIMIT).map((entry) => entry.issue), more: keyed.length > QUEUE_LIMIT };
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

// What the Review view had selected when the tree reloaded: the issue, whether it was still open
// then, and the row after it in the queue the user saw.
export type IssueReturn = { key: string; wasOpen: boolean; successor: string | null };

// The issue selected when the list arrives. The user comes back to the issue they were working
// on (after an edit, for example) unless the change settled it or made it go; then the queue moves
// on to the row that followed it. Failing both, the first open issue, so the detail never shows a
// settled issue that the queue hides; a tree with none open selects the first not dismissed.
export function issueAfterReload(issues: Issue[], back: IssueReturn | null): string | null {
  const byKey = (key: string | null) => (key === null ? undefined : issues.find((issue) => issue.key === key));
  const before = byKey(back?.key ?? null);
  if (before && (isOpenIssue(before) || !back!.wasOpen)) return before.key;
  const successor = byKey(back?.successor ?? null);
  if (successor && isOpenIssue(successor)) return successor.key;
  return (issues.find(isOpenIssue) ?? issues.find((issue) => !issue.dismissed))?.key ?? null;
}

// The row that takes the place of the selected one when it leaves the queue: the next, or the
// one before it at the end of the queue.
export function queueSuccessor(rows: Issue[], key: string): string | null {
  const index = rows.findIndex((row) => row.key === key);
  if (index < 0) return null;
  return rows[index + 1]?.key ?? rows[index - 1]?.key ?? null;
}
