import { Archive, RotateCcw, Trash2 } from "lucide-react";
import { Button } from "../components/Button";
import { useFrame, useFrameSelector } from "../frame/context";
import { activeTree } from "../frame/state";

// The settings page; so far only its tree and recovery section.
export function SettingsView() {
  const { flows } = useFrame();
  const tree = useFrameSelector(activeTree);
  return (
    <>
      <div className="page-head">
        <div>
          <span className="eyebrow">YOUR WORKSPACE</span>
          <h1>Settings</h1>
          <p>Manage local data, AI assistance, and research sources.</p>
        </div>
      </div>
      <div className="settings-grid">
        <section className="settings-section">
          <span className="settings-icon">
            <Archive size={18} />
          </span>
          <h3>Tree &amp; recovery</h3>
          <p>Backups include the tree database, imported GEDCOM, and media you added.</p>
          <div className="settings-actions mt-3 flex flex-wrap gap-2">
            <Button variant="outline" onClick={() => void flows.backupActiveTree()}>
              <Archive size={16} /> Create backup
            </Button>
            <Button variant="outline" onClick={() => void flows.restoreBackup()}>
              <RotateCcw size={16} /> Restore backup
            </Button>
            <Button variant="ghost" onClick={() => tree && flows.openRenameDialog(tree.id)}>
              Rename tree
            </Button>
            <Button variant="ghost" className="danger-text" onClick={() => tree && flows.openDeleteDialog(tree.id)}>
              <Trash2 size={16} /> Delete tree
            </Button>
          </div>
        </section>
      </div>
    </>
  );
}
