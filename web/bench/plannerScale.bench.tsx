// @vitest-environment jsdom
import { createElement, type ComponentType } from 'react';
import { afterAll, bench, describe } from 'vitest';
import { CalendarPage } from '../src/pages/main/calendar/CalendarPage';
import { ListPage } from '../src/pages/main/list/ListPage';
import type { PlannerPageProps } from '../src/pages/main/mainViews';
import { MatrixPage } from '../src/pages/main/matrix/MatrixPage';
import { drawOnce, loadAverage, makeStoreValue, median, plannerProps, withStore } from './plannerHarness';

// Opening the planner's list, matrix and month at 2,000 and 10,000 tasks, each
// beside the same page opened with 20 tasks in the same run: long lists draw
// only what is on screen, so the ratio stays near 1 as the rows grow.
// Printed at the end: each median beside its goal, with the load average.
const GOAL_MS = 150;
const COUNTS = [20, 2000, 10_000];
const PAGES: [string, ComponentType<PlannerPageProps>][] = [
  ['list', ListPage],
  ['matrix', MatrixPage],
  ['month', CalendarPage],
];
const stores = new Map(COUNTS.map((count) => [count, makeStoreValue(count)]));
const samples = new Map<string, number[]>();
const loads: string[] = [];

const OPTIONS = { time: 3000, iterations: 5, warmupTime: 500, warmupIterations: 3 };

for (const [name, Page] of PAGES) {
  describe(`the planner's ${name}, opened`, () => {
    for (const count of COUNTS) {
      const key = `${name}/${count}`;
      samples.set(key, []);
      bench(
        `${name}, ${count} tasks`,
        () => {
          const started = performance.now();
          drawOnce(withStore(stores.get(count)!, createElement(Page, plannerProps)));
          samples.get(key)!.push(performance.now() - started);
        },
        { ...OPTIONS, setup: () => void loads.push(loadAverage()) },
      );
    }
  });
}

afterAll(() => {
  const lines = PAGES.flatMap(([name]) => {
    const base = median(samples.get(`${name}/20`)!);
    return COUNTS.slice(1).map((count) => {
      const figure = median(samples.get(`${name}/${count}`)!);
      const goal = count === 2000 ? ` (goal ≤ ${GOAL_MS} ms: ${figure <= GOAL_MS ? 'met' : 'missed'})` : '';
      return `opening the ${name} at ${count} tasks: median ${figure.toFixed(1)} ms${goal}, ${(figure / base).toFixed(2)}× the same page at 20 tasks (${base.toFixed(1)} ms)`;
    });
  });
  console.log(['', ...lines, `load average during the runs: ${loads.join(', ')}`].join('\n'));
});
