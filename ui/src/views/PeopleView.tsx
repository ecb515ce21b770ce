import { ArrowRight, Plus, Search, Users } from "lucide-react";
import { memo, useCallback, useDeferredValue, useMemo } from "react";
import { useShallow } from "zustand/react/shallow";
import type { Person } from "../api/types";
import { useAppState, usePage } from "../app/usePage";
import { Button } from "../components/Button";
import { Input } from "../components/Input";
import { PersonProfile } from "../people/PersonProfile";
import { initialOf, LIST_LIMIT, matchPeople, personRowLine, searchKeys } from "../people/personText";

const PersonRow = memo(function PersonRow(props: { person: Person; selected: boolean; onSelect: (id: string) => void }) {
  const { person } = props;
  return (
    <button
      type="button"
      className={props.selected ? "person-row selected" : "person-row"}
      aria-current={props.selected ? "true" : undefined}
      onClick={() => props.onSelect(person.id)}
    >
      <span className="person-initial" aria-hidden="true">
        {initialOf(person.name)}
      </span>
      <span>
        <strong>{person.name}</strong>
        <small>{personRowLine(person)}</small>
      </span>
      <ArrowRight size={15} aria-hidden="true" />
    </button>
  );
});

function PeopleIndex() {
  const { frame, people: peopleActions } = usePage();
  const { people, searchText, placeFilterIds, selectedPersonId } = useAppState(
    useShallow((state) => ({
      people: state.peopleList,
      searchText: state.peopleSearchText,
      placeFilterIds: state.placeFilterIds,
      selectedPersonId: state.selectedPersonId,
    })),
  );
  // The input follows every keystroke; the list follows the deferred text, so React drops a
  // stale filtering pass when a newer keystroke arrives and typing never waits for the list.
  const deferredText = useDeferredValue(searchText);
  const keys = useMemo(() => searchKeys(people), [people]);
  const matches = useMemo(
    () => matchPeople(people, keys, deferredText, placeFilterIds),
    [people, keys, deferredText, placeFilterIds],
  );
  const select = useCallback((id: string) => frame.selectPerson(id), [frame]);
  return (
    <div className="people-index">
      <label className="search-field">
        <Search size={16} aria-hidden="true" />
        <Input
          value={searchText}
          placeholder="Search names and variants"
          aria-label="Search names and variants"
          onChange={(event) => peopleActions.setSearchText(event.target.value)}
        />
      </label>
      <div className="index-count" aria-live="polite">
        {matches.length} PEOPLE
      </div>
      <div className="index-scroll">
        {matches.slice(0, LIST_LIMIT).map((person) => (
          <PersonRow key={person.id} person={person} selected={person.id === selectedPersonId} onSelect={select} />
        ))}
        {matches.length > LIST_LIMIT && (
          <p className="quiet index-note">Showing the first 200 matches. Refine your search to narrow the list.</p>
        )}
        {matches.length === 0 && <p className="quiet index-note">No people match this search.</p>}
      </div>
    </div>
  );
}

function ProfileColumn() {
  const { frame, people: peopleActions } = usePage();
  const { treeId, treeDataVersion, people, relationships, sources, selectedPersonId } = useAppState(
    useShallow((state) => ({
      treeId: state.activeTreeId,
      treeDataVersion: state.treeDataVersion,
      people: state.peopleList,
      relationships: state.relationshipList,
      sources: state.sourceList,
      selectedPersonId: state.selectedPersonId,
    })),
  );
  const names = useMemo(() => new Map(people.map((person) => [person.id, person.name])), [people]);
  const personName = useCallback((id: string) => names.get(id) ?? "Unknown", [names]);
  const person = selectedPersonId === null ? undefined : people.find((entry) => entry.id === selectedPersonId);
  if (!person || treeId === null) {
    return (
      <div className="profile empty-profile">
        <Users size={34} aria-hidden="true" />
        <h3>Select a person</h3>
        <p>Or add someone to begin building your family record.</p>
      </div>
    );
  }
  return (
    <PersonProfile
      key={person.id}
      api={frame.api}
      treeId={treeId}
      treeDataVersion={treeDataVersion}
      person={person}
      relationships={relationships}
      sources={sources}
      personName={personName}
      onEdit={() => void peopleActions.openPersonEditor(person)}
      onAddRelation={() => peopleActions.openRelationshipDialog(peopleActions.newRelationshipFrom(person.id))}
      onAddSource={() => peopleActions.openSourceDialog()}
      onAttach={() => void peopleActions.attachFileToPerson()}
      onRemoveRelation={(id) => peopleActions.removeRelationship(id)}
    />
  );
}

export function PeopleView() {
  const { people: peopleActions } = usePage();
  const { sourcesLoading, placeFiltered } = useAppState(
    useShallow((state) => ({ sourcesLoading: state.sourcesLoading, placeFiltered: state.placeFilterIds !== null })),
  );
  return (
    <>
      <div className="page-head">
        <div>
          <span className="eyebrow">THE PEOPLE IN YOUR TREE</span>
          <h1>People</h1>
          <p>Keep the facts, relationships, and evidence together.</p>
        </div>
        <Button onClick={() => void peopleActions.openPersonEditor()}>
          <Plus size={16} aria-hidden="true" /> Add person
        </Button>
      </div>
      {sourcesLoading && <p className="quiet">Loading citations…</p>}
      {placeFiltered && (
        <div className="view-toolbar">
          <span>Showing people recorded in the selected place</span>
          <button type="button" className="source-link" onClick={() => peopleActions.clearPlaceFilter()}>
            Clear place filter
          </button>
        </div>
      )}
      <div className="people-layout">
        <PeopleIndex />
        <ProfileColumn />
      </div>
    </>
  );
}
