// The page's own types around the wire; the wire's types are generated from the back end
// (wire.generated.ts).
import type { Source } from "./wire.generated";

// A new source as the page collects it; `add_source` takes its members as arguments.
export type SourceDraft = Omit<Source, "id">;
