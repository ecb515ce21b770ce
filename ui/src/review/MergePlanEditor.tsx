import { Pencil } from "lucide-react";
import { useEffect, useMemo, useRef } from "react";
import type { MergeDecision, MergePlanInput, Person, Relationship, Source } from "../api/types";
import {
  applyChoice,
  buildSections,
  conflictKeys,
  matchingSummary,
  mergePair,
  planValid,
  type MergeSection,
} from "./mergePlan";

export type MergePlanEditorProps = {
  people: Person[];
  relationships: Relationship[];
  sources: Source[];
  personIds: string[];
  mergePlan?: MergePlanInput | null;
  onPlanChange?: (plan: MergePlanInput) => void;
  onPlanValidityChange: (valid: boolean) => void;
  onEdit: (person: Person) => void;
};

const STATE_NOTES: Record<string, string> = {
  conflict: "Conflict — choose a primary treatment",
  "only-left": "Recorded only on left",
  "only-right": "Recorded only on right",
};

const CHOICES: { value: MergeDecision; text: string }[] = [
  { value: "left", text: "Use left" },
  { value: "right", text: "Use right" },
  { value: "both", text: "Keep both" },
];

function Values({ values }: { values: string[] }) {
  if (values.length === 0) return <p><em>Not recorded</em></p>;
  return <>{values.map((value, index) => <p key={index}>{value}</p>)}</>;
}

// Sets two possible duplicates side by side; the plan itself lives in the review's draft.
export function MergePlanEditor(props: MergePlanEditorProps) {
  const { people, relationships, sources, personIds, mergePlan, onPlanChange, onPlanValidityChange, onEdit } = props;
  const pair = mergePair(people, personIds);
  const [first, second] = pair ?? [undefined, undefined];
  const sections = useMemo<MergeSection[]>(
    () => (first && second ? buildSections(first, second, { people, relationships, sources }) : []),
    [first, second, people, relationships, sources],
  );
  const conflicts = conflictKeys(sections).join(",");
  const valid = planValid(mergePlan, conflictKeys(sections));
  const shown = pair !== null;
  // The caller's handler may be a new function each render; only the validity is watched.
  const reportValidity = useRef(onPlanValidityChange);
  reportValidity.current = onPlanValidityChange;
  // Reported when shown and whenever the plan or the set of conflicts changes.
  useEffect(() => {
    if (shown) reportValidity.current(valid);
  }, [mergePlan, conflicts, shown, valid]);

  if (!pair) return null;
  const [left, right] = pair;
  const differing = sections.filter((section) => section.state !== "same");
  const matching = sections.filter((section) => section.state === "same");
  const choose = (section: MergeSection, choice: MergeDecision) => {
    if (mergePlan && onPlanChange) onPlanChange(applyChoice(mergePlan, section.key, choice, left, right));
  };

  return (
    <section className="duplicate-comparison" aria-label="Duplicate record comparison">
      <div className="comparison-head">
        <div>
          <span className="eyebrow">STEP 1 · RESOLVE DIFFERENCES</span>
          <h3>Compare records before merging</h3>
        </div>
        <p>Matching evidence is collapsed. Resolve conflicts deliberately; every cited value remains preserved.</p>
      </div>
      <div className="comparison-columns">
        {[left, right].map((person) => (
          <article key={person.id}>
            <strong>{person.name || "Unnamed person"}</strong>
            <button type="button" className="comparison-edit" onClick={() => onEdit(person)}>
              <Pencil size={12} /> Edit
            </button>
          </article>
        ))}
      </div>
      {differing.map((section) => (
        <div key={section.key} className={`comparison-row ${section.state}`}>
          <span>
            {section.label}
            <small>{STATE_NOTES[section.state]}</small>
          </span>
          <div><Values values={section.left} /></div>
          <div><Values values={section.right} /></div>
          {section.state === "conflict" && mergePlan && (
            <div className="merge-choices" role="group" aria-label={`Resolve ${section.label}`}>
              {CHOICES.map((choice) => (
                <button
                  key={choice.value}
                  type="button"
                  className={mergePlan.decisions[section.key] === choice.value ? "selected" : undefined}
                  aria-pressed={mergePlan.decisions[section.key] === choice.value}
                  onClick={() => choose(section, choice.value)}
                >
                  {choice.text}
                </button>
              ))}
            </div>
          )}
        </div>
      ))}
      {!mergePlan && (
        <div className="manual-review">
          <p>
            This possible match needs more evidence before it can be merged. You can still compare both records, edit
            them, or mark them not duplicates.
          </p>
        </div>
      )}
      <details className="matching-records">
        <summary>{matchingSummary(matching.length)}</summary>
        {matching.map((section) => (
          <p key={section.key}>
            <strong>{section.label}:</strong> {section.left.length > 0 ? section.left.join(" · ") : "No recorded value"}
          </p>
        ))}
      </details>
      {mergePlan && (
        <div className="merge-impact">
          <span className="eyebrow">Step 2 · Merge preview</span>
          <strong>Primary name: {mergePlan.primaryName || "Choose a name"}</strong>
          <span>
            {mergePlan.preferredBirthFactId
              ? "A preferred birth fact will be displayed."
              : "All birth facts will remain alternatives."}
          </span>
          <span>Facts, citations, notes, media, and non-conflicting links are retained.</span>
        </div>
      )}
      <p className="comparison-safety">
        “Keep both” retains both cited values as separate evidence. A merge is reversible from Change history until a
        later tree change.
      </p>
    </section>
  );
}
