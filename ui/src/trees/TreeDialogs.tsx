import * as Dialog from "@radix-ui/react-dialog";
import { FilePlus2, LoaderCircle } from "lucide-react";
import type { ReactNode } from "react";
import { useShallow } from "zustand/react/shallow";
import { useAppState, usePage } from "../app/usePage";
import { Button } from "../components/Button";
import { DialogFrame } from "../components/DialogFrame";
import { Input } from "../components/Input";
import { treeSaving, type DialogName, type FrameState } from "../frame/state";
import type { TreesState } from "./state";

function dialogTree(state: FrameState & TreesState) {
  return state.treeList.find((entry) => entry.id === state.dialogTreeId);
}

function TreeDialog(props: { name: DialogName; title: string; subtitle: string; className?: string; children: ReactNode }) {
  const { frame } = usePage();
  const open = useAppState((state) => state.dialog === props.name);
  return (
    <Dialog.Root open={open} onOpenChange={(opened) => !opened && frame.closeDialog()}>
      <DialogFrame className={props.className}>
        <Dialog.Title className="dialog-title">{props.title}</Dialog.Title>
        <Dialog.Description className="dialog-subtitle">{props.subtitle}</Dialog.Description>
        {props.children}
      </DialogFrame>
    </Dialog.Root>
  );
}

function Actions({ cancel = "Cancel", children }: { cancel?: string; children: ReactNode }) {
  const { frame } = usePage();
  return (
    <div className="dialog-actions">
      <Button type="button" variant="outline" onClick={() => frame.closeDialog()}>
        {cancel}
      </Button>
      {children}
    </div>
  );
}

function TreeNameField(props: { id: string; label: string; placeholder?: string; autoFocus?: boolean }) {
  const { trees } = usePage();
  const treeNameText = useAppState((state) => state.treeNameText);
  return (
    <div className="field">
      <label htmlFor={props.id}>{props.label}</label>
      <Input
        id={props.id}
        value={treeNameText}
        placeholder={props.placeholder}
        autoFocus={props.autoFocus}
        onChange={(event) => trees.setTreeNameText(event.target.value)}
      />
    </div>
  );
}

function submitOnEnter(action: () => void) {
  return (event: React.FormEvent) => {
    event.preventDefault();
    action();
  };
}

function CreateDialog() {
  const { trees } = usePage();
  const nameEmpty = useAppState((state) => state.treeNameText.trim() === "");
  return (
    <TreeDialog name="create" title="Create a new tree" subtitle="Give your family archive a name. You can change it later.">
      <form onSubmit={submitOnEnter(() => trees.createTree())}>
        <TreeNameField id="tree-name" label="Tree name" placeholder="The Corriden family" autoFocus />
        <Actions>
          <Button type="submit" disabled={nameEmpty}>
            Create tree
          </Button>
        </Actions>
      </form>
    </TreeDialog>
  );
}

function RenameDialog() {
  const { trees } = usePage();
  const { treeName, disabled } = useAppState(useShallow((state) => {
    const tree = dialogTree(state);
    const name = state.treeNameText.trim();
    return { treeName: tree?.name, disabled: treeSaving(state, state.dialogTreeId) || name === "" || name === tree?.name };
  }));
  return (
    <TreeDialog name="rename" title="Rename tree" subtitle={`Change the name of ${treeName ?? ""}.`}>
      <form onSubmit={submitOnEnter(() => !disabled && trees.renameTree())}>
        <TreeNameField id="rename-tree" label="Tree name" autoFocus />
        <Actions>
          <Button type="submit" disabled={disabled}>
            Rename
          </Button>
        </Actions>
      </form>
    </TreeDialog>
  );
}

function DeleteDialog() {
  const { trees } = usePage();
  const { treeName, disabled } = useAppState(useShallow((state) => {
    const tree = dialogTree(state);
    return { treeName: tree?.name, disabled: treeSaving(state, state.dialogTreeId) || !tree };
  }));
  return (
    <TreeDialog
      name="delete"
      title={`Delete ${treeName ?? ""}?`}
      subtitle="This permanently removes this tree and its app-managed media from this computer. Backups you created elsewhere remain separate."
    >
      <Actions cancel="Keep tree">
        <Button
          variant="destructive"
          disabled={disabled}
          onClick={() => trees.deleteTree()}
        >
          Delete tree
        </Button>
      </Actions>
    </TreeDialog>
  );
}

function ImportDialog() {
  const { trees } = usePage();
  const { previewing, importPath, preview, nameEmpty, importing } = useAppState(
    useShallow((state) => ({
      previewing: state.previewing,
      importPath: state.importPath,
      preview: state.gedcomPreview,
      nameEmpty: state.treeNameText.trim() === "",
      importing: state.importStatus?.state === "running",
    })),
  );
  const fileLabel = previewing ? "Checking file…" : importPath !== null ? "Choose another file" : "Choose GEDCOM or ZIP";
  const importDisabled = previewing || importing || !preview || nameEmpty;
  return (
    <TreeDialog
      name="import"
      className="import-dialog"
      title="Import a GEDCOM"
      subtitle="Use a GEDCOM exported from your own tree. We preserve the original file and report details that cannot be imported."
    >
      <Button variant="outline" disabled={previewing} onClick={() => void trees.chooseImportFile()}>
        {previewing ? <LoaderCircle size={16} className="spin" /> : <FilePlus2 size={16} />} {fileLabel}
      </Button>
      {importPath !== null && <p className="file-path">{importPath}</p>}
      {preview && (
        <>
          <div className="import-stats">
            <span>
              <strong>{preview.peopleCount}</strong> people
            </span>
            <span>
              <strong>{preview.relationshipCount}</strong> links
            </span>
            <span>
              <strong>{preview.sourceCount}</strong> sources
            </span>
          </div>
          {preview.warnings.length > 0 && (
            <div className="import-warnings">
              <strong>Import notes</strong>
              {preview.warnings.map((warning, index) => (
                <p key={index}>{warning}</p>
              ))}
            </div>
          )}
          <TreeNameField id="import-name" label="New tree name" />
        </>
      )}
      <Actions>
        <Button disabled={importDisabled} onClick={() => trees.importFromDialog()}>
          Import as new tree
        </Button>
      </Actions>
    </TreeDialog>
  );
}

export function TreeDialogs() {
  return (
    <>
      <CreateDialog />
      <RenameDialog />
      <DeleteDialog />
      <ImportDialog />
    </>
  );
}
