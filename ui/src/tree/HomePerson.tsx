import * as Dialog from "@radix-ui/react-dialog";
import { Heart, Search } from "lucide-react";
import { useShallow } from "zustand/react/shallow";
import { useAppState, usePage } from "../app/usePage";
import { Button } from "../components/Button";
import { DialogFrame } from "../components/DialogFrame";
import { Input } from "../components/Input";
import { chooserLine, chooserMatches, homePanelLine } from "./personText";

// The Settings float that names the Home person and changes or clears it.
export function HomePersonPanel() {
  const { home } = usePage();
  const { shown, homePersonId, people } = useAppState(
    useShallow((state) => ({
      shown: state.view === "settings" && state.activeTreeId !== null,
      homePersonId: state.homePersonId,
      people: state.peopleList,
    })),
  );
  if (!shown) return null;
  return (
    <div className="home-settings-float">
      <section className="settings-section home-settings">
        <span className="settings-icon">
          <Heart size={18} />
        </span>
        <h3>Home person</h3>
        <p>{homePanelLine(homePersonId, people)}</p>
        <div className="settings-actions mt-3 flex flex-wrap gap-2">
          <Button variant="outline" onClick={() => home.openChooser()}>
            <Search size={16} /> {homePersonId !== null ? "Change Home person" : "Choose Home person"}
          </Button>
          {homePersonId !== null && (
            <Button variant="ghost" onClick={() => home.clear()}>
              Clear Home person
            </Button>
          )}
        </div>
      </section>
    </div>
  );
}

export function HomePersonDialog() {
  const { frame, home } = usePage();
  const { open, people, search } = useAppState(
    useShallow((state) => ({ open: state.dialog === "home", people: state.peopleList, search: state.homeSearchText })),
  );
  return (
    <Dialog.Root open={open} onOpenChange={(opened) => !opened && frame.closeDialog()}>
      <DialogFrame>
        <Dialog.Title className="dialog-title">Choose Home person</Dialog.Title>
        <Dialog.Description className="dialog-subtitle">
          Search names and aliases, then choose the person who should anchor your tree.
        </Dialog.Description>
        <div className="field">
          <label htmlFor="home-person-search">Find a person</label>
          <Input
            id="home-person-search"
            autoFocus
            value={search}
            placeholder="Name or alternate name"
            onChange={(event) => home.setSearchText(event.target.value)}
          />
        </div>
        <div className="home-person-results">
          {chooserMatches(people, search).map((person) => (
            <button type="button" key={person.id} onClick={() => home.choose(person.id)}>
              <strong>{person.name}</strong>
              <small>{chooserLine(person)}</small>
            </button>
          ))}
        </div>
        <div className="dialog-actions">
          <Button variant="outline" onClick={() => frame.closeDialog()}>
            Cancel
          </Button>
        </div>
      </DialogFrame>
    </Dialog.Root>
  );
}
