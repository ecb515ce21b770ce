import { useAppState, usePage } from "../app/usePage";
import { DismissButton, Row } from "../frame/ActivityList";
import { IMPORT_PHASE_LABELS, importProgressLine } from "./treeText";

// The running import, or its result until the user moves on.
export function ImportRow() {
  const { trees } = usePage();
  const status = useAppState((state) => state.importStatus);
  if (!status) return null;
  const dismiss = <DismissButton label="Dismiss import status" onClick={() => trees.dismissImportStatus()} />;
  if (status.state === "running") {
    return (
      <Row
        state="running"
        icon="running"
        bold={IMPORT_PHASE_LABELS[status.progress.phase] ?? status.progress.phase}
        small={importProgressLine(status.progress.completed, status.progress.total)}
      />
    );
  }
  if (status.state === "done") {
    return (
      <Row state="done" icon="done" bold={`${status.name} imported`} small="Your new tree is ready.">
        <button type="button" onClick={() => trees.openImportedTree()}>
          Open tree
        </button>
        {dismiss}
      </Row>
    );
  }
  return (
    <Row state="error" icon="error" bold="Import failed" small={status.error}>
      <button type="button" onClick={() => trees.retryImport()}>
        Retry
      </button>
      {dismiss}
    </Row>
  );
}
