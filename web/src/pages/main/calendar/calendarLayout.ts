import {
  compareMonthList,
  daysBetween,
  isSeries,
  shiftDate,
  type InstanceIndex,
  type Task,
  type TaskInstance,
} from '../../../model';

// What the month grid draws: chips on their days, multi-day tasks as bars across
// the week rows, the month list of the side panel, and the day under a point.

export const MAX_LANES = 2;
/** The chips a day shows at most. */
export const CHIPS_SHOWN = 2;
export const LANE_PX = 17;
// A cell: 1 px border, 3 px padding above and below, the 20 px head, 2 px
// over the body; a chip line is 16 px and 1 px of gap.
const CELL_FRAME_PX = 1 + 6 + 20 + 2;
const CHIP_LINE_PX = 17;

/** How many whole chip lines a cell of a week row `rowHeight` px high has below `lanes` bar lanes. */
export function chipLines(rowHeight: number, lanes: number): number {
  return Math.max(0, Math.floor((rowHeight - CELL_FRAME_PX - lanes * LANE_PX + 1) / CHIP_LINE_PX));
}

/**
 * The chips a day with `count` of them shows in `lines` lines: at most two,
 * and one line fewer when some are left over, for the "+n" of the rest.
 */
export function chipsShown(count: number, lines: number): number {
  const shown = Math.min(count, CHIPS_SHOWN, lines);
  return shown < count && shown >= lines ? Math.max(0, lines - 1) : shown;
}

/** A multi-day task's piece in one week row: columns 0 (Monday) … 6. */
export interface SpanBar {
  task: Task;
  first: number;
  last: number;
  lane: number;
  /** The task starts before the row's Monday / ends after its Sunday. */
  contLeft: boolean;
  contRight: boolean;
}

export const isSpan = (task: Task) =>
  !isSeries(task) && !!task.due_date && !!task.end_date && task.end_date > task.due_date;

export const byStart = (a: Task, b: Task) => (a.due_date! < b.due_date! ? -1 : a.due_date! > b.due_date! ? 1 : 0);

/** Stored tasks that are drawn as bars (done ones too), by start date. */
export function spanTasksOf(tasks: readonly Task[]): Task[] {
  return tasks.filter(isSpan).sort(byStart);
}

/** The bars of the week that starts on `monday`: at most two lanes; a task with no free lane gets none. */
export function weekBars(monday: string, spans: readonly Task[]): SpanBar[] {
  const sunday = shiftDate(monday, 6);
  const laneEnds = Array<number>(MAX_LANES).fill(-1);
  const bars: SpanBar[] = [];
  for (const task of spans) {
    const start = task.due_date!;
    const end = task.end_date!;
    if (end < monday || start > sunday) continue;
    const first = Math.max(0, daysBetween(start, monday));
    const last = Math.min(6, daysBetween(end, monday));
    const lane = laneEnds.findIndex((laneEnd) => laneEnd < first);
    if (lane < 0) continue;
    laneEnds[lane] = last;
    bars.push({ task, first, last, lane, contLeft: start < monday, contRight: end > sunday });
  }
  return bars;
}

// A day's list the index carried over from before a change, with the same bars, gives the same chips.
const chipsOfDay = new WeakMap<
  readonly TaskInstance[],
  { spanIds: ReadonlySet<string>; chips: readonly TaskInstance[] }
>();

/** A day's chips: its instances without the multi-day tasks, which are bars. */
export function chipsOf(instances: InstanceIndex, date: string, spanIds: ReadonlySet<string>): readonly TaskInstance[] {
  const day = instances.byDate.get(date);
  if (!day || spanIds.size === 0) return day ?? [];
  const known = chipsOfDay.get(day);
  if (known && known.spanIds === spanIds) return known.chips;
  const chips = day.filter((task) => !spanIds.has(task.id));
  chipsOfDay.set(day, { spanIds, chips });
  return chips;
}

export interface MonthListGroup {
  date: string;
  items: TaskInstance[];
}

/** Every date of the month with its instances; a multi-day task only under its first day in the month. */
export function monthList(
  monthDates: readonly string[],
  instances: InstanceIndex,
  spanIds: ReadonlySet<string>,
): MonthListGroup[] {
  const firstOfMonth = monthDates[0];
  const groups: MonthListGroup[] = [];
  for (const date of monthDates) {
    const items = (instances.byDate.get(date) ?? []).filter(
      (task) => !spanIds.has(task.id) || (task.due_date! > firstOfMonth ? task.due_date! : firstOfMonth) === date,
    );
    if (items.length > 0) groups.push({ date, items: items.sort(compareMonthList) });
  }
  return groups;
}

export interface GridGeometry {
  left: number;
  top: number;
  width: number;
  height: number;
  /** Each week row's vertical extent. */
  rows: readonly { top: number; bottom: number }[];
}

/** The date under a point of the grid, or null outside it. */
export function dateAtPoint(
  x: number,
  y: number,
  grid: GridGeometry,
  weeks: readonly (readonly string[])[],
): string | null {
  const column = Math.floor(((x - grid.left) / grid.width) * 7);
  if (!(column >= 0 && column <= 6)) return null;
  let row = grid.rows.findIndex((extent) => y >= extent.top && y < extent.bottom);
  if (row < 0) row = Math.floor(((y - grid.top) / grid.height) * weeks.length);
  if (!(row >= 0 && row < weeks.length)) return null;
  return weeks[row][column] ?? null;
}

/** A bar's range while one of its ends is dragged: the moved end never passes the other. */
export function provisionalRange(task: Task, end: 'l' | 'r', date: string): { start: string; end: string } {
  const start = task.due_date!;
  const last = task.end_date!;
  if (end === 'l') return { start: date < last ? date : last, end: last };
  return { start, end: date > start ? date : start };
}
