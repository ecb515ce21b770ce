// Text helpers shared by the views. Their results are shown as text, never parsed as markup.

export function factLabel(kind: string, dateText: string, place: string): string {
  const parts = [
    kind ? kind.charAt(0).toUpperCase() + kind.slice(1) : "",
    dateText,
    place ? `in ${place}` : "",
  ];
  return parts.filter((part) => part !== "").join(" · ");
}

const NAMED_ENTITIES: Record<string, string> = {
  amp: "&",
  apos: "'",
  quot: '"',
  lt: "<",
  gt: ">",
  nbsp: "\u00a0",
  copy: "©",
  reg: "®",
  trade: "™",
  ndash: "–",
  mdash: "—",
  hellip: "…",
  lsquo: "‘",
  rsquo: "’",
  ldquo: "“",
  rdquo: "”",
  laquo: "«",
  raquo: "»",
  cent: "¢",
  pound: "£",
  euro: "€",
  yen: "¥",
  deg: "°",
  plusmn: "±",
};

const ENTITY = /&(#\d+|#x[0-9a-f]+|[a-z][a-z0-9]*);/gi;
const MAX_CODE_POINT = 0x10ffff;

function decodeNumeric(body: string): string | undefined {
  const hex = body[1] === "x" || body[1] === "X";
  const value = Number.parseInt(body.slice(hex ? 2 : 1), hex ? 16 : 10);
  if (!Number.isSafeInteger(value) || value > MAX_CODE_POINT) return undefined;
  if (value >= 0xd800 && value <= 0xdfff) return undefined;
  return String.fromCodePoint(value);
}

// Notes imported from other programs often carry HTML character references.
export function decodeEntities(text: string): string {
  return text.replace(ENTITY, (whole, body: string) => {
    const decoded = body.startsWith("#") ? decodeNumeric(body) : NAMED_ENTITIES[body.toLowerCase()];
    return decoded ?? whole;
  });
}
