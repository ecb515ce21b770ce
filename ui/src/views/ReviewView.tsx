import { Check, CircleDot, LoaderCircle } from "lucide-react";
import { useEffect, useMemo, useRef, useState } from "react";
import type { BirthplaceResolutionInput, Issue, IssueSuggestion, Person, ResolutionInput } from "../api/types";
import { Button } from "../components/Button";
import { Input, Textarea } from "../components/Input";
import { shallowEqual, useFrame, useFrameSelector } from "../frame/context";
import type { AnalyticsPair } from "../frame/frame";
import { activeTreeSaving } from "../frame/state";
import { peopleFlows } from "../people/flows";
import { pendingChoices, pendingChoicesText } from "../review/mergePlan";
import { MergePlanEditor } from "../review/MergePlanEditor";
import {
  BIRTHPLACE_INCOMPLETE,
  BIRTHPLACE_RELATIONS,
  birthplaceComplete,
  choosePreferred,
  chooseSurvivor,
  classifyBirthplace,
  defaultProposal,
  draftFromSuggestion,
  evidenceText,
  issueRelationship,
  personChoice,
  personName,
  recordedBirthplaces,
  removedFactLabel,
  SUGGESTION_FALLBACK,
} from "../review/proposal";
import {
  buildQueue,
  categoryCounts,
  categoryLabel,
  issueRowLine,
  QUEUE_LIMIT_NOTE,
  queueSuccessor,
  readReviewSort,
  REVIEW_SORT_KEY,
  REVIEW_SORTS,
  type ReviewSort,
} from "../review/queue";
import { pageStorage, useStickyState } from "../review/sticky";

const APPLIED_FIX: AnalyticsPair = {
  success: { name: "issue_reviewed", status: "success", reviewAction: "applied_fix" },
  failure: { name: "issue_reviewed", status: "failure", reviewAction: "applied_fix" },
};

type HeldSuggestion = IssueSuggestion & { key: string };

function useReviewSort(): [ReviewSort, (sort: ReviewSort) => void] {
  const [sort, setSort] = useStickyState<ReviewSort>("review.sort", () =>
    readReviewSort(pageStorage()?.getItem(REVIEW_SORT_KEY) ?? null),
  );
  useEffect(() => pageStorage()?.setItem(REVIEW_SORT_KEY, sort), [sort]);
  return [sort, setSort];
}

