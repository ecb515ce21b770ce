import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { api } from "./api";
import { App } from "./app/App";
import { createPage, pageStorage } from "./app/page";
import { shellDialogs } from "./frame/shellDialogs";
import "./index.css";
import * as shell from "./shell";

// Under WebDriver the end-to-end tests reach the page's own bridge helpers; a normal run never
// exposes them (the page can reach the same bridge anyway, so this grants nothing new).
if (navigator.webdriver) {
  (window as unknown as { brevantyShell: typeof shell }).brevantyShell = shell;
}

// The start-up calls go out before the first render: their answers then arrive while the page
// draws, instead of being asked for only once the first frame is painted.
const page = createPage(api, shellDialogs, pageStorage());
page.frame.start();

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <App page={page} />
  </StrictMode>,
);
