import { Moon, ShieldCheck, Sun } from "lucide-react";
import { useAppState, usePage } from "../app/usePage";

export function Topbar() {
  const { frame } = usePage();
  const theme = useAppState((state) => state.theme);
  const other = theme === "dark" ? "light" : "dark";
  const label = `Switch to ${other} mode`;
  return (
    <header className="topbar">
      <div className="topbar-right">
        <span className="offline-badge">
          <ShieldCheck size={14} /> LOCAL FIRST
        </span>
        <button type="button" className="theme-toggle" aria-label={label} title={label} onClick={() => frame.setTheme(other)}>
          {theme === "dark" ? <Sun size={14} /> : <Moon size={14} />}
          {theme === "dark" ? "Light" : "Dark"}
        </button>
        <span className="avatar" aria-hidden="true">
          B
        </span>
      </div>
    </header>
  );
}
