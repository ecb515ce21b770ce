import type { ResearchResponse, ResultItem } from "../api/types";
import type { Frame } from "../frame/frame";
import {
  buildManualSearchLink,
  buildResearchQuery,
  promotionQuestion,
  readStoredSources,
  researchOutcomeEvent,
  SOURCES_KEY,
  type ResearchForm,
} from "./researchText";

export type ResearchState = ResearchForm & {
  searching: boolean;
  result: ResearchResponse | null;
};

type Storage = Pick<globalThis.Storage, "getItem" | "setItem">;

// The research workspace of one page: the form lives as long as the page, across trees; the
// last answer belongs to the tree it was asked for and goes when another tree opens.
export class ResearchSession {
  private state: ResearchState;
  private readonly listeners = new Set<() => void>();

  constructor(
    private readonly frame: Frame,
    private readonly storage: Storage | null,
  ) {
    const sources = readStoredSources(storage?.getItem(SOURCES_KEY) ?? null);
    this.state = {
      name: "",
      birthYear: "",
      place: "",
      relatives: "",
      livingLeads: false,
      sources,
      europeanaKey: "",
      searching: false,
      result: null,
    };
    this.storeSources(sources);
    // Every opening, also of the tree already open, starts without an answer, and an answer
    // still on its way belongs to the opening before.
    frame.onTreeOpen(() => {
      this.treeOpens += 1;
      if (this.state.result) this.set({ result: null });
    });
  }

  private treeOpens = 0;

  getState = (): ResearchState => this.state;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  set(patch: Partial<ResearchState>): void {
    this.state = { ...this.state, ...patch };
    for (const listener of this.listeners) listener();
  }

  toggleSource(id: string, checked: boolean): void {
    const without = this.state.sources.filter((source) => source !== id);
    const sources = checked ? [...without, id] : without;
    this.set({ sources });
    this.storeSources(sources);
  }

  private storeSources(sources: string[]): void {
    this.storage?.setItem(SOURCES_KEY, JSON.stringify(sources));
  }

  async search(): Promise<void> {
    const treeId = this.frame.getState().activeTreeId;
    if (treeId === null || this.state.searching) return;
    this.set({ searching: true, result: null });
    this.frame.dismissError();
    const opens = this.treeOpens;
    try {
      const answer = await this.frame.api.researchSearch(treeId, buildResearchQuery(this.state));
      if (this.frame.shownTreeId() === treeId && this.treeOpens === opens) this.set({ result: answer });
      this.frame.trackEvent(
        researchOutcomeEvent(answer.results.length, answer.providerErrors.length, answer.searchedSources.length),
      );
    } catch (error) {
      this.frame.trackEvent({ name: "research_search_completed", status: "failure" });
      this.frame.showError(error);
    } finally {
      this.set({ searching: false });
    }
  }

  async openManualSearch(sourceId: string): Promise<void> {
    const link = buildManualSearchLink(sourceId, this.state.name, this.state.birthYear, this.state.place);
    if ("reason" in link) {
      this.frame.set({ errorMessage: link.reason });
      return;
    }
    try {
      await this.frame.api.openExternal(link.url);
      this.frame.showToast("Opened official source search");
    } catch (error) {
      this.frame.showError(error);
    }
  }

  openOriginal(url: string): void {
    this.frame.api.openExternal(url).catch((error) => this.frame.showError(error));
  }

  async promote(result: ResultItem, confirm: (question: string) => boolean): Promise<void> {
    const treeId = this.frame.getState().activeTreeId;
    if (treeId === null) return;
    if (!confirm(promotionQuestion(result.title, result.sourceCitation, result.url))) return;
    await this.frame.runActivity(() => this.frame.api.promoteCandidate(treeId, result), "Candidate added as unverified", {
      treeId,
      analytics: {
        success: { name: "source_added", status: "success" },
        failure: { name: "source_added", status: "failure" },
      },
      onCommit: (personId) => {
        if (this.frame.shownTreeId() === treeId) this.frame.set({ selectedPersonId: personId, view: "people" });
      },
    });
  }
}

const sessions = new WeakMap<Frame, ResearchSession>();

export function researchSessionOf(frame: Frame): ResearchSession {
  let session = sessions.get(frame);
  if (!session) {
    session = new ResearchSession(frame, typeof localStorage === "undefined" ? null : localStorage);
    sessions.set(frame, session);
  }
  return session;
}
