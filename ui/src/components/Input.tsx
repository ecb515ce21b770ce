import { forwardRef, type InputHTMLAttributes, type TextareaHTMLAttributes } from "react";
import { mergeClassNames } from "../lib/classes";

const FIELD_CLASSES =
  "flex w-full rounded-md border border-border bg-card px-3 py-2 text-sm text-foreground placeholder:text-muted-foreground focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-primary disabled:opacity-50";

export const Input = forwardRef<HTMLInputElement, InputHTMLAttributes<HTMLInputElement>>(function Input(
  { className, ...props },
  ref,
) {
  return <input ref={ref} className={mergeClassNames("h-10", FIELD_CLASSES, className)} {...props} />;
});

export const Textarea = forwardRef<HTMLTextAreaElement, TextareaHTMLAttributes<HTMLTextAreaElement>>(
  function Textarea({ className, ...props }, ref) {
    return <textarea ref={ref} className={mergeClassNames("min-h-24", FIELD_CLASSES, className)} {...props} />;
  },
);
