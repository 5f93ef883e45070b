// Page script of bench/page_costs.sh, run in every window once its page has
// loaded (the bench puts `const BENCH = {...}` and bench/probe_tools.js in
// front of it). Every page keeps a 10 ms heartbeat and logs each gap longer
// than 13 ms as "gap <start, epoch ms> <length ms>": the longest gap in a step is how long
// that page's main thread was blocked. The widget's page drives the run
// through its own command calls and logs "step <name> <epoch ms>" and
// "end <name> <epoch ms>" around each; the bench reads the gaps between them.
// The program's views share one web process, so one main thread: a figure
// is the work of every page open at the time.
(function probe() {
  if (!window.lumbrook || !window.__VELQUIST__ || !document.body) return setTimeout(probe, 50);
  const api = window.lumbrook;
  const { label, token } = window.__VELQUIST__;

  let last = performance.now();
  setInterval(() => {
    const t = performance.now();
    if (t - last > 13) report(`gap ${Math.round(performance.timeOrigin + last)} ${Math.round(t - last)}`);
    last = t;
  }, 10);

  const hex = (i, width) => i.toString(16).padStart(width, '0');
  const taskId = (i) => `${hex(i, 8)}-0000-4000-8000-${hex(i, 12)}`;
  const fail = (error) => report(`failed ${error.message ?? error}`);

  // A note: makes the change "from another window" when the widget's page asks
  // for it. The pages talk over a BroadcastChannel: polling the shared local
  // storage blocked every page's thread on the storage process, which the
  // heartbeat counted as the change's cost.
  const bench = new BroadcastChannel('vq-bench');
  if (label.startsWith('note-')) {
    bench.onmessage = ({ data }) => {
      if (data.go === undefined) return;
      const { n, id, title } = data.go;
      api.updateTask(id, { title }).then(() => bench.postMessage({ done: n }), fail);
    };
    until('note rows', () => $('[data-testid="note-row"]'))
      .then(() => bench.postMessage({ note: 'ready' }))
      .catch(fail);
    return;
  }

  // The library: when its cards were first seen, then entering and leaving
  // batch selection a few times.
  if (label === 'inspiration-main') {
    const seenAtStart = Boolean($('[data-idea-id]'));
    const select = () => [...document.querySelectorAll('.lh-button')].find((b) => /批量选择/.test(b.textContent));
    (async () => {
      await until('idea cards', () => $('[data-idea-id]'));
      await painted();
      report(
        `library drawn ${now()} navigation ${Math.round(performance.timeOrigin)} ${seenAtStart ? 'before' : 'after'}`,
      );
      await sleep(BENCH.settle);
      for (let r = 1; r <= BENCH.reps + 1; r++) {
        const button = await until('select button', select);
        report(`step library-select ${r} ${now()}`);
        const t0 = performance.now();
        button.click();
        await painted();
        report(`took library-select ${r} ${Math.round(performance.now() - t0)}`);
        await sleep(BENCH.settle);
        report(`end library-select ${r} ${now()}`);
        (await until('select button', select)).click();
        await sleep(BENCH.settle);
      }
      report('library done');
    })().catch(fail);
    return;
  }
  if (label !== 'main') return;

  async function step(name, change) {
    report(`step ${name} ${now()}`);
    await change();
    await sleep(BENCH.settle);
    report(`end ${name} ${now()}`);
  }
  let serial = 0;
  let doneByNote = 0;
  let noteReady = false;
  bench.onmessage = ({ data }) => {
    if (data.done !== undefined) doneByNote = Math.max(doneByNote, data.done);
    if (data.note === 'ready') noteReady = true;
  };
  const ticked = new Map();
  async function changes(view, other = true) {
    for (let r = 1; r <= BENCH.reps; r++) {
      const n = ++serial;
      await step(`${view}-create ${r}`, () =>
        api.createTask({ title: `新建的任务 ${n}`, due_date: BENCH.today, category: 'work' }),
      );
      const tick = taskId(2 * (r % 2));
      const done = !ticked.get(tick);
      ticked.set(tick, done);
      await step(`${view}-tick ${r}`, () => api.toggleTask(tick, done));
      await step(`${view}-edit ${r}`, () => api.updateTask(taskId(3), { title: `改过的标题 ${n} Edited` }));
      if (!other) continue;
      await step(`${view}-other ${r}`, async () => {
        bench.postMessage({ go: { n, id: taskId(4), title: `另一个窗口 ${n}` } });
        await until('the note window changed a task', () => doneByNote >= n);
      });
    }
  }

  const pages = {
    list: '.list-view .list-row',
    matrix: '.quadrant-view .quadrant-cell-row',
    calendar: '.calendar-page .cell',
  };
  async function show(page) {
    await api.updateSettings({ nav_page: page });
    await until(`${page} page`, () => $(pages[page]));
    await painted();
  }
  // Request to rows drawn, the page coming from another one.
  async function open(page, r) {
    report(`step open-${page} ${r} ${now()}`);
    const t0 = performance.now();
    await api.updateSettings({ nav_page: page });
    await until(`${page} page`, () => $(pages[page]));
    await painted();
    report(`took open-${page} ${r} ${Math.round(performance.now() - t0)}`);
    await sleep(BENCH.settle);
    report(`end open-${page} ${r} ${now()}`);
  }

  (async () => {
    await until('widget rows', () => $('[data-testid="task-row"]'), 300);
    await sleep(2 * BENCH.settle);
    // The widget alone, then with a note window open beside it from here on.
    await changes('widget', false);
    await api.noteOpen(null, null);
    await until('note page', () => noteReady, 120);
    await sleep(2 * BENCH.settle);
    await changes('note');
    await api.setMode('expanded');
    for (const page of ['list', 'matrix', 'calendar']) {
      await show(page);
      await sleep(2 * BENCH.settle);
      await changes(page === 'calendar' ? 'month' : page);
    }
    for (let r = 1; r <= BENCH.reps + 1; r++) for (const page of ['list', 'matrix', 'calendar']) await open(page, r);
    if (!BENCH.ideas) return report('done');
    report(`library request ${now()}`);
    window.webkit.messageHandlers.velquist.postMessage(
      JSON.stringify({ id: 990001, cmd: 'inspiration_open_main', args: {}, token }),
    );
    report('done');
  })().catch(fail);
})();
