import type { Frame } from "../frame/frame";

export const ANALYTICS_SAVE_FAILED = "Analytics preference could not be saved. Your genealogy work is unaffected.";

// Consent is not a tree write: no activity row or toast, and the banner is not emptied first.
export async function saveAnalyticsChoice(frame: Frame, consented: boolean, setSaving: (saving: boolean) => void) {
  setSaving(true);
  try {
    frame.set({ analyticsStatus: await frame.api.setAnalyticsConsent(consented) });
  } catch {
    frame.set({ errorMessage: ANALYTICS_SAVE_FAILED });
  } finally {
    setSaving(false);
  }
}

export async function checkOllamaAgain(frame: Frame): Promise<void> {
  try {
    frame.set({ ollamaStatus: await frame.api.ollamaStatus() });
  } catch (error) {
    frame.showError(error);
  }
}

export function openSourcePage(frame: Frame, url: string): void {
  frame.api.openExternal(url).catch((error) => frame.showError(error));
}

export function undoChangeEntry(frame: Frame, changeId: string): void {
  const treeId = frame.getState().activeTreeId;
  if (treeId === null) return;
  void frame.runActivity(() => frame.api.undoChange(treeId, changeId), "Suggestion undone", { treeId });
}
