import * as Dialog from "@radix-ui/react-dialog";
import { X } from "lucide-react";
import { createContext, useContext, type ReactNode } from "react";
import { mergeClassNames } from "../lib/classes";

// What the application shows at the top of every open dialog (its message line); the frame
// provides it, so the dialogs themselves need not know about it.
export const DialogNotice = createContext<ReactNode>(null);

// The body of every modal dialog; the caller wraps it in a Dialog.Root it controls.
export function DialogFrame({ children, className }: { children: ReactNode; className?: string }) {
  const notice = useContext(DialogNotice);
  return (
    <Dialog.Portal>
      <Dialog.Overlay className="fixed inset-0 z-40 bg-[var(--overlay)]" />
      <Dialog.Content
        className={mergeClassNames(
          "fixed left-1/2 top-1/2 z-50 max-h-[90vh] w-[min(94vw,660px)] -translate-x-1/2 -translate-y-1/2 overflow-y-auto rounded-xl border border-border bg-background p-7 shadow-2xl focus:outline-none",
          className,
        )}
      >
        {notice}
        {children}
        <Dialog.Close aria-label="Close" className="absolute right-4 top-4 rounded p-1 text-muted-foreground hover:bg-secondary">
          <X size={18} />
        </Dialog.Close>
      </Dialog.Content>
    </Dialog.Portal>
  );
}
