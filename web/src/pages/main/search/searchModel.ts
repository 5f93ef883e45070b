import {
  daysBetween,
  isDateText,
  isSeries,
  nextOccurrence,
  occurrenceId,
  type ExceptionIndex,
  type InstanceIndex,
  type Task,
} from '../../../model';

export const SEARCH_QUERY_MAX = 50;
export const SEARCH_HITS_MAX = 50;
const FAR = 99999;

/** Days between the task's date and today, past or future alike; undated tasks are farthest. */
export function hitDistance(task: Task, today: string): number {
  if (!isDateText(task.due_date)) return FAR;
  return Math.abs(daysBetween(task.due_date, today));
}

const collator = new Intl.Collator();

/** Stored tasks whose title or note holds the query (in any case), nearest to today first, at most 50. */
export function searchHits(tasks: readonly Task[], query: string, today: string): Task[] {
  const needle = query.trim().toLowerCase();
  if (!needle) return [];
  return tasks
    .filter((task) => task.title.toLowerCase().includes(needle) || (task.note ?? '').toLowerCase().includes(needle))
    .map((task) => ({ task, distance: hitDistance(task, today) }))
    .sort((a, b) => a.distance - b.distance || collator.compare(a.task.title, b.task.title))
    .slice(0, SEARCH_HITS_MAX)
    .map((hit) => hit.task);
}

/**
 * The day the planner shows for a hit. A series goes to today's occurrence
 * while it is open, else to its next open one; other tasks to their date.
 */
export function jumpDate(task: Task, instances: InstanceIndex, exceptions: ExceptionIndex, today: string): string {
  if (isSeries(task)) {
    const todays = instances.byId.get(occurrenceId(task.id, today));
    if (todays && !todays.is_completed && todays.due_date) return todays.due_date;
    const next = nextOccurrence(task, exceptions, today);
    if (next?.due_date) return next.due_date;
  }
  return task.due_date ?? today;
}

export interface TextPiece {
  text: string;
  hit: boolean;
}

/** The text cut into pieces with every match of the query marked, compared in lower case, left to right. */
export function markMatches(text: string, query: string): TextPiece[] {
  const needle = query.trim().toLowerCase();
  if (!needle) return [{ text, hit: false }];
  // Lower case can change a character's length: keep where each lowered unit came from.
  let lowered = '';
  const origin: number[] = [];
  for (let at = 0; at < text.length;) {
    const char = String.fromCodePoint(text.codePointAt(at)!);
    const lower = char.toLowerCase();
    for (let i = 0; i < lower.length; i++) origin.push(at);
    lowered += lower;
    at += char.length;
  }
  origin.push(text.length);
  const pieces: TextPiece[] = [];
  let done = 0;
  for (let found = lowered.indexOf(needle); found >= 0; found = lowered.indexOf(needle, found + needle.length)) {
    const start = origin[found];
    const end = origin[found + needle.length];
    if (start < done || end <= start) continue;
    if (start > done) pieces.push({ text: text.slice(done, start), hit: false });
    pieces.push({ text: text.slice(start, end), hit: true });
    done = end;
  }
  if (done < text.length) pieces.push({ text: text.slice(done), hit: false });
  return pieces;
}
