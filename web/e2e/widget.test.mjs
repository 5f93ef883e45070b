// The focus widget in Chromium with a fixture of tasks: light, dark and two skins,
// saved as screenshots for review, and a quick add going round the fake host.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { useHarness } from './support/harness.mjs';

const h = useHarness('widget');

/** Runs in the page before its scripts: a store of tasks around the page's own today. */
function installFixture(settings) {
  const pad = (n) => String(n).padStart(2, '0');
  const day = (offset) => {
    const d = new Date();
    d.setDate(d.getDate() + offset);
    return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
  };
  let serial = 0;
  const task = (fields) => ({
    id: `fixture-${++serial}`,
    title: '',
    due_date: null,
    end_date: null,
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
    created_at: `2026-01-01T08:00:0${serial}.000Z`,
    completed_at: null,
    attachments: [],
    ...fields,
  });
  const tasks = [
    task({ title: '提交季度报告', due_date: day(-2), priority: 1 }),
    task({ title: '团队周会', due_date: day(0), due_time: '10:00', priority: 2 }),
    task({ title: '回复客户邮件', due_date: day(0), due_time: '15:30', category: 'personal' }),
    task({ title: '整理桌面', due_date: day(0), is_completed: true, category: 'other' }),
    task({ title: '晨跑', due_date: day(-30), due_time: '07:00', repeat_type: 'daily', category: 'personal' }),
    task({ title: '出差', due_date: day(1), end_date: day(3) }),
    task({ title: '牙医预约', due_date: day(2), due_time: '09:00', category: 'personal' }),
    task({ title: '读完一本书', due_date: day(6) }),
    task({ title: '想法清单', category: 'other' }),
  ];
  const host = window.__fakeHost;
  host.handle('get_data_info', () => ({ current: '/home/tester/.local/share/velquist', isCustom: false }));
  host.handle('get_settings', () => settings);
  host.handle('get_mode', () => settings.mode ?? 'focus');
  host.handle('get_dock_state', () => settings.docked === true);
  host.handle('list_tasks', () => ({ tasks, exceptions: [] }));
  host.handle('list_folders', () => ({ folders: [] }));
  host.handle('create_task', ({ input }) => {
    const created = task({ ...input, title: input.title });
    tasks.push(created);
    setTimeout(() => host.emit('tasks:updated', { tasks, exceptions: [] }), 10);
    return created;
  });
  for (const cmd of [
    'win_set_hover',
    'win_modal_open',
    'set_backdrop',
    'win_drag_settled',
    'update_settings',
    'set_mode',
  ]) {
    host.handle(cmd, () => null);
  }
  host.handle('inspiration_main_visible', () => false);
}

async function openWidget(settings, ready = '[data-testid="task-row"]') {
  const page = await h.browser.context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  await page.addInitScript(
    (value) => {
      window.__fakeHostOptions = value;
    },
    { label: 'main', token: 'e2e-token' },
  );
  await page.addInitScript({ path: h.fakeHostScript });
  await page.addInitScript(installFixture, settings);
  await page.goto(`${h.server.origin}/index.html`);
  await page.locator(ready).first().waitFor();
  return { page, problems };
}

const LOOKS = [
  { name: 'light', theme: 'light', base: 'light' },
  { name: 'dark', theme: 'dark', base: 'dark' },
  { name: 'skin-sakura', theme: 'skin:sakura', base: 'light', skin: 'sakura' },
  { name: 'skin-photo-starry', theme: 'skin:photo-starry', base: 'dark', skin: 'photo-starry' },
];

for (const look of LOOKS) {
  test(`the focus widget in the ${look.name} look`, async () => {
    const { page, problems } = await openWidget({ language: 'zh', theme: look.theme, opacity: 0.85 });
    const root = await page.evaluate(() => ({
      theme: document.documentElement.getAttribute('data-theme'),
      skin: document.documentElement.getAttribute('data-skin'),
    }));
    assert.deepEqual(root, { theme: look.base, skin: look.skin ?? null });
    // Today's list: the overdue task first, then by time, the daily run, the done one, the undated one.
    const titles = await page.locator('.day-list [data-testid="task-row"] .task-row-title').allTextContents();
    assert.deepEqual(titles.slice(0, 2), ['晨跑', '团队周会']);
    assert.equal((await page.locator('.mini-cal-day .mini-cal-dot').count()) > 3, true);
    await page.evaluate(() => document.fonts.ready);
    await page.screenshot({ path: path.join(h.screenshotsDir, `focus-${look.name}.png`) });
    assert.deepEqual(problems, []);
    await page.close();
  });
}

test('a skin frosts the mini calendar and paints the parked sliver; the views grow from the dock side', async () => {
  const look = { language: 'zh', theme: 'skin:nature-maple', parked_edge: 'left', dock: 'left' };
  const open = await openWidget(look);
  const calendar = await open.page.evaluate(() => {
    const style = getComputedStyle(document.querySelector('.mini-cal'));
    return {
      filter: style.backdropFilter || style.webkitBackdropFilter,
      origin: getComputedStyle(document.querySelector('.focus-view')).transformOrigin,
    };
  });
  assert.match(calendar.filter, /blur\(24px\)/);
  // The left edge, halfway down.
  assert.match(calendar.origin, /^0px /);
  await open.page.close();

  const parked = await openWidget({ ...look, docked: true }, '[data-testid="dock-sliver"]');
  await parked.page.setViewportSize({ width: 14, height: 110 });
  const sliver = await parked.page.evaluate(
    () => getComputedStyle(document.querySelector('[data-testid="dock-sliver"]')).backgroundImage,
  );
  assert.match(sliver, /radial-gradient/);
  await parked.page.screenshot({ path: path.join(h.screenshotsDir, 'sliver-nature-maple.png') });
  assert.deepEqual([...open.problems, ...parked.problems], []);
  await parked.page.close();
});

test('a quick add goes round the host and the new task shows up', async () => {
  const { page, problems } = await openWidget({ language: 'zh', theme: 'light' });
  const input = page.locator('[data-testid="quick-add"]');
  await input.fill('买牛奶');
  await input.press('Enter');
  await page.locator('[data-testid="task-row"]', { hasText: '买牛奶' }).waitFor();
  const created = await page.evaluate(() => window.__fakeHost.callsOf('create_task').map((call) => call.args.input));
  assert.equal(created.length, 1);
  assert.equal(created[0].title, '买牛奶');
  assert.equal(created[0].remind_enabled, false);
  assert.equal(await input.inputValue(), '');
  assert.deepEqual(problems, []);
  await page.close();
});

test('the expanded mode shows the planner frame and goes back to focus', async () => {
  const { page, problems } = await openWidget(
    { language: 'zh', theme: 'light', nav_page: 'list', mode: 'expanded' },
    '.planning-view',
  );
  await page.setViewportSize({ width: 900, height: 620 });
  await page.locator('.planning-view .nav-rail').waitFor();
  assert.equal(await page.locator('.nav-rail-entry.active').textContent(), '清单');
  await page.mouse.move(450, 10);
  await page.screenshot({ path: path.join(h.screenshotsDir, 'planner-frame-light.png') });
  await page.keyboard.press('Escape');
  await page.locator('.focus-view').waitFor();
  const modes = await page.evaluate(() => window.__fakeHost.callsOf('set_mode').map((call) => call.args.mode));
  assert.deepEqual(modes, ['focus']);
  assert.deepEqual(problems, []);
  await page.close();
});
