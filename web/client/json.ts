/** A JSON object as it arrives, before a decoder has checked its members. */
export type JsonObject = Record<string, unknown>;

/** Parses JSON text; text that is not JSON comes back unchanged. */
export function safeJson(text: string): unknown {
  try {
    return JSON.parse(text);
  } catch {
    return text;
  }
}

export function isJsonObject(value: unknown): value is JsonObject {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}
