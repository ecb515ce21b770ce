import type { Store } from "../app/store";
import type { Frame } from "../frame/frame";
import type { FrameState } from "../frame/state";

export const ANALYTICS_SAVE_FAILED = "Analytics preference could not be saved. Your genealogy work is unaffected.";

// The Settings view's operations. Its state is the frame's: the services' status, the chosen
// model and the change history.
export class SettingsActions {
  constructor(
    private readonly store: Store<FrameState>,
    private readonly frame: Frame,
  ) {}

  chooseModel(selectedModel: string): void {
    this.store.setState({ selectedModel });
  }

  // Consent is not a tree write: no activity row or toast, and the banner is not emptied first.
  async saveAnalyticsChoice(consented: boolean): Promise<void> {
    try {
      this.store.setState({ analyticsStatus: await this.frame.api.setAnalyticsConsent(consented) });
    } catch {
      this.store.setState({ errorMessage: ANALYTICS_SAVE_FAILED });
    }
  }

  async checkOllamaAgain(): Promise<void> {
    try {
      this.store.setState({ ollamaStatus: await this.frame.api.ollamaStatus() });
    } catch (error) {
      this.frame.showError(error);
    }
  }

  undoChange(changeId: string): void {
    const treeId = this.store.getState().activeTreeId;
    if (treeId !== null) this.frame.undoChange(treeId, changeId);
  }
}
