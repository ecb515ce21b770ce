import { Check, LoaderCircle } from "lucide-react";
import { useAppState, usePage } from "../app/usePage";
import { useCategoryCounts, useDetailInView, useReviewQueue, useSelectedItemPrepared } from "../review/hooks";
import { IssueDetail } from "../review/IssueDetail";
import { issueRowLine, QUEUE_LIMIT_NOTE, readReviewSort, REVIEW_SORTS } from "../review/queue";

export function ReviewView() {
  const { review } = usePage();
  const selectedKey = useAppState((state) => state.selectedIssueKey);
  const issuesLoading = useAppState((state) => state.issuesLoading);
  const filter = useAppState((state) => state.reviewFilter);
  const queue = useReviewQueue();
  const [detailRef, showDetail] = useDetailInView();
  useSelectedItemPrepared();
  // A click starts the item afresh; on the selected row it also brings the detail into view.
  const openRow = (key: string) => {
    review.openItem(key);
    if (key === selectedKey) showDetail();
  };

  return (
    <div className="review-view">
      <ReviewHead />
      <ReviewControls />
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
                onClick={() => openRow(row.key)}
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
            <IssueDetail />
          </section>
        </div>
      )}
    </div>
  );
}

function ReviewHead() {
  const { review } = usePage();
  const issuesLoading = useAppState((state) => state.issuesLoading);
  const showSettled = useAppState((state) => state.showSettled);
  return (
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
        <input type="checkbox" checked={showSettled} onChange={(event) => review.setShowSettled(event.target.checked)} /> Show
        reviewed and dismissed
      </label>
    </div>
  );
}

function ReviewControls() {
  const { review } = usePage();
  const counts = useCategoryCounts();
  const filter = useAppState((state) => state.reviewFilter);
  const sort = useAppState((state) => state.reviewSort);
  return (
    <div className="review-controls" role="region" aria-label="Review controls">
      <div className="review-counts">
        {counts.map((entry) => (
          <button
            key={entry.key}
            type="button"
            className={filter === entry.key ? "selected" : undefined}
            onClick={() => review.setFilter(filter === entry.key ? "all" : entry.key)}
          >
            {entry.label}
            <span>{entry.count}</span>
          </button>
        ))}
      </div>
      <label>
        Sort{" "}
        <select value={sort} onChange={(event) => review.setSort(readReviewSort(event.target.value))}>
          {REVIEW_SORTS.map((option) => (
            <option key={option.value} value={option.value}>
              {option.text}
            </option>
          ))}
        </select>
      </label>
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
