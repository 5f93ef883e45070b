// The planner's pages in Chromium with a fixture of tasks and folders: the calendar,
// list and matrix in light, dark and a skin, saved as screenshots for review;
// a chip and a bar dragged with the mouse, a task dropped on a folder.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { useHarness } from './support/harness.mjs';
import { openTaskPage } from './support/taskHost.mjs';

const h = useHarness('planner');
const VIEWPORT = { width: 940, height: 680 };

const FOLDERS = [
  { id: 1, name: '项目 A', category: 'work' },
  { id: 2, name: '设计稿', category: 'work', parent_id: 1 },
  { id: 3, name: '家务', category: 'personal' },
];

const TASKS = [
  { title: '提交季度报告', due: -2, priority: 1, note: '附上销售数据' },
  { title: '团队周会', due: 0, due_time: '10:00', priority: 2, remind_enabled: true },
  { title: '回复客户邮件', due: 0, due_time: '15:30', category: 'personal' },
  { title: '整理桌面', due: 0, is_completed: true, category: 'other' },
  { title: '晨跑', due: -30, due_time: '07:00', repeat_type: 'daily', category: 'personal' },
  { title: '出差上海', due: 1, end: 3 },
  { title: '版本冲刺', due: -3, end: 1, priority: 1, folder_id: 1 },
  { title: '牙医预约', due: 2, due_time: '09:00', category: 'personal', folder_id: 3 },
  { title: '读完一本书', due: 6, category: 'other' },
  { title: '想法清单', category: 'other' },
  { title: '画原型', due: 4, priority: 1, folder_id: 2 },
  { title: '买菜', due: 1, category: 'personal', folder_id: 3 },
  { title: '复盘会议', due: -8, is_completed: true },
];

const fixture = (settings) => ({
  settings: { language: 'zh', opacity: 0.85, mode: 'expanded', ...settings },
  tasks: TASKS,
  folders: FOLDERS,
});

const LOOKS = [
  { name: 'light', theme: 'light' },
  { name: 'dark', theme: 'dark' },
  { name: 'skin-sakura', theme: 'skin:sakura' },
];
const PAGES = [
  { page: 'calendar', ready: '.calendar-page .chip' },
  { page: 'list', ready: '.list-view .list-row' },
  { page: 'matrix', ready: '.quadrant-view .quadrant-cell-row' },
];

for (const look of LOOKS) {
  test(`the planner's pages in the ${look.name} look`, async () => {
    for (const { page: name, ready } of PAGES) {
      const { page, problems } = await openTaskPage(
        h,
        fixture({ theme: look.theme, nav_page: name, detail_pinned: name === 'calendar' }),
        ready,
        VIEWPORT,
      );
      await page.evaluate(() => document.fonts.ready);
      await page.mouse.move(470, 8);
      await page.screenshot({ path: path.join(h.screenshotsDir, `${name}-${look.name}.png`) });
      assert.deepEqual(problems, []);
      await page.close();
    }
  });
}

// The page may still lay itself out after its first rows show: press only once the
// row has stood still for two frames, or the press lands on its neighbour.
async function settledBox(page, locator) {
  let before = await locator.boundingBox();
  for (;;) {
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    const now = await locator.boundingBox();
    if (now && before && now.x === before.x && now.y === before.y && now.height === before.height) return now;
    before = now;
  }
}

/**
 * Presses the mouse on one element and drags it onto another, waiting on the
 * page at each stage instead of trusting a busy machine's timing: the ghost
 * shows once the drag is on, and the button comes up only once the page marks
 * `marked` (the spot under the pointer) as where the drop will land.
 */
async function mouseDrag(page, from, to, marked) {
  const a = await settledBox(page, from);
  await page.mouse.move(a.x + a.width / 2, a.y + a.height / 2);
  await page.mouse.down();
  await page.mouse.move(a.x + a.width / 2 + 20, a.y + a.height / 2, { steps: 4 });
  await page.locator('.drag-ghost').waitFor();
  // The target may shift while the drag draws itself: aim again until it is marked.
  for (let tries = 0; ; tries++) {
    const b = await to.boundingBox();
    await page.mouse.move(b.x + b.width / 2, b.y + b.height / 2, { steps: tries === 0 ? 8 : 2 });
    try {
      await marked.waitFor({ timeout: 2000 });
      break;
    } catch (error) {
      if (tries === 4) throw error;
    }
  }
  await page.mouse.up();
}
const callsOf = (page, cmd) => page.evaluate((name) => window.__fakeHost.callsOf(name).map((call) => call.args), cmd);

