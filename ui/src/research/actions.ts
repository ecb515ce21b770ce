import type { ResultItem } from "../api/types";
import type { PageStorage, Store } from "../app/store";
import { analyticsPair } from "../frame/activity";
import type { Frame } from "../frame/frame";
import type { FrameState } from "../frame/state";
import {
  buildManualSearchLink,
  buildResearchQuery,
  promotionQuestion,
  researchOutcomeEvent,
  SOURCES_KEY,
  type ResearchForm,
} from "./researchText";
import type { ResearchState } from "./state";

export class ResearchActions {
  private treeOpens = 0;

  constructor(
    private readonly store: Store<FrameState & ResearchState>,
    private readonly frame: Frame,
    private readonly storage: PageStorage | null,
  ) {
    // The selection is read and written back once at page start.
    this.storeSources(store.getState().researchForm.sources);
    // Every opening, also of the tree already open, starts without an answer, and an answer
    // still on its way belongs to the opening before.
    frame.onTreeEvent((event) => {
      if (event.kind !== "opened") return;
      this.treeOpens += 1;
      if (this.store.getState().researchResult) this.store.setState({ researchResult: null });
    });
  }

  private get form(): ResearchForm {
    return this.store.getState().researchForm;
  }

  updateForm(patch: Partial<ResearchForm>): void {
    this.store.setState((state) => ({ researchForm: { ...state.researchForm, ...patch } }));
  }

  toggleSource(id: string, checked: boolean): void {
    const without = this.form.sources.filter((source) => source !== id);
    const sources = checked ? [...without, id] : without;
    this.updateForm({ sources });
    this.storeSources(sources);
  }

  private storeSources(sources: string[]): void {
    this.storage?.setItem(SOURCES_KEY, JSON.stringify(sources));
  }

  async search(): Promise<void> {
    const { activeTreeId: treeId, researchSearching } = this.store.getState();
    if (treeId === null || researchSearching) return;
    this.store.setState({ researchSearching: true, researchResult: null });
    this.frame.dismissError();
    const opens = this.treeOpens;
    try {
      const answer = await this.frame.api.researchSearch(treeId, buildResearchQuery(this.form));
      if (this.frame.shownTreeId() === treeId && this.treeOpens === opens) this.store.setState({ researchResult: answer });
      this.frame.trackEvent(
        researchOutcomeEvent(answer.results.length, answer.providerErrors.length, answer.searchedSources.length),
      );
    } catch (error) {
      this.frame.trackEvent({ name: "research_search_completed", status: "failure" });
      this.frame.showError(error);
    } finally {
      this.store.setState({ researchSearching: false });
    }
  }

  async openManualSearch(sourceId: string): Promise<void> {
    const { name, birthYear, place } = this.form;
    const link = buildManualSearchLink(sourceId, name, birthYear, place);
    if ("reason" in link) {
      this.store.setState({ errorMessage: link.reason });
      return;
    }
    try {
      await this.frame.api.openExternal(link.url);
      this.frame.showToast("Opened official source search");
    } catch (error) {
      this.frame.showError(error);
    }
  }

  async promote(result: ResultItem, confirm: (question: string) => boolean): Promise<void> {
    const treeId = this.store.getState().activeTreeId;
    if (treeId === null) return;
    if (!confirm(promotionQuestion(result.title, result.sourceCitation, result.url))) return;
    await this.frame.runActivity(() => this.frame.api.promoteCandidate(treeId, result), "Candidate added as unverified", {
      treeId,
      analytics: analyticsPair({ name: "source_added" }),
      onCommit: (personId) => {
        if (this.frame.shownTreeId() === treeId) this.frame.openPerson(personId);
      },
    });
  }
}
