import { toDateText, monthGrid } from '../src/model/dates';
import { deriveViews } from '../src/model/derivedViews';
import { expandOccurrences, indexExceptions } from '../src/model/occurrences';
import { withDefaults } from '../src/model/settings';
import { BENCH_TODAY, makeBenchStore } from './pageModelFixture';

// What a page does when the tasks change and a month is on screen: unfold the
// series, fill the 6-week grid with its instances and dots, derive the focus
// lists. Shared by the Vitest bench (Node) and the JavaScriptCore run.
export function makeMonthView(): () => number {
  const { tasks, exceptions } = makeBenchStore();
  const settings = withDefaults({});
  const gridDates = monthGrid(2025, 6).flat().map(toDateText);
  return () => {
    const index = indexExceptions(exceptions);
    const instances = expandOccurrences(tasks, index, BENCH_TODAY);
    const views = deriveViews(tasks, index, instances, settings, BENCH_TODAY);
    let shown = 0;
    for (const date of gridDates) shown += (instances.byDate.get(date)?.length ?? 0) + (views.dotsByDate.get(date) ?? 0);
    return shown;
  };
}
