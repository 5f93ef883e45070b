// Page script of editing.sh: works the widget page's task editor and row menu
// by pressing and typing into them, and reports each step as "main <text>".
// The script editing.sh drags a file onto the editor's note field when asked.
(function probe() {
  if (!window.lumbrook || !window.__VELQUIST__ || !document.querySelector('[data-testid="quick-add"]')) {
    return setTimeout(probe, 50);
  }
  if (window.__VELQUIST__.label !== 'main') return;
  const api = window.lumbrook;
  const report = (text) => window.webkit.messageHandlers.velquistTest.postMessage(JSON.stringify({ log: text }));
  const $ = (selector, root = document) => root.querySelector(selector);
  const $$ = (selector, root = document) => [...root.querySelectorAll(selector)];
  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  async function until(what, find, seconds = 10) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const found = await find();
      if (found) return found;
      if (Date.now() > end) throw new Error(`no ${what}`);
      await sleep(100);
    }
  }
  // React applies what a press changes a moment later, not within the event.
  async function press(element) {
    element.click();
    await sleep(100);
  }
  // The fields are React's: set the value the way the browser does, then say so.
  async function type(field, text) {
    const proto = field instanceof HTMLTextAreaElement ? HTMLTextAreaElement.prototype : HTMLInputElement.prototype;
    Object.getOwnPropertyDescriptor(proto, 'value').set.call(field, text);
    field.dispatchEvent(new Event('input', { bubbles: true }));
    return sleep(100);
  }
  async function enter(field) {
    field.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
    await sleep(100);
  }
  const centre = (element) => {
    const r = element.getBoundingClientRect();
    return { x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2) };
  };
  const stored = async () => api.listTasks();

  async function openNewEditor(day) {
    const cell = await until('day cell', () => $(`[data-testid="calendar-day"][data-date="${day}"]`));
    cell.dispatchEvent(new MouseEvent('dblclick', { bubbles: true }));
    return until('editor', () => $('[data-testid="task-editor"]'));
  }
  async function save(editor) {
    await press($('[data-testid="editor-save"]', editor));
    await until('closed editor', () => !document.contains(editor));
  }
  // Opens the wheels of reminder pill i (unless open) and picks the time.
  async function pickTime(index, hour, minute) {
    const pill = $$('.task-editor .time-picker-pill')[index];
    if (pill.getAttribute('aria-expanded') !== 'true') await press(pill);
    const popup = await until('time wheels', () => $('.time-pop'));
    await sleep(300);
    const [hours, minutes] = $$('.time-wheel-list', popup);
    await press(hours.children[hour]);
    await sleep(300);
    await press(minutes.children[minute]);
    await sleep(300);
    await press($('.time-pop-confirm', popup));
  }
  async function openRowMenu(id) {
    const row = await until(`row ${id}`, () => $(`.day-list-rows [data-task-id="${id}"]`));
    const at = centre(row);
    row.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true, clientX: at.x, clientY: at.y }));
    const menu = await until('row menu', () => $('[data-testid="float-menu"]'));
    await sleep(50);
    return menu;
  }
  const itemWithIcon = (root, icon) =>
    $$('.float-menu-item', root).find((item) => $('.float-menu-icon', item)?.textContent === icon);

  const run = async ({ today, file, fileName, url, folder }) => {
    // A weekly task with two reminder times, a link and a dropped file.
    let editor = await openNewEditor(today);
    await type($('[data-testid="editor-title"]', editor), 'Weekly review');
    await pickTime(0, 9, 0);
    await press($('.task-editor-add-time', editor));
    await pickTime(1, 17, 30);
    await press($('.task-editor-repeat-pill', editor));
    await press($$('.repeat-box .choice-pill', editor)[2]);
    await press($('.ta-add-link', editor));
    const linkInput = await until('link input', () => $('.ta-link-input', editor));
    await type(linkInput, url);
    await enter(linkInput);
    const note = $('[data-testid="editor-note"]', editor);
    await type(note, 'Agenda in the attached file');
    note.scrollIntoView({ block: 'center' });
    await sleep(300);
    const drop = centre(note);
    report(`note at ${drop.x} ${drop.y}`);
    await until('dropped file', () => $$('.ta-item', editor).some((item) => item.textContent.includes(fileName)), 30);
    report(`editor ${JSON.stringify($$('.task-editor .time-picker-pill').map((pill) => pill.textContent))}`);
    await sleep(1500); // for the screenshot
    await save(editor);

    const series = await until('stored series', async () => (await stored()).tasks.find((t) => t.title === 'Weekly review'));
    report(`series ${series.id}`);
    const attachment = (kind) => async () => {
      const task = (await stored()).tasks.find((t) => t.id === series.id);
      return task && task.attachments.find((a) => a.kind === kind && (kind !== 'link' || a.name !== url));
    };
    report(`file ${(await until('attached file', attachment('file'))).local_path}`);
    report(`title ${(await until('link title', attachment('link'), 15)).name}`);

    // Today's occurrence: snoozed from its row menu, then edited alone.
    const todays = `${series.id}~${today}`;
    const exceptionOfToday = async () => (await stored()).exceptions.find((e) => e.task_id === series.id && e.date === today);
    await press(itemWithIcon(await openRowMenu(todays), '⏰'));
    await until('snoozed occurrence', async () => (await exceptionOfToday())?.snooze_until);
    report('snoozed');

    await press(await until('row', () => $(`.day-list-rows [data-task-id="${todays}"]`)));
    editor = await until('editor', () => $('[data-testid="task-editor"]'));
    await press($$('.task-editor-scope .choice-pill', editor)[0]);
    await type($('[data-testid="editor-title"]', editor), 'Just this once');
    await save(editor);
    await until('edited occurrence', async () => (await exceptionOfToday())?.title === 'Just this once');
    report('occurrence edited');

    // A one-off task: moved into a folder of another list, then deleted, from its row menu.
    editor = await openNewEditor(today);
    await type($('[data-testid="editor-title"]', editor), 'One-off');
    await save(editor);
    const single = await until('one-off task', async () => (await stored()).tasks.find((t) => t.title === 'One-off'));
    await press(itemWithIcon(await openRowMenu(single.id), '➜'));
    const lists = await until('lists submenu', () => $('.float-submenu'));
    await press($$('.float-menu-item', lists)[1]);
    const target = await until('folder entry', () =>
      $$('.float-submenu .float-menu-item').find((item) => item.textContent.includes(folder)),
    );
    await press(target);
    const moved = await until('moved task', async () =>
      (await stored()).tasks.find((t) => t.id === single.id && t.folder_id !== null),
    );
    report(`moved ${moved.category} ${moved.folder_id}`); // as list_tasks reads it back from the database
    await press($('.float-menu-item.danger', await openRowMenu(single.id)));
    await press(await until('delete confirmation', () => $('[data-testid="confirm-delete"]')));
    await until('deleted task', async () => !(await stored()).tasks.some((t) => t.id === single.id));
    report('deleted');
  };
  // Filled in by editing.sh.
  run(@PARAMS@).catch((error) => report(`failed ${error && error.message ? error.message : error}`));
})();
