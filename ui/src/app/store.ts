// The page's state lives in one zustand store, and every part of the page follows one rule:
// a feature is a state slice (its `state.ts`: a type and its initial value) plus an actions
// module (its `actions.ts`: a class over the store that reads, writes and calls the back end).
// Components read the store with `useAppState(selector)` (wrap a selector that builds an
// object in `useShallow`) and change it only through actions, reached with `usePage()`. State
// that dies with its component stays in `useState`. The frame (tree loading, the activity
// queue, messages; its actions are frame.ts and activity.ts) is a slice like the others and
// knows no feature; features may use it. `createPage` (page.ts) puts the slices together.

// What an actions module holds of the store: the slices it reads and writes.
export type Store<S> = {
  getState(): S;
  setState(patch: Partial<S> | ((state: S) => Partial<S>)): void;
  subscribe(listener: (state: S, previous: S) => void): () => void;
};

// The page's local storage, where the few choices that outlive the page are kept.
export type PageStorage = Pick<Storage, "getItem" | "setItem">;
