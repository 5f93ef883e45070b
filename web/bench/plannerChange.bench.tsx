// @vitest-environment jsdom
import { act, createElement } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterAll, bench, describe } from 'vitest';
import type { FakeHost } from '../src/bridge/fakeHost';
import { applyLanguageSetting } from '../src/i18n';
import { StoreProvider } from '../src/model';
import { installTaskHost, type TaskHostState } from '../src/model/testing/fakeTaskHost';
import type { Task } from '../src/model/types';
import { CalendarPage } from '../src/pages/main/calendar/CalendarPage';
import { ListPage } from '../src/pages/main/list/ListPage';
import { MainWidget } from '../src/pages/main/MainWidget';
import { MatrixPage } from '../src/pages/main/matrix/MatrixPage';
import { Note } from '../src/pages/note';
import { makeBenchStore } from './pageModelFixture';
import { benchHost, loadAverage, median } from './plannerHarness';

// What one change costs the page's main thread: a "tasks:updated" as the
// host sends it to a page holding the last list (the changed task at its
// place), handed to the mounted page's channel as JSON text, applied there and
// redrawn, in turn a title edited, a task ticked and a task created, each
// beside the same page at 20 tasks in the same run. The whole store's
// JSON.parse is printed beside it for scale: what each change cost before.
// The widget's focus view, the planner's list, matrix and month, and a sticky
// note (today's tasks of every list, its own page and store), at 2,000 and
// 10,000 tasks. Printed at the end: each median beside its goal (≤ 50 ms at
// 2,000 tasks, ≤ 150 ms at 10,000), with the load average.
(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
applyLanguageSetting('zh');

const GOALS: Record<number, number> = { 2000: 50, 10_000: 150 };
const COUNTS = [20, 2000, 10_000];
const VIEWS = ['focus', 'list', 'matrix', 'calendar', 'note'] as const;
const PAGES = { list: ListPage, matrix: MatrixPage, calendar: CalendarPage };
const NOTE = 'note-1';
const samples = new Map<string, number[]>();
const parseShare = new Map<string, number[]>();
const loads: string[] = [];

interface Mounted {
  host: FakeHost;
  state: TaskHostState;
  root: Root;
  serial: number;
  version: number;
}
let mounted: Mounted | null = null;
let lastVersion = 0;

async function mount(view: (typeof VIEWS)[number], count: number) {
  const { tasks, exceptions } = makeBenchStore(count);
  const settings = {
    language: 'zh',
    theme: 'light',
    detail_pinned: true,
    nav_page: view === 'focus' || view === 'note' ? 'calendar' : view,
    note_windows: [{ label: NOTE, x: -1, y: -1, w: -1, h: -1, scope: 'all', anchor_date: null, visible: true }],
  };
  const { host, state } = installTaskHost({
    tasks,
    exceptions,
    settings,
    mode: view === 'focus' ? 'focus' : 'expanded',
  });
  const root = createRoot(benchHost());
  const page =
    view === 'note'
      ? createElement(Note, { label: NOTE })
      : createElement(MainWidget, { views: { plannerPages: PAGES } });
  act(() => root.render(createElement(StoreProvider, null, page)));
  // The list the page holds from here on, as an event with its version (the
  // reply to its own ask, which comes after, is then left aside). Versions go
  // on across mounts: the page channel outlives them.
  const version = ++lastVersion;
  act(() =>
    deliver(JSON.stringify({ kind: 'event', event: 'tasks:updated', payload: { tasks, exceptions }, version })),
  );
  await act(() => host.settle());
  mounted = { host, state, root, serial: 0, version };
}

function unmount() {
  if (!mounted) return;
  const { root, host } = mounted;
  act(() => root.unmount());
  host.uninstall();
  mounted = null;
}

/** The next change in turn: a title edited, a task ticked, a task created; and where the changed task is. */
function change(state: TaskHostState, serial: number): { tasks: Task[]; at: number } {
  const tasks = [...state.tasks];
  const index = (serial * 7919) % tasks.length;
  const task = tasks[index];
  if (serial % 3 === 0) tasks[index] = { ...task, title: `${task.title}·` };
  else if (serial % 3 === 1) tasks[index] = { ...task, is_completed: !task.is_completed };
  else return { tasks: [...tasks, { ...task, id: `made-${serial}`, title: `新任务 ${serial}` }], at: tasks.length };
  return { tasks, at: index };
}

/** The page channel's entry, which the host calls with each message as JSON text. */
const deliver = (text: string) => window.__velquistHost!.deliver(text);

function oneChange(key: string) {
  const current = mounted!;
  const { tasks, at } = change(current.state, ++current.serial);
  current.state.tasks = tasks;
  const changes = { lists: { tasks: { put: [[at, tasks[at]]] } } };
  const base = current.version;
  current.version = lastVersion = base + 1;
  const text = JSON.stringify({ kind: 'event', event: 'tasks:updated', payload: changes, version: base + 1, base });
  const started = performance.now();
  act(() => deliver(text));
  samples.get(key)!.push(performance.now() - started);
  // The whole store's parse, for scale: what each change cost the page before it came as changes.
  const whole = JSON.stringify({ tasks, exceptions: current.state.exceptions });
  const parseStarted = performance.now();
  JSON.parse(whole);
  parseShare.get(key)!.push(performance.now() - parseStarted);
}

const OPTIONS = { time: 2000, iterations: 6, warmupTime: 300, warmupIterations: 3 };

for (const view of VIEWS) {
  const name = view === 'focus' ? "the widget's focus view" : view === 'note' ? 'a note' : `the planner's ${view}`;
  describe(`one change, ${name}`, () => {
    for (const count of COUNTS) {
      const key = `${view}/${count}`;
      samples.set(key, []);
      parseShare.set(key, []);
      bench(`${view}, ${count} tasks`, () => oneChange(key), {
        ...OPTIONS,
        setup: async () => {
          loads.push(loadAverage());
          unmount();
          await mount(view, count);
        },
        teardown: unmount,
      });
    }
  });
}

afterAll(() => {
  const lines = VIEWS.flatMap((view) => {
    const base = median(samples.get(`${view}/20`)!);
    return COUNTS.slice(1).map((count) => {
      const key = `${view}/${count}`;
      const figure = median(samples.get(key)!);
      const goal = GOALS[count];
      return (
        `one change, ${view} at ${count} tasks: median ${figure.toFixed(1)} ms blocked ` +
        `(the whole store's JSON.parse, for scale: ${median(parseShare.get(key)!).toFixed(1)} ms; ` +
        `goal ≤ ${goal} ms: ${figure <= goal ? 'met' : 'missed'}), ${(figure / base).toFixed(2)}× the same page at 20 tasks (${base.toFixed(1)} ms)`
      );
    });
  });
  console.log(['', ...lines, `load average during the runs: ${loads.join(', ')}`].join('\n'));
});
