import { useState } from "react";

// View settings that last for the page's life, across visits to other views.
const sticky = new Map<string, unknown>();

export function useStickyState<T>(key: string, initial: () => T): [T, (value: T) => void] {
  const [value, setValue] = useState<T>(() => (sticky.has(key) ? (sticky.get(key) as T) : initial()));
  const update = (next: T) => {
    sticky.set(key, next);
    setValue(next);
  };
  if (!sticky.has(key)) sticky.set(key, value);
  return [value, update];
}

export function pageStorage(): Pick<Storage, "getItem" | "setItem"> | null {
  try {
    return typeof localStorage === "undefined" ? null : localStorage;
  } catch {
    return null;
  }
}
