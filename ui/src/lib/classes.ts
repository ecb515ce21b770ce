import { clsx, type ClassValue } from "clsx";
import { twMerge } from "tailwind-merge";

// Joins class parts and lets a later Tailwind utility override an earlier conflicting one.
export function mergeClassNames(...parts: ClassValue[]): string {
  return twMerge(clsx(parts));
}
