import { Check, CircleAlert, LoaderCircle, X } from "lucide-react";
import { useRef } from "react";
import { useAppState, usePage } from "../app/usePage";
import { Button } from "../components/Button";
import { useToastRecedes } from "./toastRecede";

function ErrorLine({ className, message }: { className: string; message: string }) {
  const { frame } = usePage();
  return (
    <div className={className} role="alert">
      <CircleAlert size={16} />
      <span>{message}</span>
      <button type="button" aria-label="Dismiss error" onClick={() => frame.dismissError()}>
        <X size={14} />
      </button>
    </div>
  );
}

// While a dialog is open the page behind it lies under the overlay, so the message shows in
// the dialog (DialogError) instead, and comes back here when the dialog closes.
export function ErrorBanner() {
  const message = useAppState((state) => (state.dialog === null ? state.errorMessage : ""));
  return message === "" ? null : <ErrorLine className="error-banner" message={message} />;
}

export function DialogError() {
  const message = useAppState((state) => (state.dialog === null ? "" : state.errorMessage));
  return message === "" ? null : <ErrorLine className="error-banner dialog-error" message={message} />;
}

export function Toast() {
  const { frame } = usePage();
  const toast = useAppState((state) => state.toast);
  const box = useRef<HTMLDivElement>(null);
  const receding = useToastRecedes(box, toast !== null);
  if (!toast) return null;
  return (
    <div ref={box} className={receding ? "toast receding" : "toast"} role="status">
      <Check size={16} />
      <span>{toast.text}</span>
      {toast.changeId && toast.treeId && (
        <button type="button" onClick={() => frame.undoFromToast()}>
          Undo
        </button>
      )}
    </div>
  );
}

export function TreeLoadPanel(props: {
  treeName?: string;
  error?: string;
  onRetry: () => void;
  onChooseAnother: () => void;
}) {
  const { treeName, error } = props;
  const loadingText = treeName
    ? `Loading ${treeName} locally. You can still change trees or use the navigation.`
    : "Loading people and relationships locally. You can still change trees or use the navigation.";
  return (
    <section className="tree-loading" role="status" aria-live="polite">
      <LoaderCircle size={34} className={error ? undefined : "spin"} />
      <span className="eyebrow">LOCAL FAMILY ARCHIVE</span>
      <h1>{error ? "That tree could not open" : "Opening your family tree"}</h1>
      <p>{error ?? loadingText}</p>
      <div className="flex gap-2">
        {error && <Button onClick={props.onRetry}>Try again</Button>}
        <Button variant="outline" onClick={props.onChooseAnother}>
          {error ? "Return to your trees" : "Choose another tree"}
        </Button>
      </div>
    </section>
  );
}
