import { Check, CircleDot, LoaderCircle } from "lucide-react";
import { useMemo } from "react";
import { useShallow } from "zustand/react/shallow";
import type { Issue } from "../api/types";
import { useAppState, usePage } from "../app/usePage";
import { Button } from "../components/Button";
import { Input, Textarea } from "../components/Input";
import { pendingChoices, pendingChoicesText } from "./mergePlan";
import { MergePlanEditor } from "./MergePlanEditor";
import {
  BIRTHPLACE_RELATIONS,
  birthplaceComplete,
  choosePreferred,
  chooseSurvivor,
  classifyBirthplace,
  evidenceText,
  personChoice,
  personName,
  recordedBirthplaces,
  removedFactLabel,
} from "./proposal";
import { categoryLabel } from "./queue";
import { aiUsable, birthplaceDraftOf, comparisonInputs, heldSuggestion, reviewBusy, selectedIssue } from "./state";

const confirmInWindow = (question: string) => window.confirm(question);

// The selected review item: its evidence, the change on offer and the actions on it.
export function IssueDetail() {
  const issue = useAppState(selectedIssue);
  if (!issue) return null;
  return (
    <>
      <IssueSummary issue={issue} />
      {issue.kind === "duplicate" && <DuplicateComparison issue={issue} />}
      {issue.kind === "birthplace" ? <BirthplaceBlock issue={issue} /> : <AiBlock />}
      <ResolutionEditor issue={issue} />
      <ManualReview />
      <PendingChoices issue={issue} />
      <IssueActions issue={issue} />
    </>
  );
}

function isOpen(issue: Issue): boolean {
  return !issue.dismissed && !issue.reviewed;
}

function IssueSummary({ issue }: { issue: Issue }) {
  const people = useAppState((state) => state.peopleList);
  return (
    <>
      <div className="issue-detail-top">
        <span className="eyebrow">{categoryLabel(issue.category)}</span>
        <div className="issue-tags">
          <span className={`severity-tag ${issue.severity}`}>{issue.severity} severity</span>
          <span className="effort-tag">{issue.fixEffort} fix</span>
        </div>
      </div>
      <h2>{issue.title}</h2>
      <p className="issue-lede">{issue.explanation}</p>
      <div className="evidence-block">
        <h3>Why this was flagged</h3>
        {issue.evidence.map((line, index) => (
          <p key={index} className="evidence-line">
            <CircleDot size={13} /> {evidenceText(line, people)}
          </p>
        ))}
      </div>
    </>
  );
}

function DuplicateComparison({ issue }: { issue: Issue }) {
  const { review } = usePage();
  const { people, relationships, sources, draft } = useAppState(useShallow(comparisonInputs));
  const merge = draft?.operation === "merge_people" ? draft : null;
  return (
    <MergePlanEditor
      people={people}
      relationships={relationships}
      sources={sources}
      personIds={issue.personIds}
      mergePlan={merge?.mergePlan}
      onPlanChange={merge ? (mergePlan) => review.setDraft({ ...merge, mergePlan }) : undefined}
      onPlanValidityChange={(valid) => review.setMergePlanValid(valid)}
      onEdit={(chosen) => review.editChosen(chosen)}
    />
  );
}

function AiBlock() {
  const { suggestion, loading, usable } = useAppState(
    useShallow((state) => ({ suggestion: heldSuggestion(state), loading: state.suggestionLoading, usable: aiUsable(state) })),
  );
  return (
    <div className="ai-block">
      <span>LOCAL AI REVIEW{suggestion?.cached ? " · SAVED" : ""}</span>
      {loading ? (
        <p className="quiet">
          <LoaderCircle size={13} className="spin" /> Preparing an evidence-bound suggestion…
        </p>
      ) : suggestion ? (
        <>
          <p>{suggestion.explanation}</p>
          <small>{suggestion.limitations}</small>
        </>
      ) : (
        <p>
          {usable
            ? "A suggestion will appear here."
            : "Start Ollama and select a model in Settings to receive a local suggestion."}
        </p>
      )}
    </div>
  );
}

