import type { Store } from "../app/store";
import type { Frame } from "../frame/frame";
import type { FrameState } from "../frame/state";
import type { HomeState } from "./state";

// The Home person: the person the Tree view's chart is anchored on.
export class HomeActions {
  constructor(
    private readonly store: Store<FrameState & HomeState>,
    private readonly frame: Frame,
  ) {}

  openChooser(): void {
    this.store.setState({ homeSearchText: "", dialog: "home" });
  }

  setSearchText(homeSearchText: string): void {
    this.store.setState({ homeSearchText });
  }

  choose(personId: string): void {
    const treeId = this.store.getState().activeTreeId;
    if (treeId === null) return;
    this.frame.closeDialog();
    void this.frame.runActivity(() => this.frame.api.setHomePerson(treeId, personId), "Home person updated", {
      treeId,
      onCommit: () => this.frame.selectPerson(personId),
    });
  }

  clear(): void {
    const treeId = this.store.getState().activeTreeId;
    if (treeId === null) return;
    void this.frame.runActivity(() => this.frame.api.clearHomePerson(treeId), "Home person cleared");
  }
}