test('a chip dragged with the mouse moves to the day it is dropped on; a click opens the editor', async () => {
  const { page, problems } = await openTaskPage(h, fixture({ theme: 'light' }), '.calendar-page .chip', VIEWPORT);
  const target = await page.evaluate(() => window.__fixtureDay(5));
  const chip = page.locator('.chip', { hasText: '读完一本书' });
  const cell = page.locator(`.cell[data-date="${target}"]`);
  await mouseDrag(page, chip, cell, page.locator(`.cell.drag-over[data-date="${target}"]`));
  await page.locator(`.cell[data-date="${target}"] .chip`, { hasText: '读完一本书' }).waitFor();
  assert.deepEqual(await callsOf(page, 'move_task_date'), [{ id: 'fixture-9', date: target }]);
  assert.equal(await page.locator('.cell.selected').getAttribute('data-date'), target);

  // The drop brought out the drawer; Escape puts it away. A press that stays put is a click.
  await page.keyboard.press('Escape');
  await page.locator('.detail-drawer').waitFor({ state: 'detached' });
  await page.locator(`.cell[data-date="${target}"] .chip`, { hasText: '读完一本书' }).click();
  await page.locator('[data-testid="task-editor"]').waitFor();
  assert.equal((await callsOf(page, 'move_task_date')).length, 1);
  assert.deepEqual(problems, []);
  await page.close();
});

test('a task dragged onto a folder of another list goes into that folder', async () => {
  const { page, problems } = await openTaskPage(
    h,
    fixture({ theme: 'light', nav_page: 'list' }),
    '.list-view .list-row',
    VIEWPORT,
  );
  const folder = page.locator('.fs-folder', { hasText: '家务' });
  await mouseDrag(
    page,
    page.locator('.list-row', { hasText: '读完一本书' }),
    folder,
    folder.and(page.locator('.drop-ok')),
  );
  await page.waitForFunction(() => window.__fakeHost.callsOf('update_task').length > 0);
  assert.deepEqual(await callsOf(page, 'update_task'), [
    { id: 'fixture-9', patch: { folder_id: 3, category: 'personal' } },
  ]);
  await page.locator('.fs-folder', { hasText: '家务' }).click();
  await page.locator('.list-row', { hasText: '读完一本书' }).waitFor();
  assert.deepEqual(problems, []);
  await page.close();
});

test('the month grid counts the chip lines of its cells by their size, not by the planner popping open scaled', async () => {
  const { page, problems } = await openTaskPage(
    h,
    fixture({ theme: 'light', nav_page: 'calendar', detail_pinned: false }),
    '.calendar-page .cell',
    { width: 640, height: 500 },
    () => {
      // The pop held at its start (scaled down) while the grid first measures its rows.
      document.addEventListener('DOMContentLoaded', () => {
        const style = document.createElement('style');
        style.textContent = '.planning-view { animation-duration: 3s !important; }';
        document.head.append(style);
      });
    },
  );
  await page.waitForFunction(() => document.getAnimations().every((animation) => animation.playState !== 'running'));
  // Weeks without bars have room for chips under every day's number: none is reduced to its count.
  const plainWeeks = page.locator('.calendar-page .month-grid-week:not(.has-spans)');
  assert.ok((await plainWeeks.locator('.chip').count()) > 0);
  assert.equal(await plainWeeks.locator('.cell-head .chip-more').count(), 0);
  assert.deepEqual(problems, []);
  await page.close();
});