export function ReviewView() {
  const { frame } = useFrame();
  const state = useFrameSelector(
    (s) => ({
      treeId: s.activeTreeId,
      issues: s.issueList,
      issuesLoading: s.issuesLoading,
      selectedKey: s.selectedIssueKey,
      people: s.peopleList,
      relationships: s.relationshipList,
      sources: s.sourceList,
      ollama: s.ollamaStatus,
      model: s.selectedModel,
      saving: activeTreeSaving(s),
    }),
    shallowEqual,
  );
  const { treeId, issues, issuesLoading, selectedKey, people } = state;
  const [sort, setSort] = useReviewSort();
  const [filter, setFilter] = useStickyState("review.filter", () => "all");
  const [showSettled, setShowSettled] = useStickyState("review.settled", () => false);

  const queue = useMemo(
    () => buildQueue(issues, { sort, filter, showReviewedAndDismissed: showSettled }),
    [issues, sort, filter, showSettled],
  );
  const counts = useMemo(() => categoryCounts(issues), [issues]);
  const issue = issues.find((candidate) => candidate.key === selectedKey);
  const successor = selectedKey === null ? null : queueSuccessor(queue.rows, selectedKey);

  // What belongs to the selected issue; a click on a row drops it all.
  const [clicks, setClicks] = useState(0);
  const [draft, setDraft] = useState<ResolutionInput | null>(null);
  const [suggestion, setSuggestion] = useState<HeldSuggestion | null>(null);
  const [suggestionLoading, setSuggestionLoading] = useState(false);
  const [mergePlanValid, setMergePlanValid] = useState(false);
  // Kept by issue key across the view's redraw while a reload selects the same issue again.
  const [heldBirthplace, setHeldBirthplace] = useStickyState<{ key: string; draft: BirthplaceResolutionInput } | null>(
    "review.birthplace",
    () => null,
  );
  const birthplaceDraft = heldBirthplace && heldBirthplace.key === selectedKey ? heldBirthplace.draft : null;
  const setBirthplaceDraft = (next: BirthplaceResolutionInput | null) =>
    setHeldBirthplace(next && selectedKey !== null ? { key: selectedKey, draft: next } : null);
  const detailRef = useRef<HTMLElement>(null);

  const usable = !!state.ollama?.available && state.model !== "";

  useEffect(() => {
    if (selectedKey === null) return;
    // A reload selects afresh; only another issue drops the birthplace draft.
    if (heldBirthplace && heldBirthplace.key !== selectedKey) setHeldBirthplace(null);
    setMergePlanValid(false);
    detailRef.current?.scrollIntoView({ behavior: "smooth", block: "start" });
  }, [selectedKey, clicks]);

  useEffect(() => {
    setSuggestion(null);
    setSuggestionLoading(false);
    if (!issue || issue.kind === "birthplace" || treeId === null) {
      setDraft(null);
      return;
    }
    if (!usable) {
      setDraft(defaultProposal(issue, frame.getState().peopleList));
      return;
    }
    if (issue.dismissed || issue.reviewed) {
      setDraft(null);
      return;
    }
    let stale = false;
    setSuggestionLoading(true);
    setDraft(defaultProposal(issue, frame.getState().peopleList));
    const key = issue.key;
    frame.api.getOrCreateIssueSuggestion(treeId, key, state.model).then(
      (answer) => {
        if (stale) return;
        setSuggestion({ ...answer, key });
        setDraft((current) => draftFromSuggestion(answer, current));
        setSuggestionLoading(false);
      },
      () => {
        if (stale) return;
        setSuggestion({ ...SUGGESTION_FALLBACK, key });
        setSuggestionLoading(false);
      },
    );
    return () => {
      stale = true;
    };
  }, [treeId, issue?.key, issue?.fingerprint, issue?.kind, issue?.dismissed, usable, state.model, clicks]);

  const selectRow = (key: string) => {
    setHeldBirthplace(null);
    frame.selectIssue(key);
    setClicks((count) => count + 1);
  };

  return (
    <div className="review-view">
      <div className="page-head review-head">
        <div>
          <span className="eyebrow">EVIDENCE BEFORE ASSUMPTION</span>
          <h1>Review</h1>
          <p>Sort what needs attention, inspect the evidence, then make one deliberate change.</p>
          {issuesLoading && (
            <p className="review-updating quiet">
              <LoaderCircle size={13} className="spin" /> Checking review items…
            </p>
          )}
        </div>
        <label className="subtle-check">
          <input type="checkbox" checked={showSettled} onChange={(event) => setShowSettled(event.target.checked)} /> Show
          reviewed and dismissed
        </label>
      </div>
      <div className="review-controls" role="region" aria-label="Review controls">
        <div className="review-counts">
          {counts.map((entry) => (
            <button
              key={entry.key}
              type="button"
              className={filter === entry.key ? "selected" : undefined}
              onClick={() => setFilter(filter === entry.key ? "all" : entry.key)}
            >
              {entry.label}
              <span>{entry.count}</span>
            </button>
          ))}
        </div>
        <label>
          Sort{" "}
          <select value={sort} onChange={(event) => setSort(readReviewSort(event.target.value))}>
            {REVIEW_SORTS.map((option) => (
              <option key={option.value} value={option.value}>
                {option.text}
              </option>
            ))}
          </select>
        </label>
      </div>
      {queue.rows.length === 0 ? (
        <EmptyQueue loading={issuesLoading} filter={filter} />
      ) : (
        <div className="review-layout">
          <div className="issue-list" role="list" aria-label="Review items">
            {queue.rows.map((row) => (
              <button
                key={row.key}
                type="button"
                role="listitem"
                className={row.key === selectedKey ? "issue-row selected" : "issue-row"}
                onClick={() => selectRow(row.key)}
              >
                <span className={`severity-dot ${row.severity}`} aria-hidden="true" />
                <span>
                  <strong>{row.title}</strong>
                  <small>{issueRowLine(row)}</small>
                </span>
              </button>
            ))}
            {queue.more && <p className="quiet queue-note">{QUEUE_LIMIT_NOTE}</p>}
          </div>
          <section className="issue-detail" ref={detailRef} aria-label="Review item">
            {issue && (
              <IssueDetail
                issue={issue}
                draft={draft}
                setDraft={setDraft}
                suggestion={suggestion?.key === issue.key ? suggestion : null}
                suggestionLoading={suggestionLoading}
                usable={usable}
                mergePlanValid={mergePlanValid}
                setMergePlanValid={setMergePlanValid}
                birthplaceDraft={birthplaceDraft}
                setBirthplaceDraft={setBirthplaceDraft}
                busy={state.saving || issuesLoading}
                successor={successor}
                onApplied={() => {
                  setSuggestion(null);
                  setDraft(null);
                }}
                people={people}
              />
            )}
          </section>
        </div>
      )}
    </div>
  );
}

