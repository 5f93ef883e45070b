// Page script of planner.sh: opens the planner, reports where to press for
// each drag the test makes with xdotool, and reports what came of it as
// "<label> <text>" lines. A second widget window only watches for the redraw.
(function probe() {
  if (!window.lumbrook || !window.__VELQUIST__ || !document.querySelector('.shell')) return setTimeout(probe, 50);
  const api = window.lumbrook;
  const label = window.__VELQUIST__.label;
  const report = (text) => window.webkit.messageHandlers.velquistTest.postMessage(JSON.stringify({ log: text }));
  const tell = (message) => window.webkit.messageHandlers.velquistTest.postMessage(JSON.stringify(message));
  const $ = (selector) => document.querySelector(selector);
  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  async function until(what, find, seconds = 20) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const found = await find();
      if (found) return found;
      if (Date.now() > end) throw new Error(`no ${what}`);
      await sleep(100);
    }
  }
  const centre = (element) => {
    const r = element.getBoundingClientRect();
    return `${Math.round(r.left + r.width / 2)} ${Math.round(r.top + r.height / 2)}`;
  };
  // Where the page last saw the pointer, in page pixels.
  let pointer = { x: -1, y: -1 };
  window.addEventListener('mousemove', (event) => (pointer = { x: event.clientX, y: event.clientY }), true);
  const pointerIn = (element) => {
    const r = element.getBoundingClientRect();
    return pointer.x >= r.left && pointer.x < r.right && pointer.y >= r.top && pointer.y < r.bottom;
  };
  // Tells the test where to press and where to drop (the target's centre),
  // then where the page sees the pointer once the drag is on (the test aims
  // from there, whatever the window did meanwhile), then when the pointer
  // rests on the target and the page marks it, so the test lets go only then.
  async function askDrag(what, from, target, isOn, isOver) {
    report(`${what} ${from} ${centre(target)}`);
    await until(`${what} under way`, isOn, 60);
    let seen = null;
    await until(`${what} pointer at rest`, () => {
      const still = seen !== null && seen.x === pointer.x && seen.y === pointer.y;
      seen = { ...pointer };
      return still;
    });
    report(`${what} on ${pointer.x} ${pointer.y}`);
    await until(`${what} target marked`, () => pointerIn(target) && isOver(), 60);
    report(`${what} over`);
  }
  const ghost = () => $('.drag-ghost');
  const marked = (element, mark) => () => element.classList.contains(mark);
  const stored = () => api.listTasks();
  const taskNamed = async (title) => (await stored()).tasks.find((task) => task.title === title);
  const cell = (date) => $(`.cell[data-date="${date}"]`);
  const chipIn = (date, id) => $(`.cell[data-date="${date}"] .chip[data-task-id="${id}"]`);

  // The other window: it only has to redraw from the host's event.
  async function watchRedraw({ chipFrom, chipTo }) {
    await until('calendar in the second window', () => $('.calendar-page'), 30);
    report('ready');
    const task = await until('task', () => taskNamed('Move me'));
    // A window too small for a whole chip shows the day's count in its place.
    const shows = (date) => chipIn(date, task.id) || cell(date)?.querySelector('.chip-more');
    await until('redrawn chip', () => shows(chipTo) && !shows(chipFrom), 60);
    report(`chip redrawn at ${chipTo}`);
  }

  async function firstRun({ chipFrom, chipTo, tripTo, seriesFrom, seriesTo }) {
    await api.setMode('expanded');
    await until('calendar page', () => $('.calendar-page .chip'));
    tell({ open: 'planner-2', route: '#/', width: 320, height: 400 });
    await sleep(1000); // the window settles at its expanded size

    // A chip moved to another day.
    const move = await until('task', () => taskNamed('Move me'));
    const chip = await until('chip', () => chipIn(chipFrom, move.id));
    await askDrag('drag chip', centre(chip), cell(chipTo), ghost, () => cell(chipTo).classList.contains('drag-over'));
    await until('moved task', async () => (await taskNamed('Move me')).due_date === chipTo, 30);
    report('chip moved');

    // A bar stretched at its right end.
    const trip = await taskNamed('Trip');
    const handle = await until('right handle', () => $(`.span-bar[data-task-id="${trip.id}"] .span-bar-handle.r`));
    const at = handle.getBoundingClientRect();
    const target = cell(tripTo).getBoundingClientRect();
    // The bar drawn to the target day: one of its pieces ends inside that cell.
    const reaches = () =>
      [...document.querySelectorAll(`.span-bar[data-task-id="${trip.id}"]`)].some((bar) => {
        const r = bar.getBoundingClientRect();
        return r.right > target.left && r.right <= target.right + 1 && r.top >= target.top && r.top < target.bottom;
      });
    await askDrag(
      'drag handle',
      `${Math.round(at.left + at.width / 2)} ${Math.round(at.top + at.height / 2)}`,
      cell(tripTo),
      () => $('.span-bar.resizing'),
      reaches,
    );
    await until('stretched bar', async () => (await taskNamed('Trip')).end_date === tripTo, 30);
    report('bar stretched');

    // One day of a weekly series.
    const series = await taskNamed('Weekly sync');
    const day = await until('occurrence chip', () => chipIn(seriesFrom, `${series.id}~${seriesFrom}`));
    await askDrag('drag occurrence', centre(day), cell(seriesTo), ghost, () =>
      cell(seriesTo).classList.contains('drag-over'),
    );
    await until('moved occurrence', () => chipIn(seriesTo, `${series.id}~${seriesFrom}`), 30);
    report('occurrence moved');

    // The list page from the rail.
    const rail = [...document.querySelectorAll('.nav-rail-entry')][1];
    report(`rail list at ${centre(rail)}`);
    await until('list page', () => $('.list-view .list-row'), 30);
    report('list page shown');

    // A task dropped on a folder, then a folder moved under another.
    const file = await taskNamed('File me');
    const alpha = await until('folder row', () =>
      [...document.querySelectorAll('.fs-folder')].find((row) => row.textContent.includes('Alpha')),
    );
    await askDrag('drag task', centre($(`.list-row[data-task-id="${file.id}"]`)), alpha, ghost, marked(alpha, 'drop-ok'));
    const filed = await until('filed task', async () => (await taskNamed('File me')).folder_id, 30);
    report(`task filed ${filed}`);
    const beta = [...document.querySelectorAll('.fs-folder')].find((row) => row.textContent.includes('Beta'));
    await askDrag('drag folder', centre(beta.querySelector('.fs-name')), alpha, ghost, marked(alpha, 'drop-ok'));
    await until('moved folder', async () => {
      const { folders } = await api.listFolders();
      return folders.find((folder) => folder.name === 'Beta').parent_id === filed;
    }, 30);
    report('folder moved');
    await sleep(500);
    report('exiting');
    await api.exitApp();
  }

  async function secondRun({ hitDate }) {
    await api.setMode('expanded');
    const active = await until('rail', () => $('.nav-rail-entry.active'));
    await until('list page', () => $('.list-view'), 10);
    report(`rail shows ${active.textContent}`);
    report('ready for search');
    // The test types once the search has the keyboard, and presses Enter once it lists the hit.
    const input = await until('search field', () => {
      const field = $('[data-testid="search-input"]');
      return field && document.activeElement === field && field;
    }, 60);
    report('search open');
    await until('search hit', () => input.value === 'Quarterly' && $('.search-row-title'), 60);
    report('search listed');
    const editor = await until('editor', () => $('[data-testid="task-editor"]'), 60);
    const selected = await until('selected day', () => $('.cell.selected'), 10);
    report(`search jumped ${selected.getAttribute('data-date')} ${editor.querySelector('[data-testid="editor-title"]').value}`);
    await sleep(500);
    report('exiting');
    await api.exitApp();
  }

  // Filled in by planner.sh.
  const params = @PARAMS@;
  const run = label === 'main' ? (params.phase === 1 ? firstRun : secondRun) : watchRedraw;
  run(params).catch((error) => report(`failed ${error && error.message ? error.message : error}`));
})();
