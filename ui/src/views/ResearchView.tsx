import {
  AlertCircle,
  Archive,
  ArrowRight,
  Clock3,
  ExternalLink,
  LoaderCircle,
  LockKeyhole,
  Search,
  SearchCheck,
  UserPlus,
} from "lucide-react";
import "../styles/research.css";
import { useSyncExternalStore } from "react";
import type { ResearchSource, ResultItem } from "../api/types";
import { Button } from "../components/Button";
import { Input } from "../components/Input";
import { useFrame, useFrameSelector } from "../frame/context";
import { activeTreeSaving } from "../frame/state";
import {
  accessedDate,
  everySourceFailed,
  firstUnderscoreAsSpace,
  MANUAL_SOURCE_IDS,
  SEARCHABLE_SOURCE_IDS,
} from "../research/researchText";
import { researchSessionOf, type ResearchSession } from "../research/session";

const PROMOTABLE_KINDS = new Set(["tree_profile", "knowledge_profile"]);
const UNREACHABLE_TITLE = "The searched sources could not be reached";
const UNREACHABLE_TEXT = "Check your internet connection, then search again.";
const NBSP = "\u00a0";

function useResearch(): [ResearchSession, ReturnType<ResearchSession["getState"]>] {
  const { frame } = useFrame();
  const session = researchSessionOf(frame);
  return [session, useSyncExternalStore(session.subscribe, session.getState)];
}

function SourceChecks({ sources }: { sources: ResearchSource[] }) {
  const [session, state] = useResearch();
  const searchable = sources.filter((source) => SEARCHABLE_SOURCE_IDS.includes(source.id));
  return (
    <div className="source-checks">
      <span className="form-label">SEARCH SOURCES</span>
      {searchable.map((source) => (
        <label key={source.id}>
          <input
            type="checkbox"
            checked={state.sources.includes(source.id)}
            onChange={(event) => session.toggleSource(source.id, event.target.checked)}
          />
          <span>
            <strong>{source.name}</strong>
            <small>
              {source.region} · {source.coverage}
            </small>
          </span>
        </label>
      ))}
      {state.sources.includes("europeana") && (
        <div className="field">
          <label className="form-label" htmlFor="europeana-key">
            Europeana API key (this session only)
          </label>
          <Input
            id="europeana-key"
            type="password"
            autoComplete="off"
            value={state.europeanaKey}
            onChange={(event) => session.set({ europeanaKey: event.target.value })}
          />
        </div>
      )}
    </div>
  );
}

function ManualSearches({ sources }: { sources: ResearchSource[] }) {
  const [session, state] = useResearch();
  const manual = sources.filter((source) => MANUAL_SOURCE_IDS.includes(source.id));
  return (
    <div className="manual-searches">
      <span className="form-label">MANUAL SOURCE SEARCHES</span>
      <p>Open one official source at a time. Brevanty does not read or save results from these sites.</p>
      {manual.map((source) => (
        <div key={source.id} className="manual-search-row">
          <span>
            <strong>{source.name}</strong>
            <small>
              {source.id === "familysearch_wiki"
                ? "Uses your place to find research guidance."
                : "Uses the details shown above in the official search."}
            </small>
          </span>
          <Button
            variant="outline"
            size="sm"
            disabled={source.id === "familysearch_wiki" && state.place.trim() === ""}
            onClick={() => void session.openManualSearch(source.id)}
          >
            Open <ArrowRight size={14} />
          </Button>
        </div>
      ))}
    </div>
  );
}

function ResearchFormPanel() {
  const [session, state] = useResearch();
  const sources = useFrameSelector((frameState) => frameState.researchSources);
  const saving = useFrameSelector(activeTreeSaving);
  const disabled = state.searching || saving || state.name.trim() === "" || state.sources.length === 0;
  const field = (id: string, label: string, input: React.ReactNode) => (
    <div className="field">
      <label className="form-label" htmlFor={id}>
        {label}
      </label>
      {input}
    </div>
  );
  return (
    <form
      className="research-form"
      onSubmit={(event) => {
        event.preventDefault();
        if (!disabled) void session.search();
      }}
    >
      <h2>Who are you looking for?</h2>
      {field(
        "research-name",
        "Ancestor's name",
        <Input
          id="research-name"
          placeholder="e.g. Oda Brennik"
          value={state.name}
          onChange={(event) => session.set({ name: event.target.value })}
        />,
      )}
      <div className="field-row">
        {field(
          "research-year",
          "Approx. birth year",
          <Input
            id="research-year"
            type="number"
            placeholder="1880"
            value={state.birthYear}
            onChange={(event) => session.set({ birthYear: event.target.value })}
          />,
        )}
        {field(
          "research-place",
          "Place",
          <Input
            id="research-place"
            placeholder="Town, region, country"
            value={state.place}
            onChange={(event) => session.set({ place: event.target.value })}
          />,
        )}
      </div>
      {field(
        "research-relatives",
        "Known relatives",
        <Input
          id="research-relatives"
          placeholder="Names of parents, spouse, or children"
          value={state.relatives}
          onChange={(event) => session.set({ relatives: event.target.value })}
        />,
      )}
      <label className="subtle-check living-toggle">
        <input
          type="checkbox"
          checked={state.livingLeads}
          onChange={(event) => session.set({ livingLeads: event.target.checked })}
        />{" "}
        Include tentative public-profile leads for living people
      </label>
      <SourceChecks sources={sources} />
      <Button type="submit" className="research-submit w-full" disabled={disabled}>
        {state.searching ? <LoaderCircle size={16} className="spin" /> : <Search size={16} />} Search public sources
      </Button>
      <p className="privacy-note">
        <LockKeyhole size={14} /> Search sends only these query details to the selected sources.
      </p>
      <ManualSearches sources={sources} />
    </form>
  );
}

