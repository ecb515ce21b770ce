import { Check, CircleAlert, LoaderCircle, X } from "lucide-react";
import type { ReactNode } from "react";
import { IMPORT_PHASE_LABELS, importProgressLine } from "../trees/treeText";
import { shallowEqual, useFrame, useFrameSelector } from "./context";
import type { ActivityRow, ActivityState } from "./state";

function StateIcon({ state }: { state: ActivityState | "running" }) {
  if (state === "done") return <Check size={16} />;
  if (state === "error") return <CircleAlert size={16} />;
  return <LoaderCircle size={16} className="spin" />;
}

function Row(props: { state: string; icon: ActivityState | "running"; bold: string; small?: string; children?: ReactNode }) {
  return (
    <div className={`activity-row ${props.state}`} role="status" aria-live="polite">
      <StateIcon state={props.icon} />
      <span>
        <strong>{props.bold}</strong>
        {props.small !== undefined && <small>{props.small}</small>}
      </span>
      {props.children}
    </div>
  );
}

function DismissButton({ label, onClick }: { label: string; onClick: () => void }) {
  return (
    <button type="button" className="activity-dismiss" aria-label={label} onClick={onClick}>
      <X size={14} />
    </button>
  );
}

function ImportRow() {
  const { flows } = useFrame();
  const status = useFrameSelector((state) => state.importStatus);
  if (!status) return null;
  const dismiss = <DismissButton label="Dismiss import status" onClick={() => flows.dismissImportStatus()} />;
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
        <button type="button" onClick={() => flows.openImportedTree()}>
          Open tree
        </button>
        {dismiss}
      </Row>
    );
  }
  return (
    <Row state="error" icon="error" bold="Import failed" small={status.error}>
      <button type="button" onClick={() => flows.retryImport()}>
        Retry
      </button>
      {dismiss}
    </Row>
  );
}

function boldLine(row: ActivityRow): string {
  if (row.state === "saving") return row.working;
  if (row.state === "updating") return `${row.label} · Updating view…`;
  if (row.state === "error") return `${row.label} failed`;
  return row.label;
}

function WriteRow({ row }: { row: ActivityRow }) {
  const { frame } = useFrame();
  const finished = row.state === "done" || row.state === "error";
  return (
    <Row state={row.state} icon={row.state} bold={boldLine(row)} small={row.error}>
      {row.recoverable && (
        <button type="button" onClick={() => frame.reopenDraft(row.id)}>
          Reopen draft
        </button>
      )}
      {finished &&
        (row.recoverable ? (
          <button type="button" className="activity-dismiss" aria-label="Discard saved draft" onClick={() => frame.dismissRow(row.id)}>
            Discard draft
          </button>
        ) : (
          <DismissButton label={`Dismiss ${row.label} status`} onClick={() => frame.dismissRow(row.id)} />
        ))}
    </Row>
  );
}

export function ActivityList() {
  const { importing, activities } = useFrameSelector(
    (state) => ({ importing: state.importStatus !== null, activities: state.activities }),
    shallowEqual,
  );
  if (!importing && activities.length === 0) return null;
  return (
    <section className="activity-list" aria-label="Background activity">
      <ImportRow />
      {activities.map((row) => (
        <WriteRow key={row.id} row={row} />
      ))}
    </section>
  );
}