// A long list draws only the rows on screen; scrolled to its end, the last rows
// are drawn where they belong and take a drag and the row menu as any other;
// a located row far down is scrolled to and flashed.
test('the list and a quadrant with 1,500 tasks scroll to their last rows, which drag and open their menu', async () => {
  const filler = Array.from({ length: 1500 }, (_, i) => ({ title: `排队任务 ${i}`, due: 10 + (i % 300) }));
  const long = { ...fixture({ theme: 'light', nav_page: 'list' }), tasks: [...filler, { title: '最后一项' }] };
  const { page, problems } = await openTaskPage(h, long, '.list-view .list-row', VIEWPORT);
  assert.ok((await page.locator('.list-row').count()) < 100, 'only the rows near the screen are drawn');
  const last = page.locator('.list-row', { hasText: '最后一项' });
  const rows = page.locator('.list-rows');
  const box = await rows.boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  for (let turns = 0; turns < 200 && (await last.count()) === 0; turns++) await page.mouse.wheel(0, 2000);
  await last.scrollIntoViewIfNeeded();
  const folder = page.locator('.fs-folder', { hasText: '家务' });
  await mouseDrag(page, last, folder, folder.and(page.locator('.drop-ok')));
  await page.waitForFunction(() => window.__fakeHost.callsOf('update_task').length > 0);
  assert.deepEqual(await callsOf(page, 'update_task'), [
    { id: 'fixture-1501', patch: { folder_id: 3, category: 'personal' } },
  ]);
  await page.close();

  const matrix = await openTaskPage(
    h,
    { ...long, settings: { ...long.settings, nav_page: 'matrix' } },
    '.quadrant-cell-row',
    VIEWPORT,
  );
  const q4 = matrix.page.locator('.quadrant-cell.q4 .quadrant-cell-rows');
  assert.ok((await q4.locator('.quadrant-cell-row').count()) < 100, 'only the rows near the screen are drawn');
  // Asked to show the last row (as the row menu's "locate" does), the quadrant scrolls to it and flashes it.
  // The flash lasts 1.8 s of the page's clock: the page notes it as it starts, so a
  // loaded machine that looks later, or presses later, still sees it.
  await matrix.page.evaluate(() => {
    new MutationObserver((records) => {
      for (const { target } of records) {
        if (target.classList.contains('locate-flash')) window.__flashed = target.dataset.taskId;
      }
    }).observe(document.body, { subtree: true, attributeFilter: ['class'] });
    window.dispatchEvent(
      new CustomEvent('lumbrook:locate-task', { detail: { taskId: 'fixture-1501', view: 'matrix', date: null } }),
    );
  });
  await matrix.page.waitForFunction(() => window.__flashed === 'fixture-1501');
  const lastInQuadrant = q4.locator('.quadrant-cell-row', { hasText: '最后一项' });
  assert.ok(await lastInQuadrant.isVisible(), 'the located row is on screen');
  await lastInQuadrant.click({ button: 'right' });
  await matrix.page.locator('.float-menu').waitFor();
  assert.deepEqual([...problems, ...matrix.problems], []);
  await matrix.page.close();
});

// A note of 2,200 characters, in lines and long ones.
const LONG_NOTE = Array.from({ length: 40 }, (_, i) => `第 ${i + 1} 段：${'会议纪要与后续安排，'.repeat(5)}`)
  .join('\n')
  .slice(0, 2200);

test('a long note takes at most two lines of its row on the list, the matrix and the day drawer', async () => {
  const tasks = [
    { title: '短备注', due: 0, note: '一行备注' },
    { title: '长备注', due: 0, note: LONG_NOTE },
  ];
  const views = [
    { nav_page: 'list', ready: '.list-view .list-row' },
    { nav_page: 'matrix', ready: '.quadrant-view .quadrant-cell-row' },
    { nav_page: 'calendar', ready: '.calendar-page .chip', drawer: true },
  ];
  for (const view of views) {
    const { page, problems } = await openTaskPage(
      h,
      { ...fixture({ theme: 'light', nav_page: view.nav_page, detail_pinned: false }), tasks },
      view.ready,
      VIEWPORT,
    );
    if (view.drawer) {
      const today = await page.evaluate(() => window.__fixtureDay(0));
      await page.locator(`.cell[data-date="${today}"] .cell-number`).click();
      await page.locator('.detail-drawer [data-testid="task-row"]').first().waitFor();
    }
    // Measured together once the fonts are in: a fallback font's line laid
    // out before them would make the rows disagree on a busy machine.
    await page.evaluate(() => document.fonts.ready);
    const { short, line, long } = await page.evaluate(() => {
      const row = (title) =>
        [...document.querySelectorAll('[data-testid="task-row"]')].find(
          (r) => r.querySelector('.task-row-title')?.textContent === title,
        );
      const height = (el) => el.getBoundingClientRect().height;
      const shortRow = row('短备注');
      return {
        short: height(shortRow),
        line: height(shortRow.querySelector('.task-note')),
        long: height(row('长备注')),
      };
    });
    assert.ok(
      long <= short + line + 1,
      `${view.nav_page}: the row is ${long} px against ${short} px with a one-line note`,
    );
    assert.deepEqual(problems, []);
    await page.close();
  }
});
