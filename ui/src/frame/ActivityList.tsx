import { Check, CircleAlert, LoaderCircle, X } from "lucide-react";
import type { ReactNode } from "react";
import { useAppState, usePage } from "../app/usePage";
import type { ActivityRow, ActivityState } from "./state";

function StateIcon({ state }: { state: ActivityState | "running" }) {
  if (state === "done") return <Check size={16} />;
  if (state === "error") return <CircleAlert size={16} />;
  return <LoaderCircle size={16} className="spin" />;
}

export function Row(props: { state: string; icon: ActivityState | "running"; bold: string; small?: string; children?: ReactNode }) {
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

export function DismissButton({ label, onClick }: { label: string; onClick: () => void }) {
  return (
    <button type="button" className="activity-dismiss" aria-label={label} onClick={onClick}>
      <X size={14} />
    </button>
  );
}

function boldLine(row: ActivityRow): string {
  if (row.state === "saving") return row.working;
  if (row.state === "updating") return `${row.label} · Updating view…`;
  if (row.state === "error") return `${row.label} failed`;
  return row.label;
}

function WriteRow({ row }: { row: ActivityRow }) {
  const { frame } = usePage();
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

// The writes in progress and just finished, after a row a feature may lead with (the import's).
export function ActivityList({ lead }: { lead: ReactNode }) {
  const activities = useAppState((state) => state.activities);
  if (!lead && activities.length === 0) return null;
  return (
    <section className="activity-list" aria-label="Background activity">
      {lead}
      {activities.map((row) => (
        <WriteRow key={row.id} row={row} />
      ))}
    </section>
  );
}