function EmptyQueue({ loading, filter }: { loading: boolean; filter: string }) {
  if (loading) {
    return (
      <div className="empty-block">
        <LoaderCircle className="spin" size={22} />
        <p>Checking review items…</p>
      </div>
    );
  }
  return filter === "all" ? (
    <div className="empty-block">
      <Check size={26} />
      <h2>Nothing needs review right now</h2>
      <p>Add people and relationships or import a tree to start checking for possible issues.</p>
    </div>
  ) : (
    <div className="empty-block">
      <h2>No items in this category</h2>
      <p>Choose another category to continue reviewing your tree.</p>
    </div>
  );
}

type DetailProps = {
  issue: Issue;
  draft: ResolutionInput | null;
  setDraft: (draft: ResolutionInput | null) => void;
  suggestion: HeldSuggestion | null;
  suggestionLoading: boolean;
  usable: boolean;
  mergePlanValid: boolean;
  setMergePlanValid: (valid: boolean) => void;
  birthplaceDraft: BirthplaceResolutionInput | null;
  setBirthplaceDraft: (draft: BirthplaceResolutionInput | null) => void;
  busy: boolean;
  // The queue's row after this issue, where the view moves on once a change settles it.
  successor: string | null;
  onApplied: () => void;
  people: Person[];
};

function IssueDetail(props: DetailProps) {
  const { frame } = useFrame();
  const { relationships, sources, treeId, issuesLoading } = useFrameSelector(
    (s) => ({ relationships: s.relationshipList, sources: s.sourceList, treeId: s.activeTreeId, issuesLoading: s.issuesLoading }),
    shallowEqual,
  );
  const { issue, draft, setDraft, people, busy } = props;
  const flows = peopleFlows(frame);
  const open = !issue.dismissed && !issue.reviewed;
  const isMerge = draft?.operation === "merge_people";
  const link = issueRelationship(issue, relationships);
  const pending = useMemo(
    () => (isMerge && draft ? pendingChoices(draft.mergePlan, issue.personIds, { people, relationships, sources }) : []),
    [isMerge, draft, issue.personIds, people, relationships, sources],
  );
  // Every action may change or settle the issue; the frame then knows where the queue goes on.
  const leaving = () => frame.rememberIssueSuccessor(issue.key, props.successor);
  const edit = (index: number) => {
    const person = people.find((candidate) => candidate.id === issue.personIds[index]);
    if (!person) return;
    leaving();
    void flows.openPersonEditor(person);
  };

  const apply = () => {
    if (treeId === null || !draft || issuesLoading) return;
    if (draft.operation === "merge_people") {
      const duplicate = personName(people, draft.duplicateId);
      const survivor = personName(people, draft.survivorId);
      const question = `Merge ${duplicate} into ${survivor}?\n\nFacts, relationships, notes, media references, and citations will be preserved. You can undo the merge if no later change is made.`;
      if (!window.confirm(question)) return;
    }
    const resolution = structuredClone(draft);
    leaving();
    void frame.runActivity(
      () => frame.api.applyIssueResolution(treeId, issue.key, issue.revision, resolution),
      "Review change applied",
      { undoChangeId: (changeId) => changeId, analytics: APPLIED_FIX, onCommit: props.onApplied },
    );
  };

  const markReviewed = () => {
    if (treeId === null) return;
    const label = issue.kind === "duplicate" ? "Records marked not duplicates" : "Review item marked reviewed";
    leaving();
    void frame.runActivity(() => frame.api.markIssueReviewed(treeId, issue.key, issue.fingerprint), label);
  };

  const dismiss = () => {
    if (treeId === null) return;
    leaving();
    void frame.runActivity(() => frame.api.dismissIssue(treeId, issue.key, issue.fingerprint), "Issue dismissed");
  };

  const removeLink = () => {
    if (treeId === null || !link) return;
    if (!window.confirm("Remove this relationship? This can be undone only by restoring it manually.")) return;
    leaving();
    void frame.runActivity(() => frame.api.removeRelationship(treeId, link.id), "Relationship removed");
  };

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
      {issue.kind === "duplicate" && (
        <MergePlanEditor
          people={people}
          relationships={relationships}
          sources={sources}
          personIds={issue.personIds}
          mergePlan={isMerge ? draft?.mergePlan : undefined}
          onPlanChange={isMerge && draft ? (mergePlan) => setDraft({ ...draft, mergePlan }) : undefined}
          onPlanValidityChange={props.setMergePlanValid}
          onEdit={(chosen) => {
            leaving();
            void flows.openPersonEditor(chosen);
          }}
        />
      )}
      {issue.kind === "birthplace" ? (
        <BirthplaceBlock issue={issue} people={people} draft={props.birthplaceDraft} setDraft={props.setBirthplaceDraft} />
      ) : (
        <AiBlock suggestion={props.suggestion} loading={props.suggestionLoading} usable={props.usable} />
      )}
      {draft && <ResolutionEditor draft={draft} setDraft={setDraft} people={people} relationships={relationships} issue={issue} />}
      {!draft && !props.suggestionLoading && props.suggestion && (
        <div className="manual-review">
          <strong>Manual review needed</strong>
          <p>
            The available evidence does not support a safe change. Compare the records and edit the affected person only
            when you can support the correction.
          </p>
        </div>
      )}
      {open && pending.length > 0 && (
        <p className="merge-pending" role="status">
          {pendingChoicesText(pending)}
        </p>
      )}
      <div className="issue-actions">
        {issue.kind === "birthplace" && open && props.birthplaceDraft && (
          <BirthplaceSubmit
            issue={issue}
            people={people}
            draft={props.birthplaceDraft}
            busy={busy}
            beforeChange={leaving}
            onDone={() => props.setBirthplaceDraft(null)}
          />
        )}
        {draft && open && (
          <Button onClick={apply} disabled={busy || (isMerge && !props.mergePlanValid)}>
            {isMerge ? "Preview & merge" : "Apply edited fix"}
          </Button>
        )}
        {open && (
          <Button variant="outline" onClick={() => edit(0)}>
            Edit person
          </Button>
        )}
        {open && issue.personIds.length > 1 && (
          <Button variant="outline" onClick={() => edit(1)}>
            Edit related person
          </Button>
        )}
        {open && issue.kind === "connection" && (
          <Button
            variant="outline"
            onClick={() => {
              if (!link) return;
              leaving();
              flows.correctRelationship(link);
            }}
          >
            Change relationship
          </Button>
        )}
        {open && issue.kind === "connection" && (
          <Button variant="outline" onClick={removeLink}>
            Remove relationship
          </Button>
        )}
        {open && (
          <Button variant="outline" onClick={markReviewed} disabled={busy}>
            {issue.kind === "duplicate" ? "Mark not duplicates" : "Mark reviewed"}
          </Button>
        )}
        {open && (
          <Button variant="ghost" onClick={dismiss} disabled={busy}>
            Dismiss
          </Button>
        )}
      </div>
    </>
  );
}

