import { Archive, ArrowRight, Pencil, Plus, RotateCcw, Trash2, Upload } from "lucide-react";
import { useAppState, usePage } from "../app/usePage";
import { Button } from "../components/Button";
import { archiveCountText, damagedTreeLine, treeRowLine } from "./treeText";

export function TreeList() {
  const { frame, trees } = usePage();
  const treeList = useAppState((state) => state.treeList);
  return (
    <section className="content">
      <section className="welcome-head">
        <span className="eyebrow">YOUR FAMILY ARCHIVE</span>
        <h1>
          Every family has a story
          <br />
          <em>worth uncovering.</em>
        </h1>
        <p>Build your tree, follow the evidence, and make each discovery your own.</p>
        <div className="mt-6 flex gap-2">
          <Button onClick={() => trees.openCreateDialog()}>
            <Plus size={16} /> Create a tree
          </Button>
          <Button variant="outline" onClick={() => trees.openImportDialog()}>
            <Upload size={16} /> Import GEDCOM
          </Button>
        </div>
      </section>

      <div className="section-heading">
        <h2>Your trees</h2>
        <span>{archiveCountText(treeList.length)}</span>
      </div>

      {treeList.length > 0 ? (
        <div className="tree-list">
          {treeList.map((tree) => (
            <div className="tree-list-row" key={tree.id}>
              {/* A tree that cannot be opened is shown with its reason; it can only be deleted. */}
              <button
                type="button"
                className="tree-list-item"
                disabled={tree.openError !== undefined}
                onClick={() => frame.openTree(tree.id)}
              >
                <span className="tree-list-icon">
                  <span className="brand-symbol" aria-hidden="true" />
                </span>
                <span>
                  <strong>{tree.name}</strong>
                  <small>
                    {tree.openError === undefined
                      ? treeRowLine(tree.peopleCount, tree.createdAt)
                      : damagedTreeLine(tree.openError)}
                  </small>
                </span>
                {tree.openError === undefined && <ArrowRight size={18} />}
              </button>
              <div className="tree-list-actions">
                {tree.openError === undefined && (
                  <Button variant="ghost" size="sm" aria-label={`Rename ${tree.name}`} onClick={() => trees.openRenameDialog(tree.id)}>
                    <Pencil size={14} /> Rename
                  </Button>
                )}
                <Button
                  variant="ghost"
                  size="sm"
                  className="danger-text"
                  aria-label={`Delete ${tree.name}`}
                  onClick={() => trees.openDeleteDialog(tree.id)}
                >
                  <Trash2 size={14} /> Delete
                </Button>
              </div>
            </div>
          ))}
        </div>
      ) : (
        <div className="empty-block">
          <Archive size={34} />
          <h3>Your archive begins here</h3>
          <p>Create a tree or bring in a GEDCOM you exported from Ancestry.</p>
        </div>
      )}

      <Button variant="ghost" className="mt-4" onClick={() => void trees.restoreBackup()}>
        <RotateCcw size={16} /> Restore a backup
      </Button>
    </section>
  );
}
