// @vitest-environment jsdom
import { createElement, type ReactNode } from 'react';
import { bench, describe } from 'vitest';
import { monthGrid, toDateText } from '../src/model/dates';
import { taskBucket } from '../src/model/taskRules';
import type { Task } from '../src/model/types';
import { CalendarPage } from '../src/pages/main/calendar/CalendarPage';
import { ListPage } from '../src/pages/main/list/ListPage';
import { BENCH_TODAY } from './pageModelFixture';
import { drawOnce, makeStoreValue, plannerProps, withStore as withStoreValue } from './plannerHarness';

// The planner's two busiest pages drawn from nothing for the 2,000-task store,
// each beside a bare React render of the elements they show (the same cells,
// chips and rows with their texts, without hooks, selectors or handlers) made
// in the same run: the figure is the ratio.
const value = makeStoreValue();
const { tasks } = value;
const props = plannerProps;
const withStore = (page: ReactNode) => withStoreValue(value, page);
const el = (tag: string, className: string, children?: ReactNode, key?: string) =>
  createElement(tag, { className, key }, children);

/** The elements a task row draws (checkbox, dot, title, tags), without its logic. */
const bareRow = (task: Task) =>
  el(
    'div',
    'task-row',
    [
      el('button', 'task-row-checkbox', null, 'c'),
      el(
        'div',
        'task-row-main',
        [
          el(
            'div',
            'task-row-title-line',
            [el('span', 'cat-dot', null, 'd'), el('span', 'title', task.title, 't')],
            'l',
          ),
          el('div', 'task-row-tags', task.due_time ? el('span', 'tag', task.due_time) : null, 'g'),
        ],
        'm',
      ),
    ],
    task.id,
  );

// The month's 42 days as the page draws them (number, two chips and the count of the rest),
// the bars' rows, and the selected day's rows in the panel.
const weeks = monthGrid(2025, 6).map((week) => week.map(toDateText));
function bareMonth() {
  const rows = weeks.map((week) =>
    el(
      'div',
      'week',
      week.map((date) => {
        const day = value.instances.byDate.get(date) ?? [];
        return el(
          'div',
          'cell',
          [
            el('div', 'head', el('span', 'number', date.slice(8)), 'h'),
            el(
              'div',
              'body',
              [
                ...day.slice(0, 2).map((task) => el('div', 'chip', task.title, task.id)),
                day.length > 2 ? el('span', 'more', `+${day.length - 2}`, 'more') : null,
              ],
              'b',
            ),
          ],
          date,
        );
      }),
      week[0],
    ),
  );
  const panel = (value.instances.byDate.get(BENCH_TODAY) ?? []).map(bareRow);
  return el('div', 'page', [el('div', 'grid', rows, 'grid'), el('div', 'panel', panel, 'panel')]);
}

// Every stored task that the list page shows (all but the done ones), as task rows.
const listed = tasks.filter((task) => taskBucket(task, BENCH_TODAY) !== 'done');
const bareList = () => el('div', 'page', listed.map(bareRow));

const OPTIONS = { time: 6000, warmupTime: 1500, warmupIterations: 5 };

describe('calendar month, 2,000 tasks (500 recurring)', () => {
  bench(
    'calendar page: grid, bars, chips, pinned day panel',
    () => drawOnce(withStore(createElement(CalendarPage, props))),
    OPTIONS,
  );
  bench('bare React: the same cells, chips and panel rows, no logic', () => drawOnce(bareMonth()), OPTIONS);
});

describe(`list page, 2,000 tasks (${listed.length} listed)`, () => {
  bench(
    'list page: folder tree, groups, task rows',
    () => drawOnce(withStore(createElement(ListPage, props))),
    OPTIONS,
  );
  bench('bare React: the same task rows, no logic', () => drawOnce(bareList()), OPTIONS);
});
