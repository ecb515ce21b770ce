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
import { useAppState, usePage } from "../app/usePage";
import "../styles/research.css";
import type { ResearchSource, ResultItem } from "../api/types";
import { Button } from "../components/Button";
import { Input } from "../components/Input";
import { activeTreeSaving } from "../frame/state";
import {
  accessedDate,
  everySourceFailed,
  firstUnderscoreAsSpace,
  MANUAL_SOURCE_IDS,
  SEARCHABLE_SOURCE_IDS,
  type ResearchForm,
} from "../research/researchText";
import type { ResearchActions } from "../research/actions";

const PROMOTABLE_KINDS = new Set(["tree_profile", "knowledge_profile"]);
const UNREACHABLE_TITLE = "The searched sources could not be reached";
const UNREACHABLE_TEXT = "Check your internet connection, then search again.";
const NBSP = "\u00a0";

function useResearch(): [ResearchActions, ResearchForm] {
  const { research } = usePage();
  return [research, useAppState((state) => state.researchForm)];
}

function SourceChecks({ sources }: { sources: ResearchSource[] }) {
  const [research, form] = useResearch();
  const searchable = sources.filter((source) => SEARCHABLE_SOURCE_IDS.includes(source.id));
  return (
    <div className="source-checks">
      <span className="form-label">SEARCH SOURCES</span>
      {searchable.map((source) => (
        <label key={source.id}>
          <input
            type="checkbox"
            checked={form.sources.includes(source.id)}
            onChange={(event) => research.toggleSource(source.id, event.target.checked)}
          />
          <span>
            <strong>{source.name}</strong>
            <small>
              {source.region} · {source.coverage}
            </small>
          </span>
        </label>
      ))}
      {form.sources.includes("europeana") && (
        <div className="field">
          <label className="form-label" htmlFor="europeana-key">
            Europeana API key (this session only)
          </label>
          <Input
            id="europeana-key"
            type="password"
            autoComplete="off"
            value={form.europeanaKey}
            onChange={(event) => research.updateForm({ europeanaKey: event.target.value })}
          />
        </div>
      )}
    </div>
  );
}

function ManualSearches({ sources }: { sources: ResearchSource[] }) {
  const [research, form] = useResearch();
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
            disabled={source.id === "familysearch_wiki" && form.place.trim() === ""}
            onClick={() => void research.openManualSearch(source.id)}
          >
            Open <ArrowRight size={14} />
          </Button>
        </div>
      ))}
    </div>
  );
}

function ResearchFormPanel() {
  const [research, form] = useResearch();
  const searching = useAppState((page) => page.researchSearching);
  const sources = useAppState((page) => page.researchSources);
  const saving = useAppState(activeTreeSaving);
  const disabled = searching || saving || form.name.trim() === "" || form.sources.length === 0;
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
        if (!disabled) void research.search();
      }}
    >
      <h2>Who are you looking for?</h2>
      {field(
        "research-name",
        "Ancestor's name",
        <Input
          id="research-name"
          placeholder="e.g. Oda Brennik"
          value={form.name}
          onChange={(event) => research.updateForm({ name: event.target.value })}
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
            value={form.birthYear}
            onChange={(event) => research.updateForm({ birthYear: event.target.value })}
          />,
        )}
        {field(
          "research-place",
          "Place",
          <Input
            id="research-place"
            placeholder="Town, region, country"
            value={form.place}
            onChange={(event) => research.updateForm({ place: event.target.value })}
          />,
        )}
      </div>
      {field(
        "research-relatives",
        "Known relatives",
        <Input
          id="research-relatives"
          placeholder="Names of parents, spouse, or children"
          value={form.relatives}
          onChange={(event) => research.updateForm({ relatives: event.target.value })}
        />,
      )}
      <label className="subtle-check living-toggle">
        <input
          type="checkbox"
          checked={form.livingLeads}
          onChange={(event) => research.updateForm({ livingLeads: event.target.checked })}
        />{" "}
        Include tentative public-profile leads for living people
      </label>
      <SourceChecks sources={sources} />
      <Button type="submit" className="research-submit w-full" disabled={disabled}>
        {searching ? <LoaderCircle size={16} className="spin" /> : <Search size={16} />} Search public sources
      </Button>
      <p className="privacy-note">
        <LockKeyhole size={14} /> Search sends only these query details to the selected sources.
      </p>
      <ManualSearches sources={sources} />
    </form>
  );
}

function ResultCard({ item, sources }: { item: ResultItem; sources: ResearchSource[] }) {
  const { frame, research } = usePage();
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
        <button type="button" className="source-link" onClick={() => frame.openLink(item.url)}>
          Open original <ExternalLink size={13} />
        </button>
        {PROMOTABLE_KINDS.has(item.recordType) && (
          <Button
            variant="outline"
            size="sm"
            onClick={() => void research.promote(item, (question) => window.confirm(question))}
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
  const sources = useAppState((page) => page.researchSources);
  const result = useAppState((page) => page.researchResult);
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
