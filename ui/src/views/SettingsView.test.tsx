import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { createPage, type PageState } from "../app/page";
import { PageContext } from "../app/usePage";
import { fakeBackend, fakeDialogs } from "../test/fakeBackend";
import { SettingsView } from "./SettingsView";

afterEach(cleanup);

function showSettings(patch: Partial<PageState> = {}) {
  const backend = fakeBackend();
  const page = createPage(backend.api, fakeDialogs().dialogs);
  page.store.setState(patch);
  render(
    <PageContext.Provider value={page}>
      <SettingsView />
    </PageContext.Provider>,
  );
  const box = () => screen.queryByRole("checkbox") as HTMLInputElement | null;
  return { backend, store: page.store, box };
}

describe("SettingsView", () => {
  it("shows calm texts while no status has arrived", () => {
    const { box } = showSettings();
    expect(screen.getByText("Checking Ollama…")).toBeTruthy();
    expect(screen.getByText("Install Ollama and a compatible local model, then refresh this status.")).toBeTruthy();
    expect(screen.getByText("Checking analytics availability…")).toBeTruthy();
    expect(screen.getByText("No changes yet.")).toBeTruthy();
    expect(box()).toBeNull();
  });

  it("offers consent only where it can be given or withdrawn", async () => {
    const { backend, box } = showSettings({ analyticsStatus: { available: false, consented: true } });
    expect(box()?.checked).toBe(true);
    expect(box()?.disabled).toBe(false);
    expect(screen.getByText(/^Analytics is unavailable in this build\./)).toBeTruthy();
    fireEvent.click(box()!);
    expect(box()?.disabled).toBe(true);
    expect(backend.pending("set_analytics_consent").args).toEqual({ consented: false });
    await act(() => backend.answer("set_analytics_consent", { available: false, consented: false }));
    expect(box()?.checked).toBe(false);
    expect(box()?.disabled).toBe(true);
    expect(screen.getByText("Analytics is not configured in this build and remains off.")).toBeTruthy();
  });

  it("keeps the stored choice when saving it fails", async () => {
    const { backend, store, box } = showSettings({ analyticsStatus: { available: true, consented: false } });
    fireEvent.click(box()!);
    await act(() => backend.fail("set_analytics_consent", "disk full"));
    expect(box()?.checked).toBe(false);
    expect(box()?.disabled).toBe(false);
    expect(store.getState().errorMessage).toBe(
      "Analytics preference could not be saved. Your genealogy work is unaffected.",
    );
  });

  it("leaves the model unchosen when a check finds models, until the user picks one", async () => {
    const { backend, store } = showSettings({ ollamaStatus: { available: false, models: [], message: "Ollama is not running" } });
    fireEvent.click(screen.getByText("Check again"));
    await act(() => backend.answer("ollama_status", { available: true, models: ["a:1", "b:2"], message: "Ready" }));
    const select = document.querySelector("#model") as HTMLSelectElement;
    expect(store.getState().selectedModel).toBe("");
    fireEvent.change(select, { target: { value: "b:2" } });
    expect(store.getState().selectedModel).toBe("b:2");
    expect(document.querySelector(".service-status.ready")?.textContent).toBe("Ready");
  });

  it("lists the history with its subjects and offers Undo only where it can be done", () => {
    showSettings({
      changeList: [
        {
          id: "c2",
          createdAt: "2026-05-01T09:05:00Z",
          summary: "Merged duplicate people",
          kind: "suggestion",
          canUndo: true,
          subjects: [
            { kind: "kept", id: "p1", label: "Ada Holm" },
            { kind: "merged", id: "p2", label: "Ada Holme" },
          ],
        },
        { id: "c1", createdAt: "bad", summary: "Added person", kind: "manual", canUndo: false, subjects: [] },
      ],
    });
    expect(screen.getByText("Kept: Ada Holm · Merged: Ada Holme")).toBeTruthy();
    expect(screen.getByText("Person details were not recorded for this earlier entry.").className).toBe(
      "history-subjects legacy",
    );
    expect(screen.getByText("bad")).toBeTruthy();
    expect(screen.getAllByText("Undo")).toHaveLength(1);
  });
});
