// @vitest-environment jsdom
import { act, createElement } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterAll, bench, describe } from 'vitest';
import type { Idea } from '../src/bridge';
import { installFakeHost, type FakeHost } from '../src/bridge/fakeHost';
import { applyLanguageSetting } from '../src/i18n';
import { IdeaLibraryView } from '../src/pages/ideas';
import { loadAverage, median } from './plannerHarness';

// The idea library opening (mounted until its first cards are drawn) and
// entering batch selection, at 1,000 ideas, beside the same at 20 ideas in the
// same run: only the cards near the screen are drawn, and every drawn card
// shows its tick box, so both costs follow the cards drawn, not the ideas held.
// Printed at the end: each median beside the goal (≤ 150 ms), with the load average.
(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
applyLanguageSetting('zh');

const GOAL_MS = 150;
const COUNTS = [20, 1000];
const stamp = (i: number) =>
  `2025-${String(1 + (i % 12)).padStart(2, '0')}-${String(1 + (i % 28)).padStart(2, '0')}T08:00:00+08:00`;
const makeIdeas = (count: number): Idea[] =>
  Array.from({ length: count }, (_, i) => ({
    id: `idea-${i}`,
    title: `灵感 ${i}`,
    content: `第 ${i} 条灵感的内容，记下来以后再看。`.repeat(1 + (i % 3)),
    tags: [`tag${i % 20}`],
    created_at: stamp(i),
    updated_at: stamp(i + 1),
    attachments: [],
  }));

const samples = new Map<number, number[]>(COUNTS.map((count) => [count, []]));
const openings = new Map<number, number[]>(COUNTS.map((count) => [count, []]));
const loads: string[] = [];
let mounted: { root: Root; host: FakeHost } | null = null;

async function mount(count: number) {
  const ideas = makeIdeas(count);
  const host = installFakeHost(window, {
    label: 'inspiration-main',
    handlers: {
      get_settings: () => ({ theme: 'light', opacity: 0.8, hotkey_quick: 'alt+c' }),
      idea_list: () => ideas,
      canvas_list: () => [],
      idea_report_selection: () => null,
      inspiration_drop_install: () => null,
    },
  });
  const element = document.createElement('div');
  document.body.append(element);
  const root = createRoot(element);
  const noop = () => undefined;
  const started = performance.now();
  act(() => root.render(createElement(IdeaLibraryView, { onToast: noop, onDeleteRequest: noop, onTaskRequest: noop })));
  for (let round = 0; round < 1000 && !document.querySelector('[data-idea-id]'); round++) {
    await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
  }
  openings.get(count)!.push(performance.now() - started);
  mounted = { root, host };
}

function unmount() {
  if (!mounted) return;
  act(() => mounted!.root.unmount());
  mounted.host.uninstall();
  document.body.replaceChildren();
  mounted = null;
}

const selectButton = () =>
  [...document.querySelectorAll<HTMLButtonElement>('.lh-button')].find((button) =>
    /批量选择/.test(button.textContent ?? ''),
  )!;

const OPTIONS = { time: 2000, iterations: 6, warmupTime: 300, warmupIterations: 3 };

describe('idea library: batch selection on and off', () => {
  for (const count of COUNTS) {
    bench(
      `${count} ideas`,
      () => {
        const started = performance.now();
        act(() => selectButton().click());
        samples.get(count)!.push(performance.now() - started);
        act(() => selectButton().click());
      },
      {
        ...OPTIONS,
        setup: async () => {
          loads.push(loadAverage());
          unmount();
          await mount(count);
        },
        teardown: unmount,
      },
    );
  }
});

describe('idea library: opening', () => {
  for (const count of COUNTS) {
    bench(
      `${count} ideas`,
      async () => {
        unmount();
        await mount(count);
      },
      {
        ...OPTIONS,
        setup: () => void loads.push(loadAverage()),
        teardown: unmount,
      },
    );
  }
});

function line(what: string, measured: Map<number, number[]>) {
  const base = median(measured.get(20)!);
  const figure = median(measured.get(1000)!);
  return (
    `${what}, 1,000 ideas: median ${figure.toFixed(1)} ms (goal ≤ ${GOAL_MS} ms: ${figure <= GOAL_MS ? 'met' : 'missed'}), ` +
    `${(figure / base).toFixed(2)}× the same at 20 ideas (${base.toFixed(1)} ms)`
  );
}

afterAll(() => {
  console.log(
    [
      '',
      line('opening (mounted until its first cards are drawn)', openings),
      line('entering batch selection', samples),
      `load average during the runs: ${loads.join(', ')}`,
    ].join('\n'),
  );
});
