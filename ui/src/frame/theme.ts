import type { PageStorage } from "../app/store";
import type { Theme } from "./state";

const THEME_KEY = "brevanty.theme";

export function storedTheme(storage: PageStorage | null): Theme {
  return storage?.getItem(THEME_KEY) === "dark" ? "dark" : "light";
}

export function applyTheme(theme: Theme, storage: PageStorage | null): void {
  storage?.setItem(THEME_KEY, theme);
  if (typeof document === "undefined") return;
  // The switch takes effect at once: colour transitions are held off while the theme changes
  // (WebKit would otherwise keep the old colour on elements that ease theirs).
  const root = document.documentElement;
  root.classList.add("theme-switching");
  root.setAttribute("data-theme", theme);
  void getComputedStyle(root).color;
  requestAnimationFrame(() => root.classList.remove("theme-switching"));
}
