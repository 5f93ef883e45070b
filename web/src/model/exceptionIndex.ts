import type { TaskException } from './types';

/** One series' exceptions by date. */
export interface ExceptionsByDate {
  get(date: string): TaskException | undefined;
  /** In the order their dates first came. */
  values(): Iterable<TaskException>;
}

/** Exceptions by task id, then by date. */
export interface ExceptionIndex {
  get(taskId: string): ExceptionsByDate | undefined;
  values(): Iterable<ExceptionsByDate>;
}

// Most series have a handful of exceptions: a short list looked through costs
// far less to build than a map (the pages build the index again whenever the
// tasks change). A longer one is kept in a map.
const LIST_LIMIT = 8;

class SeriesExceptions implements ExceptionsByDate {
  private list: TaskException[];
  private byDate: Map<string, TaskException> | null = null;

  constructor(first: TaskException) {
    this.list = [first];
  }

  /** A later row of the same date takes the earlier one's place, as in a map. */
  add(exception: TaskException): void {
    if (this.byDate) {
      this.byDate.set(exception.date, exception);
      return;
    }
    const list = this.list;
    for (let i = 0; i < list.length; i++) {
      if (list[i].date === exception.date) {
        list[i] = exception;
        return;
      }
    }
    if (list.length < LIST_LIMIT) {
      list.push(exception);
      return;
    }
    this.byDate = new Map();
    for (const known of list) this.byDate.set(known.date, known);
    this.byDate.set(exception.date, exception);
    this.list = [];
  }

  get(date: string): TaskException | undefined {
    if (this.byDate) return this.byDate.get(date);
    const list = this.list;
    for (let i = 0; i < list.length; i++) if (list[i].date === date) return list[i];
    return undefined;
  }

  values(): Iterable<TaskException> {
    return this.byDate ? this.byDate.values() : this.list;
  }
}

// A JavaScriptCore map of a few hundred entries costs several times what an
// object without a prototype does (any id, "__proto__" included, is its own key).
class TaskExceptions implements ExceptionIndex {
  private readonly byTask = Object.create(null) as Record<string, SeriesExceptions | undefined>;

  add(exception: TaskException): void {
    const own = this.byTask[exception.task_id];
    if (own) own.add(exception);
    else this.byTask[exception.task_id] = new SeriesExceptions(exception);
  }

  get(taskId: string): ExceptionsByDate | undefined {
    return this.byTask[taskId];
  }

  /** Takes over `previous`'s entry of each series whose exceptions did not change. */
  keepSame(previous: TaskExceptions): void {
    for (const taskId in this.byTask) {
      const held = previous.byTask[taskId];
      if (held && sameExceptions(held, this.byTask[taskId]!)) this.byTask[taskId] = held;
    }
  }

  *values(): Iterable<ExceptionsByDate> {
    for (const taskId in this.byTask) yield this.byTask[taskId]!;
  }
}

/**
 * Given the index it replaces, a series whose exceptions are the same records
 * in the same order keeps its earlier entry, so what was worked out from it
 * can be told to still hold.
 */
export function indexExceptions(exceptions: readonly TaskException[], previous?: ExceptionIndex): ExceptionIndex {
  const index = new TaskExceptions();
  for (const exception of exceptions) index.add(exception);
  if (previous instanceof TaskExceptions) index.keepSame(previous);
  return index;
}

function sameExceptions(a: ExceptionsByDate, b: ExceptionsByDate): boolean {
  const right = b.values()[Symbol.iterator]();
  for (const exception of a.values()) {
    const next = right.next();
    if (next.done || next.value !== exception) return false;
  }
  return right.next().done === true;
}

export const isExceptionIndex = (value: unknown): value is ExceptionIndex => value instanceof TaskExceptions;
