import { createElement, type ReactNode } from 'react';
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import { loadavg } from 'node:os';
import type { TaskActions } from '../src/model/actions';
import { buildStoreValue, FixedStoreProvider, type StoreValue } from '../src/model/store';
import type { PlannerPageProps } from '../src/pages/main/mainViews';
import { BENCH_TODAY, makeBenchStore } from './pageModelFixture';

// What the planner's page benches share: a store of the fixture's tasks, the
// page's props, and drawing a page once from nothing.

export function makeStoreValue(count = 2000): StoreValue {
  const { tasks, exceptions } = makeBenchStore(count);
  return buildStoreValue({
    tasks,
    exceptions,
    today: BENCH_TODAY,
    settings: { language: 'zh', detail_pinned: true },
    actions: {} as TaskActions,
  });
}

const noop = () => undefined;
export const plannerProps: PlannerPageProps = {
  navigation: {
    selectedDate: BENCH_TODAY,
    monthCursor: new Date(2025, 5, 1),
    selectDate: noop,
    leaveMonthMode: noop,
    changeMonth: noop,
    showDate: noop,
  },
  onOpenTask: noop,
  onNewTaskAt: noop,
  onNewTask: noop,
};

let host: HTMLElement | null = null;
/** The element pages are drawn into, made once. */
export function benchHost(): HTMLElement {
  if (!host) {
    host = document.createElement('div');
    document.body.append(host);
  }
  return host;
}

/** Mounts a tree synchronously, then takes it down again. */
export function drawOnce(tree: ReactNode) {
  const root = createRoot(benchHost());
  flushSync(() => root.render(tree));
  root.unmount();
}

export const withStore = (value: StoreValue, page: ReactNode) =>
  createElement(FixedStoreProvider, { value, children: page });

/** The one-minute load average, as the figures are printed beside it. */
export const loadAverage = () => loadavg()[0].toFixed(1);

/** Median of samples in milliseconds. */
export function median(samples: readonly number[]): number {
  const sorted = [...samples].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)] ?? NaN;
}
