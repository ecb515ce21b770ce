import { recordShapes, type Shape } from "../api/wireShapes.generated";

// Where a value read off the wire departs from its generated shape: one text per fault, naming
// its path ("[0].facts[1].sourceId: expected string, got 3"). None when it fits.
export function shapeFaults(shape: Shape, value: unknown, path = "answer"): string[] {
  const got = JSON.stringify(value);
  const expected = (what: string) => [`${path}: expected ${what}, got ${got}`];
  if (shape === "unknown") return [];
  if (shape === "null") return value === null ? [] : expected("null");
  if (shape === "string" || shape === "number" || shape === "boolean")
    return typeof value === shape ? [] : expected(shape);
  if ("words" in shape)
    return typeof value === "string" && shape.words.includes(value) ? [] : expected(`one of ${shape.words.join(", ")}`);
  if ("nullable" in shape) return value === null ? [] : shapeFaults(shape.nullable, value, path);
  if ("array" in shape) {
    if (!Array.isArray(value)) return expected("an array");
    return value.flatMap((item, index) => shapeFaults(shape.array, item, `${path}[${index}]`));
  }
  if (typeof value !== "object" || value === null || Array.isArray(value)) return expected("an object");
  const members = value as Record<string, unknown>;
  if ("map" in shape) return Object.entries(members).flatMap(([key, item]) => shapeFaults(shape.map, item, `${path}.${key}`));
  return recordFaults(shape.record, members, path);
}

function recordFaults(name: string, members: Record<string, unknown>, path: string): string[] {
  const fields = recordShapes[name];
  if (!fields) return [`${path}: no record ${name}`];
  const known = new Set(fields.map((field) => field.key));
  const strangers = Object.keys(members)
    .filter((key) => !known.has(key))
    .map((key) => `${path}.${key}: not a member of ${name}`);
  const faults = fields.flatMap((field) => {
    if (!(field.key in members)) return field.optional ? [] : [`${path}.${field.key}: missing from ${name}`];
    return shapeFaults(field.shape, members[field.key], `${path}.${field.key}`);
  });
  return [...strangers, ...faults];
}
