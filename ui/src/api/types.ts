// The records the page exchanges with the back end, as they travel in JSON: those generated from
// the back end's descriptors and the page's own.
export type * from "./wire.generated";
export type * from "./pageTypes";
