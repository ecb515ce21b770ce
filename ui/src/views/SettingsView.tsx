import {
  Archive,
  ArrowRight,
  Clock3,
  LibraryBig,
  RotateCcw,
  ShieldCheck,
  Sparkles,
  Trash2,
  type LucideIcon,
} from "lucide-react";
import { useState, type ReactNode } from "react";
import { useAppState, usePage } from "../app/usePage";
import "../styles/settings.css";
import { Button } from "../components/Button";
import { activeTree } from "../frame/state";
import { analyticsLine, changeTime, providerStatusText, subjectLine } from "../settings/settingsText";

function Section({
  icon: Icon,
  title,
  text,
  wide = false,
  children,
}: {
  icon: LucideIcon;
  title: string;
  text: string;
  wide?: boolean;
  children: ReactNode;
}) {
  return (
    <section className={wide ? "settings-section wide" : "settings-section"}>
      <span className="settings-icon">
        <Icon size={18} />
      </span>
      <h2>{title}</h2>
      <p>{text}</p>
      {children}
    </section>
  );
}

function TreeRecovery() {
  const { trees } = usePage();
  const tree = useAppState(activeTree);
  return (
    <Section
      icon={Archive}
      title="Tree & recovery"
      text="Backups include the tree database, imported GEDCOM, and media you added."
    >
      <div className="settings-actions">
        <Button variant="outline" onClick={() => void trees.backupActiveTree()}>
          <Archive size={16} /> Create backup
        </Button>
        <Button variant="outline" onClick={() => void trees.restoreBackup()}>
          <RotateCcw size={16} /> Restore backup
        </Button>
        <Button variant="ghost" onClick={() => tree && trees.openRenameDialog(tree.id)}>
          Rename tree
        </Button>
        <Button variant="ghost" className="danger-text" onClick={() => tree && trees.openDeleteDialog(tree.id)}>
          <Trash2 size={16} /> Delete tree
        </Button>
      </div>
    </Section>
  );
}

function LocalAi() {
  const { settings } = usePage();
  const status = useAppState((state) => state.ollamaStatus);
  const selectedModel = useAppState((state) => state.selectedModel);
  const models = status?.models ?? [];
  return (
    <Section
      icon={Sparkles}
      title="Local AI"
      text="Ollama explains possible issues using a model installed on this computer. It never edits your tree."
    >
      <div className={status?.available ? "service-status ready" : "service-status"}>
        <span className="local-pulse" />
        {status ? status.message : "Checking Ollama…"}
      </div>
      {models.length > 0 ? (
        <div className="field">
          <label htmlFor="model">Model for explanations</label>
          <select
            id="model"
            className="model-select"
            value={selectedModel}
            onChange={(event) => settings.chooseModel(event.target.value)}
          >
            {/* Until the user picks one, no model is chosen: the list must not pretend otherwise. */}
            {!models.includes(selectedModel) && <option value={selectedModel}>Choose a model</option>}
            {models.map((model) => (
              <option key={model} value={model}>
                {model}
              </option>
            ))}
          </select>
        </div>
      ) : (
        <p className="quiet">Install Ollama and a compatible local model, then refresh this status.</p>
      )}
      <Button variant="outline" size="sm" onClick={() => void settings.checkOllamaAgain()}>
        Check again
      </Button>
    </Section>
  );
}

function Analytics() {
  const { settings } = usePage();
  const status = useAppState((state) => state.analyticsStatus);
  const [saving, setSaving] = useState(false);
  const save = async (consented: boolean) => {
    setSaving(true);
    await settings.saveAnalyticsChoice(consented);
    setSaving(false);
  };
  return (
    <Section
      icon={ShieldCheck}
      title="Private usage analytics"
      text="Help us understand whether Brevanty’s free tools are useful. Your family data, searches, sources, and files are never sent."
    >
      {status === null ? (
        <p className="quiet">Checking analytics availability…</p>
      ) : (
        <label className="analytics-choice">
          <input
            type="checkbox"
            checked={status.consented}
            disabled={saving || (!status.available && !status.consented)}
            onChange={(event) => void save(event.target.checked)}
          />
          <span>
            <strong>Share anonymous product usage</strong>
            <small>{analyticsLine(status)}</small>
          </span>
        </label>
      )}
    </Section>
  );
}

function SourceDirectory() {
  const { frame } = usePage();
  const sources = useAppState((state) => state.researchSources);
  return (
    <Section
      icon={LibraryBig}
      title="Source directory"
      text="Use link-only sources in your browser; only available sources run in-app searches."
      wide
    >
      <div className="provider-list">
        {sources.map((source) => (
          <div key={source.id} className="provider-row">
            <span>
              <strong>{source.name}</strong>
              <span>
                {source.region} · {source.coverage}
              </span>
              <button type="button" className="provider-link" onClick={() => frame.openLink(source.documentation)}>
                Visit source <ArrowRight size={12} />
              </button>
            </span>
            <span className={`provider-status ${source.status}`}>{providerStatusText(source.status)}</span>
          </div>
        ))}
      </div>
    </Section>
  );
}

function ChangeHistory() {
  const { settings } = usePage();
  const changes = useAppState((state) => state.changeList);
  return (
    <Section
      icon={Clock3}
      title="Change history"
      text="Every change made in this tree is recorded locally with its action, affected person or context, and time. Approved suggestions can be undone when their changed fields have not been edited since approval."
      wide
    >
      <div className="history-list">
        {changes.length === 0 && <p className="quiet">No changes yet.</p>}
        {changes.map((change) => (
          <div key={change.id} className="history-row">
            <span>
              <strong>{change.summary}</strong>
              <small className={change.subjects.length === 0 ? "history-subjects legacy" : "history-subjects"}>
                {subjectLine(change.subjects)}
              </small>
              <small>{changeTime(change.createdAt)}</small>
            </span>
            {change.canUndo && (
              <Button variant="ghost" size="sm" onClick={() => settings.undoChange(change.id)}>
                <RotateCcw size={14} /> Undo
              </Button>
            )}
          </div>
        ))}
      </div>
    </Section>
  );
}

export function SettingsView() {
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
        <TreeRecovery />
        <LocalAi />
        <Analytics />
        <SourceDirectory />
        <ChangeHistory />
      </div>
    </>
  );
}
