import type { PageStorage } from "../app/store";
import { INTENTIONAL_UNKNOWNS_KEY, readIntentionalUnknowns, type CleanupFilter } from "./cleanup";

// The Cleanup view's category, its selection and the people named "?" on purpose.
export type CleanupState = {
  cleanupFilter: CleanupFilter;
  cleanupSelection: string[];
  intentionalUnknowns: string[];
};

export function initialCleanupState(storage: PageStorage | null): CleanupState {
  return {
    cleanupFilter: "all",
    cleanupSelection: [],
    intentionalUnknowns: readIntentionalUnknowns(storage?.getItem(INTENTIONAL_UNKNOWNS_KEY) ?? null),
  };
}
