import type { ImportPhase } from "../api/types";

// The name proposed for a tree imported from `path`: its last component without one final
// ".ged" or ".zip" (any letter case).
export function proposedTreeName(path: string): string {
  const last = path.slice(Math.max(path.lastIndexOf("/"), path.lastIndexOf("\\")) + 1);
  const name = last.replace(/\.(ged|zip)$/i, "");
  return name === "" ? "Imported tree" : name;
}

export function archiveCountText(count: number): string {
  return `${count} ${count === 1 ? "archive" : "archives"}`;
}

// A createdAt the browser cannot read is shown as it was stored.
export function startedDate(createdAt: string, locale?: string): string {
  const date = new Date(createdAt);
  if (Number.isNaN(date.getTime())) return createdAt;
  return date.toLocaleDateString(locale, { month: "short", day: "numeric", year: "numeric" });
}

export function treeRowLine(peopleCount: number, createdAt: string, locale?: string): string {
  return `${peopleCount} people · Started ${startedDate(createdAt, locale)}`;
}

export function damagedTreeLine(reason: string): string {
  return `Cannot be opened: ${reason}`;
}

export function backupFileName(treeName: string | undefined): string {
  return `${treeName ?? "family-tree"}.brevanty.zip`;
}

export const IMPORT_PHASE_LABELS: Record<ImportPhase, string> = {
  reading: "Reading GEDCOM",
  copying: "Copying original file",
  people: "Importing people",
  sources: "Importing sources",
  facts: "Importing facts",
  relationships: "Connecting families",
  finalizing: "Finishing import",
};

export function importProgressLine(completed: number, total: number): string {
  return total !== 0 ? `${completed} of ${total}` : "You can keep using other trees.";
}
