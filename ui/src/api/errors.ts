// The text shown for a failed call: the back end rejects with its message text,
// anything else (an Error thrown on the page) is shown by its message.
export function errorText(value: unknown): string {
  if (value instanceof Error) return value.message;
  return String(value);
}