function AiBlock({ suggestion, loading, usable }: { suggestion: HeldSuggestion | null; loading: boolean; usable: boolean }) {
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

type EditorProps = {
  draft: ResolutionInput;
  setDraft: (draft: ResolutionInput) => void;
  people: Person[];
  relationships: { fromId: string; toId: string }[];
  issue: Issue;
};

function ResolutionEditor({ draft, setDraft, people, relationships, issue }: EditorProps) {
  const isMerge = draft.operation === "merge_people";
  const duplicate = people.find((person) => person.id === draft.duplicateId);
  const field = (key: "dateText" | "place" | "detail") => ({
    value: draft[key] ?? "",
    onChange: (event: { target: { value: string } }) => setDraft({ ...draft, [key]: event.target.value }),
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
              onChange={(event) => setDraft(chooseSurvivor(draft, event.target.value))}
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

type BirthplaceProps = {
  issue: Issue;
  people: Person[];
  draft: BirthplaceResolutionInput | null;
  setDraft: (draft: BirthplaceResolutionInput | null) => void;
};

function placeText(fact: { place: string; dateText: string }): string {
  return fact.dateText ? `${fact.place} · ${fact.dateText}` : fact.place;
}

function BirthplaceBlock({ issue, people, draft, setDraft }: BirthplaceProps) {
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
        <Button variant="outline" size="sm" onClick={() => setDraft({ preferredFactId: "", alternatives: [] })}>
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
              onChange={(event) => setDraft(choosePreferred(event.target.value))}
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
                      setDraft(classifyBirthplace(draft, fact.id, event.target.value as Parameters<typeof classifyBirthplace>[2]))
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

type BirthplaceSubmitProps = {
  issue: Issue;
  people: Person[];
  draft: BirthplaceResolutionInput;
  busy: boolean;
  beforeChange: () => void;
  onDone: () => void;
};

function BirthplaceSubmit(props: BirthplaceSubmitProps) {
  const { issue, people, draft, busy } = props;
  const { frame } = useFrame();
  const facts = recordedBirthplaces(issue, people);
  const complete = birthplaceComplete(draft, facts);
  const submit = () => {
    const treeId = frame.getState().activeTreeId;
    if (treeId === null) return;
    if (!birthplaceComplete(draft, facts)) {
      frame.showError(BIRTHPLACE_INCOMPLETE);
      return;
    }
    const resolution = structuredClone(draft);
    props.beforeChange();
    void frame.runActivity(
      () => frame.api.resolveBirthplaceConflict(treeId, issue.key, issue.revision, resolution),
      "Birthplace variation reviewed",
      { undoChangeId: (changeId) => changeId, analytics: APPLIED_FIX, onCommit: props.onDone },
    );
  };
  return (
    <Button onClick={submit} disabled={busy || !complete}>
      <Check size={15} /> Mark reviewed
    </Button>
  );
}

