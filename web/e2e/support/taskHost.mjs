// A widget page in Chromium with the fake host answering as a small task store
// would: tasks given with day offsets from the page's own today, changes kept
// and sent back as "tasks:updated" / "folders:updated".

/** Runs in the page before its scripts (passed to addInitScript with the fixture). */
export function installTaskHost(fixture) {
  const pad = (n) => String(n).padStart(2, '0');
  const day = (offset) => {
    const d = new Date();
    d.setDate(d.getDate() + offset);
    return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
  };
  let serial = 0;
  const task = ({ due, end, ...fields }) => ({
    id: `fixture-${++serial}`,
    title: '',
    due_date: due === undefined ? null : day(due),
    end_date: end === undefined ? null : day(end),
    due_time: null,
    note: '',
    is_completed: false,
    remind_enabled: false,
    notified_at: null,
    snooze_until: null,
    repeat_type: null,
    repeat_weekdays: null,
    repeat_monthday: null,
    remind_times: null,
    priority: 0,
    category: 'work',
    folder_id: null,
    created_at: `2026-01-01T08:00:${pad(serial % 60)}.000Z`,
    completed_at: null,
    attachments: [],
    ...fields,
  });
  const settings = fixture.settings;
  const tasks = fixture.tasks.map(task);
  const exceptions = [];
  const folders = (fixture.folders ?? []).map((folder) => ({
    parent_id: null,
    sort_order: 0,
    created_at: '',
    ...folder,
  }));
  const host = window.__fakeHost;
  const tasksChanged = () => setTimeout(() => host.emit('tasks:updated', { tasks, exceptions }), 5);
  const foldersChanged = () => setTimeout(() => host.emit('folders:updated', { folders }), 5);
  const find = (id) => tasks.find((candidate) => candidate.id === id);

  host.handle('get_data_info', () => ({ current: '/home/tester/.local/share/velquist', isCustom: false }));
  host.handle('get_settings', () => settings);
  host.handle('get_mode', () => settings.mode ?? 'focus');
  host.handle('get_dock_state', () => settings.docked === true);
  host.handle('list_tasks', () => ({ tasks, exceptions }));
  host.handle('list_folders', () => ({ folders }));
  host.handle('inspiration_main_visible', () => false);
  host.handle('win_is_maximized', () => false);
  host.handle('update_settings', ({ patch }) => Object.assign(settings, patch));
  for (const cmd of [
    'win_set_hover',
    'win_modal_open',
    'set_backdrop',
    'win_drag_settled',
    'widget_rows_shown',
    'set_mode',
    'win_hover_expand',
    'win_undock',
    'open_skin_store',
  ]) {
    host.handle(cmd, () => null);
  }
  // A test holds the creates back by putting a promise in window.__createsHeld.
  host.handle('create_task', async ({ input }) => {
    await window.__createsHeld;
    const created = task({});
    Object.assign(created, input);
    tasks.push(created);
    tasksChanged();
    return created;
  });
  host.handle('update_task', ({ id, patch }) => {
    Object.assign(find(id), patch);
    tasksChanged();
    return find(id);
  });
  host.handle('move_task_date', ({ id, date }) => {
    find(id).due_date = date;
    tasksChanged();
    return find(id);
  });
  host.handle('move_task_span', ({ id, start, end }) => {
    Object.assign(find(id), { due_date: start, end_date: end });
    tasksChanged();
    return find(id);
  });
  host.handle('move_folder', ({ id, newParentId, newCategory }) => {
    const folder = folders.find((candidate) => candidate.id === id);
    folder.parent_id = newParentId;
    if (newCategory) folder.category = newCategory;
    foldersChanged();
    return null;
  });
  window.__fixtureDay = day;
}

/** Adds a test's own script: a function, or [function, argument]. */
export function addExtraScript(page, extra) {
  return Array.isArray(extra) ? page.addInitScript(extra[0], extra[1]) : page.addInitScript(extra);
}

/**
 * Opens the widget page with the fixture; resolves once `ready` is on the page.
 * `extra` runs in the page after the task host, for a test's own commands: a
 * function, or a function and its argument.
 * `window` names another window's page: its label and the route after "#".
 */
export async function openTaskPage(h, fixture, ready, viewport, extra, window = { label: 'main', route: '' }) {
  const page = await h.browser.context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  if (viewport) await page.setViewportSize(viewport);
  await page.addInitScript(
    (value) => {
      window.__fakeHostOptions = value;
    },
    { label: window.label, token: 'e2e-token' },
  );
  await page.addInitScript({ path: h.fakeHostScript });
  await page.addInitScript(installTaskHost, fixture);
  if (extra) await addExtraScript(page, extra);
  await page.goto(`${h.server.origin}/index.html${window.route}`);
  await page.locator(ready).first().waitFor();
  // Webfonts arriving later would move what a test is about to press.
  await page.evaluate(() => document.fonts.ready);
  return { page, problems };
}
