import { bench, describe } from 'vitest';
import { toDateText, monthGrid } from '../src/model/dates';
import { deriveViews } from '../src/model/derivedViews';
import { expandOccurrences, indexExceptions } from '../src/model/occurrences';
import { withDefaults } from '../src/model/settings';
import { BENCH_TODAY, makeBenchStore } from './pageModelFixture';

// What a page does when the tasks change and a month is on screen: unfold the
// series, fill the 6-week grid with its instances and dots, derive the focus lists.
const { tasks, exceptions } = makeBenchStore();
const settings = withDefaults({});
const gridDates = monthGrid(2025, 6).flat().map(toDateText);

function monthView() {
  const index = indexExceptions(exceptions);
  const instances = expandOccurrences(tasks, index, BENCH_TODAY);
  const views = deriveViews(tasks, index, instances, settings, BENCH_TODAY);
  let shown = 0;
  for (const date of gridDates) shown += (instances.byDate.get(date)?.length ?? 0) + (views.dotsByDate.get(date) ?? 0);
  return shown;
}

// Long enough for the engine to settle: the first runs measure the compiler, not the model.
const OPTIONS = { time: 3000, warmupTime: 1500, warmupIterations: 20 };

describe('page model, 2,000 tasks (500 recurring)', () => {
  bench(
    'month view: unfold, 42 grid days, dots, focus lists',
    () => {
      monthView();
    },
    OPTIONS,
  );
  bench(
    'whole window: every one of the 733 days',
    () => {
      const instances = expandOccurrences(tasks, exceptions, BENCH_TODAY);
      instances.byDate.dates();
    },
    OPTIONS,
  );
});
