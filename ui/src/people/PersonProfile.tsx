import { FileText, Heart, Plus, X } from "lucide-react";
import { useEffect, useState, type ReactNode } from "react";
import type { Api } from "../api/client";
import type { Attachment, Person, Relationship, Source } from "../api/types";
import { AncestorBirthCountries, DescendantBirthCountries } from "../charts/BirthCountryChart";
import { Button } from "../components/Button";
import { decodeEntities, factLabel } from "../lib/text";
import { citationText, relationLineText, sourceSummary, statusText } from "./personText";

type ProfileProps = {
  api: Pick<Api, "getPerson" | "listAttachments" | "getPlaceMap">;
  treeId: string;
  treeDataVersion: number;
  person: Person;
  relationships: Relationship[];
  sources: Source[];
  personName: (id: string) => string;
  onEdit: () => void;
  onAddRelation: () => void;
  onAddSource: () => void;
  onAttach: () => void;
  onRemoveRelation: (relationshipId: string) => void;
};

type Loaded = { record: Person | null; attachments: Attachment[]; loading: boolean };
type Fetched = { key: string; record: Person | null; attachments: Attachment[] };

// The full record and the files of one person, fetched again after every reload of the tree.
// The loading mark is derived in the render itself, so a reload never lets the sections below
// (the charts) ask the back end once more for the record that is about to be replaced.
function usePersonRecord(api: ProfileProps["api"], treeId: string, personId: string, treeDataVersion: number): Loaded {
  const key = `${treeId}\n${personId}\n${treeDataVersion}`;
  const [fetched, setFetched] = useState<Fetched | null>(null);
  useEffect(() => {
    let current = true;
    Promise.all([api.getPerson(treeId, personId), api.listAttachments(treeId, personId)]).then(
      ([record, attachments]) => {
        if (current) setFetched({ key, record, attachments });
      },
      () => {
        if (current) setFetched({ key, record: null, attachments: [] });
      },
    );
    return () => {
      current = false;
    };
  }, [api, treeId, personId, treeDataVersion, key]);
  if (fetched?.key !== key) return { record: null, attachments: [], loading: true };
  return { record: fetched.record, attachments: fetched.attachments, loading: false };
}

function Section(props: { title: string; action?: { label: string; onClick: () => void }; children: ReactNode }) {
  return (
    <section className="profile-section">
      <div className="profile-section-head">
        <h3>{props.title}</h3>
        {props.action && (
          <button type="button" onClick={props.action.onClick}>
            <Plus size={14} aria-hidden="true" /> {props.action.label}
          </button>
        )}
      </div>
      {props.children}
    </section>
  );
}

export function PersonProfile(props: ProfileProps) {
  const { api, treeId, treeDataVersion, relationships, sources } = props;
  const { record, attachments, loading } = usePersonRecord(api, treeId, props.person.id, treeDataVersion);
  const person = record ?? props.person;
  const touching = relationships.filter((entry) => entry.fromId === person.id || entry.toId === person.id);
  return (
    <article className="profile" aria-label={`Profile of ${person.name}`}>
      <header className="profile-head">
        <div>
          <span className="eyebrow">PERSON PROFILE</span>
          <h2>{person.name}</h2>
          <span className="person-status">{statusText(person.livingStatus)}</span>
          {person.sex !== "" && <span className="person-status">GEDCOM sex: {person.sex}</span>}
        </div>
        <Button variant="outline" size="sm" onClick={props.onEdit}>
          Edit person
        </Button>
      </header>
      {loading ? (
        <p className="quiet">Loading full record…</p>
      ) : (
        <>
          {person.variants.length > 0 && <p className="profile-variants">Also known as {person.variants.join(", ")}</p>}
          <Section title="Life & events" action={{ label: "Add fact", onClick: props.onEdit }}>
            {person.facts.length === 0 ? (
              <p className="quiet">No facts recorded. Add a date or event when you have evidence.</p>
            ) : (
              <ol className="timeline">
                {person.facts.map((fact) => (
                  <li key={fact.id} className="timeline-item">
                    <span className="timeline-mark" aria-hidden="true" />
                    <div>
                      <strong>{factLabel(fact.kind, fact.dateText, fact.place)}</strong>
                      {fact.detail !== "" && <p>{fact.detail}</p>}
                      <small>{citationText(fact, sources)}</small>
                    </div>
                  </li>
                ))}
              </ol>
            )}
          </Section>
          <Section title="Relationships" action={{ label: "Connect person", onClick: props.onAddRelation }}>
            {touching.length === 0 ? (
              <p className="quiet">No relationships recorded.</p>
            ) : (
              touching.map((relationship) => (
                <div key={relationship.id} className="relation-line">
                  <Heart size={15} aria-hidden="true" />
                  <span>{relationLineText(person.id, relationship, props.personName)}</span>
                  <button type="button" aria-label="Remove relationship" onClick={() => props.onRemoveRelation(relationship.id)}>
                    <X size={15} />
                  </button>
                </div>
              ))
            )}
          </Section>
          <Section title="Descendant birth countries">
            <DescendantBirthCountries api={api} treeId={treeId} rootId={person.id} relationships={relationships} treeDataVersion={treeDataVersion} />
          </Section>
          <Section title="Ancestor birth countries">
            <AncestorBirthCountries api={api} treeId={treeId} rootId={person.id} relationships={relationships} treeDataVersion={treeDataVersion} />
          </Section>
          <Section title="Notes & sources" action={{ label: "Add source", onClick: props.onAddSource }}>
            {person.notes !== "" ? (
              <p className="notes-text">{decodeEntities(person.notes)}</p>
            ) : (
              <p className="quiet">Research notes will appear here.</p>
            )}
            {sources.length > 0 && <p className="source-summary">{sourceSummary(sources.length)}</p>}
          </Section>
          <Section title="Media" action={{ label: "Attach file", onClick: props.onAttach }}>
            {attachments.length === 0 ? (
              <p className="quiet">Attach a local photo or document. Its original file stays untouched.</p>
            ) : (
              attachments.map((attachment) => (
                <div key={attachment.id} className="attachment-line">
                  <FileText size={15} aria-hidden="true" />
                  <span>{attachment.name}</span>
                </div>
              ))
            )}
          </Section>
        </>
      )}
    </article>
  );
}
