// The one rule for titles and names a person types (tasks, folders, ideas,
// canvases, attachments, tags), the host's `trim_title`: white space trimmed
// at both ends, and blank when nothing in it draws. The cases are shared with
// the host's (tests/data/blank_title_cases.json).

// String.prototype.trim also takes U+FEFF, which the host keeps beside visible text.
const OUTER_SPACE = /^\p{White_Space}+|\p{White_Space}+$/gu;
const DRAWS_NOTHING = /^[\p{White_Space}\p{Cc}\p{Default_Ignorable_Code_Point}]*$/u;

/** Trimmed of white space; empty when nothing in it draws (a zero-width space is no title). */
export function trimTitle(text: string): string {
  return DRAWS_NOTHING.test(text) ? '' : text.replace(OUTER_SPACE, '');
}

export function isBlankTitle(text: string): boolean {
  return DRAWS_NOTHING.test(text);
}
