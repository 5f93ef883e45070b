import { bench, describe } from 'vitest';
import { expandOccurrences } from '../src/model/occurrences';
import { makeMonthView } from './monthView';
import { BENCH_TODAY, makeBenchStore } from './pageModelFixture';

const { tasks, exceptions } = makeBenchStore();
const monthView = makeMonthView();
const plannerMonth = makeMonthView(true);

// Long enough for the engine to settle: the first runs measure the compiler, not the model.
const OPTIONS = { time: 3000, warmupTime: 1500, warmupIterations: 20 };

describe('page model, 2,000 tasks (500 recurring)', () => {
  bench(
    "month view: unfold, today's and focus lists, 42 grid days' dots",
    () => {
      monthView();
    },
    OPTIONS,
  );
  bench(
    "the planner's month: the same with each grid day's instances made",
    () => {
      plannerMonth();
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
