// Links and file references inside a task note.

export type NoteSegment =
  { kind: 'text'; text: string } | { kind: 'link'; text: string } | { kind: 'file'; label: string; target: string };

const UNIX_ROOTS = '(?:Users|Applications|System|Library|opt|home|tmp|var|etc)';
const PATH_START = `(?:[A-Za-z]:\\\\|\\\\\\\\|file://|/${UNIX_ROOTS}/)`;

// [label](target): what the editor writes for files dropped on an occurrence's note.
// Lengths count characters, not UTF-16 units, as the writer cuts names ("u").
const FILE_REFERENCE = new RegExp(`\\[([^\\]\\n]{1,120})\\]\\(((?=${PATH_START})[^()\\n]{1,480})\\)`, 'gu');
// Schemes are matched in lower case only; a link ends at white space or at CJK and ASCII closing punctuation.
const LINK = new RegExp(
  `(?:https?://|file://|[A-Za-z]:\\\\|\\\\\\\\|/${UNIX_ROOTS}/)[^\\s，。；、！？）】」"'<>]+`,
  'gu',
);

function splitLinks(text: string, out: NoteSegment[]): void {
  let last = 0;
  for (const match of text.matchAll(LINK)) {
    const at = match.index ?? 0;
    if (at > last) out.push({ kind: 'text', text: text.slice(last, at) });
    out.push({ kind: 'link', text: match[0] });
    last = at + match[0].length;
  }
  if (last < text.length) out.push({ kind: 'text', text: text.slice(last) });
}

/** A note as text, link and file segments, in order. */
export function splitNoteLinks(note: string): NoteSegment[] {
  const out: NoteSegment[] = [];
  let last = 0;
  for (const match of note.matchAll(FILE_REFERENCE)) {
    const at = match.index ?? 0;
    splitLinks(note.slice(last, at), out);
    out.push({ kind: 'file', label: match[1], target: match[2] });
    last = at + match[0].length;
  }
  splitLinks(note.slice(last), out);
  return out;
}

/** The note line for dropped files: "[📎 name](path)", the name cut to 60 characters. */
export function fileReferenceLine(path: string, fallbackName: string): string {
  const segments = path.split(/[\\/]/);
  const name = Array.from(segments[segments.length - 1] ?? '')
    .slice(0, 60)
    .join('');
  return `[📎 ${name || fallbackName}](${path})`;
}
