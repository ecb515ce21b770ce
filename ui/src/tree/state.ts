// The Home person chooser's search text.
export type HomeState = { homeSearchText: string };

export function initialHomeState(): HomeState {
  return { homeSearchText: "" };
}