function ResolutionEditor({ issue }: { issue: Issue }) {
  const { review } = usePage();
  const { draft, people, relationships } = useAppState(
    useShallow((state) => ({ draft: state.resolutionDraft, people: state.peopleList, relationships: state.relationshipList })),
  );
  if (!draft) return null;
  const isMerge = draft.operation === "merge_people";
  const duplicate = people.find((person) => person.id === draft.duplicateId);
  const field = (key: "dateText" | "place" | "detail") => ({
    value: draft[key] ?? "",
    onChange: (event: { target: { value: string } }) => review.setDraft({ ...draft, [key]: event.target.value }),
  });
  return (
    <div className="resolution-editor">
      <h3>
        {isMerge ? "Merge plan" : "Suggested change"}
        <span>{isMerge ? "Confirmation required" : "Editable before applying"}</span>
      </h3>
      {draft.operation === "remove_fact" && (
        <>
          <div className="diff-remove">
            <span>−</span> Remove: {removedFactLabel(people, draft.factId)}
          </div>
          <p>The original fact stays in change history and can be restored with Undo.</p>
        </>
      )}
      {isMerge && (
        <div className="merge-preview">
          <div className="field">
            <label htmlFor="merge-survivor">Keep this person</label>
            <select
              id="merge-survivor"
              className="form-select"
              value={draft.survivorId ?? ""}
              onChange={(event) => review.setDraft(chooseSurvivor(draft, event.target.value))}
            >
              {issue.personIds.map((id) => (
                <option key={id} value={id}>
                  {personChoice(people, id)}
                </option>
              ))}
            </select>
          </div>
          <p>
            {personName(people, draft.duplicateId)} will be merged into the selected person. Facts, variants, notes, media,
            relationships, and their citations are preserved; exact duplicate facts and links are not copied twice.
          </p>
          <div className="merge-summary">
            <span>{duplicate?.facts.length ?? 0} facts</span>
            <span>
              {relationships.filter((link) => link.fromId === draft.duplicateId || link.toId === draft.duplicateId).length}{" "}
              relationships
            </span>
          </div>
        </div>
      )}
      {draft.operation === "update_fact" && (
        <div className="inline-resolution-fields">
          <div className="field">
            <label htmlFor="fix-date">Date</label>
            <Input id="fix-date" {...field("dateText")} />
          </div>
          <div className="field">
            <label htmlFor="fix-place">Place</label>
            <Input id="fix-place" {...field("place")} />
          </div>
          <div className="field">
            <label htmlFor="fix-detail">Detail</label>
            <Textarea id="fix-detail" {...field("detail")} />
          </div>
        </div>
      )}
    </div>
  );
}

// The model answered, but with no change it can stand behind.
function ManualReview() {
  const shown = useAppState((state) => !state.resolutionDraft && !state.suggestionLoading && heldSuggestion(state) !== null);
  if (!shown) return null;
  return (
    <div className="manual-review">
      <strong>Manual review needed</strong>
      <p>
        The available evidence does not support a safe change. Compare the records and edit the affected person only when
        you can support the correction.
      </p>
    </div>
  );
}

// The merge plan's sections that still need a choice.
function PendingChoices({ issue }: { issue: Issue }) {
  const { draft, people, relationships, sources } = useAppState(useShallow(comparisonInputs));
  const pending = useMemo(
    () =>
      draft?.operation === "merge_people"
        ? pendingChoices(draft.mergePlan, issue.personIds, { people, relationships, sources })
        : [],
    [draft, issue.personIds, people, relationships, sources],
  );
  if (!isOpen(issue) || pending.length === 0) return null;
  return (
    <p className="merge-pending" role="status">
      {pendingChoicesText(pending)}
    </p>
  );
}