function ResultCard({ item, sources }: { item: ResultItem; sources: ResearchSource[] }) {
  const [session] = useResearch();
  const sourceName = sources.find((source) => source.id === item.sourceId)?.name ?? item.sourceId;
  const hasEvidence =
    item.matchingEvidence.length + item.conflictingEvidence.length + item.unknownEvidence.length > 0;
  return (
    <article className="result-item">
      <div className="result-top">
        <span className="source-pill">{sourceName}</span>
        <span className="result-kind">{firstUnderscoreAsSpace(item.recordType)}</span>
      </div>
      <h3>{item.title}</h3>
      <p>{item.description}</p>
      {item.livingLead && (
        <p className="living-warning">
          Possible living person · identity and relationship unconfirmed. No contact details are collected.
        </p>
      )}
      {hasEvidence && (
        <div className="comparison">
          <strong>Comparison</strong>
          {item.matchingEvidence.map((note, index) => (
            <span key={`m${index}`} className="match">
              ✓ {note}
            </span>
          ))}
          {item.conflictingEvidence.map((note, index) => (
            <span key={`c${index}`} className="conflict">
              ! {note}
            </span>
          ))}
          {item.unknownEvidence.map((note, index) => (
            <span key={`u${index}`}>? {note}</span>
          ))}
        </div>
      )}
      {(item.date || item.place) && (
        <div className="result-meta">
          {item.date && (
            <span>
              <Clock3 size={13} /> {item.date}
            </span>
          )}
          {item.place && (
            <span>
              <Archive size={13} /> {item.place}
            </span>
          )}
        </div>
      )}
      <div className="result-bottom">
        <button type="button" className="source-link" onClick={() => session.openOriginal(item.url)}>
          Open original <ExternalLink size={13} />
        </button>
        {PROMOTABLE_KINDS.has(item.recordType) && (
          <Button
            variant="outline"
            size="sm"
            onClick={() => void session.promote(item, (question) => window.confirm(question))}
          >
            <UserPlus size={14} /> Add as unverified
          </Button>
        )}
      </div>
      <small className="citation">
        {item.sourceCitation} · Accessed {accessedDate(item.accessedAt)} · {firstUnderscoreAsSpace(item.evidenceClass)}
      </small>
    </article>
  );
}

function ResearchResults() {
  const [, state] = useResearch();
  const sources = useFrameSelector((frameState) => frameState.researchSources);
  const result = state.result;
  if (!result) {
    return (
      <section className="research-results">
        <div className="research-empty">
          <SearchCheck size={38} />
          <span className="eyebrow">A RESEARCH WORKSPACE</span>
          <h2>Start with a question.</h2>
          <p>
            Search public profiles and archival collections. Compare each lead with what you already know before
            adding it to your tree.
          </p>
          <div className="research-steps">
            <span>01{NBSP} Search</span>
            <ArrowRight size={13} />
            <span>02{NBSP} Compare</span>
            <ArrowRight size={13} />
            <span>03{NBSP} Decide</span>
          </div>
        </div>
      </section>
    );
  }
  return (
    <section className="research-results">
      <div className="results-head">
        <div>
          <span className="eyebrow">RESEARCH LEADS</span>
          <h2>{result.results.length} results</h2>
        </div>
        <span>{result.searchedSources.length} sources searched</span>
      </div>
      {result.providerErrors.map((text, index) => (
        <p key={index} className="source-error">
          <AlertCircle size={15} /> <span>{text}</span>
        </p>
      ))}
      {result.results.length === 0 ? (
        everySourceFailed(result.providerErrors.length, result.searchedSources.length) ? (
          // Another spelling cannot help when no source answered.
          <div className="empty-block compact">
            <strong>{UNREACHABLE_TITLE}</strong>
            <p>{UNREACHABLE_TEXT}</p>
          </div>
        ) : (
          <div className="empty-block compact">
            <strong>No matching leads found</strong>
            <p>Try a name variant, broader date, or another source. Coverage varies by region.</p>
          </div>
        )
      ) : (
        <div className="result-list">
          {result.results.map((item, index) => (
            <ResultCard key={`${item.sourceId}:${item.id}:${index}`} item={item} sources={sources} />
          ))}
        </div>
      )}
    </section>
  );
}

export function ResearchView() {
  return (
    <>
      <div className="page-head">
        <div>
          <span className="eyebrow">FOLLOW THE RECORD</span>
          <h1>Research</h1>
          <p>Compare public leads. A matching name is a starting point, not proof.</p>
        </div>
      </div>
      <div className="research-layout">
        <ResearchFormPanel />
        <ResearchResults />
      </div>
    </>
  );
}
