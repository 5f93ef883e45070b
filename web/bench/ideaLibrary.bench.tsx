// @vitest-environment jsdom
import { act, createElement, type ReactNode } from 'react';
import { flushSync } from 'react-dom';
import { createRoot, type Root } from 'react-dom/client';
import { bench, describe, vi } from 'vitest';
import type { Idea } from '../src/bridge';
import { installFakeHost } from '../src/bridge/fakeHost';
import { applyLanguageSetting } from '../src/i18n';
import { IdeaLibraryView } from '../src/pages/ideas';
import { buildEntries, SEARCH_DEBOUNCE_MS } from '../src/pages/ideas/libraryEntries';

// The idea library with 10,000 ideas: its first screen drawn from nothing
// (load through the host channel, sort, header, cards) and a filter by one tag
// (search, reload, redraw, and back), each beside a bare React render of the
// same cards made in the same run: the figure is the ratio.
(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
applyLanguageSetting('zh');

const TAGS = Array.from({ length: 20 }, (_, i) => `tag${i}`);
const stamp = (i: number) =>
  `2025-${String(1 + (i % 12)).padStart(2, '0')}-${String(1 + (i % 28)).padStart(2, '0')}T${String(i % 24).padStart(2, '0')}:00:00+08:00`;
const ideas: Idea[] = Array.from({ length: 10_000 }, (_, i) => ({
  id: `idea-${i}`,
  title: i % 7 === 0 ? '' : `灵感 ${i}`,
  content: `第 ${i} 条灵感的内容，记下来以后再看。`.repeat(1 + (i % 3)),
  tags: [TAGS[i % TAGS.length]],
  created_at: stamp(i),
  updated_at: stamp(i + 1),
  attachments: Array.from({ length: i % 4 }, (_, n) => ({
    id: `a-${i}-${n}`,
    idea_id: `idea-${i}`,
    kind: n === 0 ? 'link' : 'file',
    name: `附件 ${n}`,
    source_path: n === 0 ? null : `/home/u/file-${n}.pdf`,
    local_path: null,
    url: n === 0 ? 'https://example.com/' : null,
    position: n,
    created_at: stamp(i),
  })),
}));
const TAG = 'tag3';
const tagged = ideas.filter((idea) => idea.tags.includes(TAG));

installFakeHost(window, {
  label: 'inspiration-main',
  handlers: {
    get_settings: () => ({ theme: 'light', opacity: 0.8, hotkey_quick: 'alt+c' }),
    idea_list: (args) => (args.query === TAG ? tagged : ideas),
    canvas_list: () => [],
    idea_report_selection: () => null,
    inspiration_drop_install: () => null,
  },
});

const host = document.createElement('div');
document.body.append(host);
const noop = () => undefined;
const view = () => createElement(IdeaLibraryView, { onToast: noop, onDeleteRequest: noop, onTaskRequest: noop });
const shownCards = () => host.querySelectorAll('[data-idea-id]');
/** The cards the view draws on its first screen (those near the screen only), for the bare render to match. */
let firstCount = 0;
const firstDrawn = (first: string) => () => {
  const cards = shownCards();
  if (cards[0]?.getAttribute('data-idea-id') !== first) return false;
  firstCount = cards.length;
  return true;
};

/** Waits for the host's answers and the redraw that follows them. */
async function settle(done: () => boolean) {
  for (let round = 0; round < 1000 && !done(); round++) {
    await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
  }
  if (!done()) throw new Error('the library did not draw');
}

async function firstScreen() {
  const root = createRoot(host);
  act(() => root.render(view()));
  await settle(firstDrawn(sortedAll[0].id));
  act(() => root.unmount());
}

let mounted: Root | null = null;
async function mountedView() {
  if (mounted) return;
  mounted = createRoot(host);
  act(() => mounted!.render(view()));
  await settle(firstDrawn(sortedAll[0].id));
}

const search = () => host.querySelector<HTMLInputElement>('.sf-input')!;
function type(text: string) {
  const field = search();
  const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
  act(() => {
    setter.call(field, text);
    field.dispatchEvent(new Event('input', { bubbles: true }));
  });
  // The search pause is the page's own wait, not drawing: skipped.
  act(() => {
    vi.advanceTimersByTime(SEARCH_DEBOUNCE_MS);
  });
}

async function tagFilter() {
  await mountedView();
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
  try {
    type(TAG);
  } finally {
    vi.useRealTimers();
  }
  await settle(() => shownCards()[0]?.getAttribute('data-idea-id') === sortedTagged[0].id);
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
  try {
    type('');
  } finally {
    vi.useRealTimers();
  }
  await settle(() => shownCards()[0]?.getAttribute('data-idea-id') === sortedAll[0].id);
}

const el = (tag: string, className: string, children?: ReactNode, key?: string) =>
  createElement(tag, { className, key }, children);

/** The elements an idea card draws (title, time, content, markers), without its logic. */
const bareCard = (idea: Idea) =>
  el(
    'div',
    'ic-card',
    [
      el(
        'div',
        'ic-head',
        [
          el('span', 'ic-title', idea.title || '未命名灵感', 't'),
          el('span', 'ic-time', idea.created_at.slice(5, 16), 'd'),
        ],
        'h',
      ),
      idea.content ? el('div', 'ic-content', idea.content, 'c') : null,
      idea.attachments.length > 0
        ? el(
            'div',
            'ic-chips',
            idea.attachments.map((attachment) =>
              el('span', 'ic-chip', attachment.kind === 'link' ? '🔗' : '📄', attachment.id),
            ),
            'm',
          )
        : null,
    ],
    idea.id,
  );
const sorted = (list: Idea[]) =>
  buildEntries(list, [], 'created_desc').flatMap((entry) => (entry.kind === 'idea' ? [entry.idea] : []));
const sortedAll = sorted(ideas);
const sortedTagged = sorted(tagged);
const bareList = (list: Idea[]) => el('div', 'lc-list', list.slice(0, firstCount).map(bareCard));

function bareFirstScreen() {
  const root = createRoot(host);
  flushSync(() => root.render(bareList(sortedAll)));
  root.unmount();
}

let bareRoot: Root | null = null;
function bareTagFilter() {
  bareRoot ??= createRoot(host);
  flushSync(() => bareRoot!.render(bareList(sortedTagged)));
  flushSync(() => bareRoot!.render(bareList(sortedAll)));
}

const OPTIONS = { time: 6000, warmupTime: 1500, warmupIterations: 3 };

const reply = JSON.stringify({ kind: 'reply', id: 1, ok: true, value: ideas });

describe('idea library, 10,000 ideas: first screen', () => {
  bench('library view: load, sort, header, first cards', firstScreen, OPTIONS);
  bench('the host reply alone: JSON.parse of the 10,000 ideas', () => void JSON.parse(reply), OPTIONS);
  bench('bare React: the same cards, no logic', bareFirstScreen, OPTIONS);
});

describe(`idea library, 10,000 ideas: filter by a tag (${tagged.length} match) and back`, () => {
  bench('library view: search, reload, redraw', tagFilter, {
    ...OPTIONS,
    teardown: () => {
      if (mounted) act(() => mounted!.unmount());
      mounted = null;
    },
  });
  bench('bare React: the same cards swapped twice, no logic', bareTagFilter, {
    ...OPTIONS,
    teardown: () => {
      bareRoot?.unmount();
      bareRoot = null;
    },
  });
});