function IssueActions({ issue }: { issue: Issue }) {
  const { review } = usePage();
  const { draft, busy, mergePlanValid, birthplaceHeld } = useAppState(
    useShallow((state) => ({
      draft: state.resolutionDraft,
      busy: reviewBusy(state),
      mergePlanValid: state.mergePlanValid,
      birthplaceHeld: birthplaceDraftOf(state) !== null,
    })),
  );
  const open = isOpen(issue);
  const isMerge = draft?.operation === "merge_people";
  return (
    <div className="issue-actions">
      {issue.kind === "birthplace" && open && birthplaceHeld && <BirthplaceSubmit issue={issue} />}
      {draft && open && (
        <Button onClick={() => review.apply(confirmInWindow)} disabled={busy || (isMerge && !mergePlanValid)}>
          {isMerge ? "Preview & merge" : "Apply edited fix"}
        </Button>
      )}
      {open && (
        <Button variant="outline" onClick={() => review.editPerson(0)}>
          Edit person
        </Button>
      )}
      {open && issue.personIds.length > 1 && (
        <Button variant="outline" onClick={() => review.editPerson(1)}>
          Edit related person
        </Button>
      )}
      {open && issue.kind === "connection" && (
        <Button variant="outline" onClick={() => review.correctRelationship()}>
          Change relationship
        </Button>
      )}
      {open && issue.kind === "connection" && (
        <Button variant="outline" onClick={() => review.removeRelationship(confirmInWindow)}>
          Remove relationship
        </Button>
      )}
      {open && (
        <Button variant="outline" onClick={() => review.markReviewed()} disabled={busy}>
          {issue.kind === "duplicate" ? "Mark not duplicates" : "Mark reviewed"}
        </Button>
      )}
      {open && (
        <Button variant="ghost" onClick={() => review.dismiss()} disabled={busy}>
          Dismiss
        </Button>
      )}
    </div>
  );
}

function placeText(fact: { place: string; dateText: string }): string {
  return fact.dateText ? `${fact.place} · ${fact.dateText}` : fact.place;
}

function BirthplaceBlock({ issue }: { issue: Issue }) {
  const { review } = usePage();
  const { people, draft } = useAppState(useShallow((state) => ({ people: state.peopleList, draft: birthplaceDraftOf(state) })));
  const facts = recordedBirthplaces(issue, people);
  const preferred = facts.find((fact) => fact.id === draft?.preferredFactId);
  return (
    <div className="birthplace-review">
      <h3>Review birthplace variation</h3>
      <p className="quiet">
        Choose the place to display first, then describe how every other recorded place relates to it. This does not
        edit or remove any source fact.
      </p>
      {!draft ? (
        <Button variant="outline" size="sm" onClick={() => review.setBirthplaceDraft({ preferredFactId: "", alternatives: [] })}>
          Review recorded places
        </Button>
      ) : (
        <>
          <div className="field">
            <label htmlFor="birthplace-preferred">Preferred display place</label>
            <select
              id="birthplace-preferred"
              className="form-select"
              value={draft.preferredFactId}
              onChange={(event) => review.setBirthplaceDraft(choosePreferred(event.target.value))}
            >
              <option value="">Choose a recorded birthplace</option>
              {facts.map((fact) => (
                <option key={fact.id} value={fact.id}>
                  {placeText(fact)}
                </option>
              ))}
            </select>
          </div>
          {preferred &&
            facts
              .filter((fact) => fact.id !== preferred.id)
              .map((fact) => (
                <div key={fact.id} className="birthplace-alternative">
                  <strong>{placeText(fact)}</strong>
                  <label htmlFor={`relation-${fact.id}`}>Relationship to {preferred.place}</label>
                  <select
                    id={`relation-${fact.id}`}
                    className="form-select"
                    value={draft.alternatives.find((alternative) => alternative.factId === fact.id)?.relation ?? ""}
                    onChange={(event) =>
                      review.setBirthplaceDraft(
                        classifyBirthplace(draft, fact.id, event.target.value as Parameters<typeof classifyBirthplace>[2]),
                      )
                    }
                  >
                    <option value="">Choose a classification</option>
                    {BIRTHPLACE_RELATIONS.map((relation) => (
                      <option key={relation.value} value={relation.value}>
                        {relation.text}
                      </option>
                    ))}
                  </select>
                </div>
              ))}
        </>
      )}
    </div>
  );
}

function BirthplaceSubmit({ issue }: { issue: Issue }) {
  const { review } = usePage();
  const { complete, busy } = useAppState(
    useShallow((state) => {
      const draft = birthplaceDraftOf(state);
      return {
        complete: draft !== null && birthplaceComplete(draft, recordedBirthplaces(issue, state.peopleList)),
        busy: reviewBusy(state),
      };
    }),
  );
  return (
    <Button onClick={() => review.submitBirthplace()} disabled={busy || !complete}>
      <Check size={15} /> Mark reviewed
    </Button>
  );
}
