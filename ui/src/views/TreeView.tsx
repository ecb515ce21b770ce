import { GitBranch, Plus } from "lucide-react";
import { useCallback } from "react";
import { useShallow } from "zustand/react/shallow";
import { useAppState, usePage } from "../app/usePage";
import { Button } from "../components/Button";
import { TreeChart } from "../tree/TreeChart";

// The Tree view: one family group on the chart, with its counts and legend.
export function TreeView() {
  const { frame, people: peopleActions } = usePage();
  const { treeId, people, relationships, homePersonId, selectedPersonId } = useAppState(
    useShallow((state) => ({
      treeId: state.activeTreeId,
      people: state.peopleList,
      relationships: state.relationshipList,
      homePersonId: state.homePersonId,
      selectedPersonId: state.selectedPersonId,
    })),
  );
  const onSelect = useCallback((id: string) => frame.selectPerson(id), [frame]);
  const onOpenPerson = useCallback((id: string) => frame.openPerson(id), [frame]);
  return (
    <>
      <div className="page-head">
        <div>
          <span className="eyebrow">FAMILY CONNECTIONS</span>
          <h1>Family tree</h1>
          <p>Explore a focused family group, then reveal each person’s parents when you need them.</p>
        </div>
        <Button onClick={() => void peopleActions.openPersonEditor()}>
          <Plus size={16} /> Add person
        </Button>
      </div>
      {people.length > 0 && treeId !== null ? (
        <>
          <div className="view-toolbar">
            {people.length} people · {relationships.length} relationships
          </div>
          <TreeChart
            key={treeId}
            treeId={treeId}
            people={people}
            relationships={relationships}
            homePersonId={homePersonId}
            selectedPersonId={selectedPersonId}
            onSelect={onSelect}
            onOpenPerson={onOpenPerson}
          />
          <div className="tree-foot">
            <span>
              <span className="legend-dot biological" /> Biological parent-child
            </span>
            <span>
              <span className="legend-dot adoptive" /> Adoptive, step, or unknown parent
            </span>
            <span>
              <span className="legend-dot partner" /> Partner or spouse
            </span>
          </div>
        </>
      ) : (
        <div className="empty-block">
          <GitBranch size={34} />
          <h3>Start with someone you know</h3>
          <p>Add your first person. You can fill in uncertain dates and sources later.</p>
          <Button onClick={() => void peopleActions.openPersonEditor()}>
            <Plus size={16} /> Add first person
          </Button>
        </div>
      )}
    </>
  );
}
