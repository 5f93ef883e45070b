// The focus widget in Chromium with a fixture of tasks: light, dark and two skins,
// saved as screenshots for review, and a quick add going round the fake host.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { useHarness } from './support/harness.mjs';
import { openTaskPage } from './support/taskHost.mjs';

const h = useHarness('widget');

const TASKS = [
  { title: '提交季度报告', due: -2, priority: 1 },
  { title: '团队周会', due: 0, due_time: '10:00', priority: 2 },
  { title: '回复客户邮件', due: 0, due_time: '15:30', category: 'personal' },
  { title: '整理桌面', due: 0, is_completed: true, category: 'other' },
  { title: '晨跑', due: -30, due_time: '07:00', repeat_type: 'daily', category: 'personal' },
  { title: '出差', due: 1, end: 3 },
  { title: '牙医预约', due: 2, due_time: '09:00', category: 'personal' },
  { title: '读完一本书', due: 6 },
  { title: '想法清单', category: 'other' },
];

const openWidget = (settings, ready = '[data-testid="task-row"]') => openTaskPage(h, { settings, tasks: TASKS }, ready);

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

test('typing goes on right after Enter, and an Enter while a create runs makes its task too, in order', async () => {
  const hold = () => {
    window.__createsHeld = new Promise((resolve) => (window.__releaseCreates = resolve));
  };
  const { page, problems } = await openTaskPage(
    h,
    { settings: { language: 'zh', theme: 'light' }, tasks: TASKS },
    '[data-testid="task-row"]',
    undefined,
    hold,
  );
  const input = page.locator('[data-testid="quick-add"]');
  await input.click();
  await page.keyboard.type('Alpha task');
  await page.keyboard.press('Enter');
  await page.keyboard.type('Bravo');
  assert.equal(await input.inputValue(), 'Bravo');
  await page.keyboard.press('Enter');
  assert.equal(await input.inputValue(), '');
  await page.evaluate(() => window.__releaseCreates());
  await page.locator('[data-testid="task-row"]', { hasText: 'Bravo' }).waitFor();
  const titles = await page.evaluate(() =>
    window.__fakeHost.callsOf('create_task').map((call) => call.args.input.title),
  );
  assert.deepEqual(titles, ['Alpha task', 'Bravo']);
  assert.equal(await input.inputValue(), '');
  assert.deepEqual(problems, []);
  await page.close();
});

test('a long day scrolls between the title bar and the quick add, never under them', async () => {
  const many = Array.from({ length: 200 }, (_, i) => ({ title: `任务 ${i + 1}`, due: 0 }));
  const { page, problems } = await openTaskPage(
    h,
    { settings: { language: 'zh', theme: 'light' }, tasks: many },
    '[data-testid="task-row"]',
    { width: 320, height: 620 },
  );
  await page.hover('.shell');
  // Where each row can be seen (clipped by the boxes that scroll it) against the fixed parts.
  const overlaps = () =>
    page.evaluate(() => {
      const fixed = ['.title-bar', '[data-testid="quick-add"]'].map((s) =>
        document.querySelector(s).getBoundingClientRect(),
      );
      const seen = [];
      for (const row of document.querySelectorAll('[data-testid="task-row"]')) {
        let r = row.getBoundingClientRect();
        let top = r.top;
        let bottom = r.bottom;
        for (let box = row.parentElement; box; box = box.parentElement) {
          if (!/(auto|scroll|hidden)/.test(getComputedStyle(box).overflowY)) continue;
          const b = box.getBoundingClientRect();
          top = Math.max(top, b.top);
          bottom = Math.min(bottom, b.bottom);
        }
        if (bottom <= top) continue;
        for (const f of fixed) if (top < f.bottom && bottom > f.top) seen.push(row.textContent);
      }
      return seen;
    });
  for (const at of [0, 0.5, 1]) {
    await page.evaluate((part) => {
      let box = document.querySelector('[data-testid="task-row"]').parentElement;
      while (!/(auto|scroll)/.test(getComputedStyle(box).overflowY)) box = box.parentElement;
      box.scrollTop = part * (box.scrollHeight - box.clientHeight);
    }, at);
    assert.deepEqual(await overlaps(), [], `scrolled to ${at * 100}%`);
  }
  await page.screenshot({ path: path.join(h.screenshotsDir, 'focus-long-day.png') });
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
