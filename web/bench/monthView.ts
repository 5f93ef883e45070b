import { toDateText, monthGrid } from '../src/model/dates';
import { deriveViews } from '../src/model/derivedViews';
import { expandOccurrences, indexExceptions } from '../src/model/occurrences';
import { BENCH_TODAY, makeBenchStore } from './pageModelFixture';

// What the widget does when the tasks change and its month is on screen:
// unfold the series, derive today's and the focus lists, count the 6-week
// grid's dots (MiniCalendar). With `chips`, each grid day's instances are made
// as well, as the planner's calendar shows them. Shared by the Vitest bench
// (Node) and the JavaScriptCore run.
export function makeMonthView(chips = false): () => number {
  const { tasks, exceptions } = makeBenchStore();
  // The default focus settings, written out: the settings module brings in the page's bridge, which needs a window.
  const settings = { focus_high_only: false, focus_categories: ['work', 'personal', 'other'] };
  const gridDates = monthGrid(2025, 6).flat().map(toDateText);
  return () => {
    const index = indexExceptions(exceptions);
    const instances = expandOccurrences(tasks, index, BENCH_TODAY);
    const views = deriveViews(tasks, index, instances, settings, BENCH_TODAY);
    let shown = 0;
    for (const date of gridDates) {
      shown += (views.dotsByDate.get(date) ?? 0) + views.todayTasks.length;
      if (chips) shown += instances.byDate.get(date)?.length ?? 0;
    }
    return shown;
  };
}
