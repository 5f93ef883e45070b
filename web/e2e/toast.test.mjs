// The reminder toast window's page in Chromium against the fake host, at the
// window's width: the stack of cards laid out for real, the height it asks
// the host for, and a card completed; screenshots for review.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { useHarness } from './support/harness.mjs';
import { toastCard } from './support/toastCards.mjs';

const h = useHarness('toast');

// Six due reminders, one of them a moved occurrence.
const TOASTS = [
  toastCard('daily', '晨会', { occurrence_date: '2026-03-09', repeat_type: 'daily', category: 'personal' }),
  toastCard('report', '提交季度报告，附上全部的数据表格与图表说明', { priority: 2 }),
  toastCard('call', '给客户回电话', { due_time: null, category: 'other' }),
  toastCard('a', 'A'),
  toastCard('b', 'B'),
  toastCard('c', 'C'),
];

/** Runs in the page before its scripts: the settings and the toasts. */
function installFixture({ theme, toasts }) {
  const host = window.__fakeHost;
  host.handle('get_settings', () => ({ language: 'zh', theme, opacity: 0.85 }));
  host.handle('get_reminder_toasts', () => toasts);
  for (const cmd of [
    'reminder_toast_resize',
    'reminder_toast_dismiss',
    'reminder_toast_clear',
    'toggle_occurrence',
    'toggle_task',
  ]) {
    host.handle(cmd, () => null);
  }
}

async function openToasts(theme) {
  // The window is 336 px wide; the host makes it as tall as the page asks.
  const page = await h.browser.context.newPage({ viewport: { width: 336, height: 452 } });
  const problems = [];
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  await page.setViewportSize({ width: 336, height: 452 });
  await page.addInitScript(
    (value) => {
      window.__fakeHostOptions = value;
    },
    { label: 'reminder-toast', token: 'e2e-token' },
  );
  await page.addInitScript({ path: h.fakeHostScript });
  await page.addInitScript(installFixture, { theme, toasts: TOASTS });
  await page.goto(`${h.server.origin}/index.html#/reminder-toast`);
  await page.locator('[data-testid="reminder-toast-card"]').first().waitFor();
  await page.evaluate(() => document.fonts.ready);
  return { page, problems };
}

const callsOf = (page, cmd) =>
  page.evaluate((name) => window.__fakeHost.calls.filter((c) => c.cmd === name).map((c) => c.args), cmd);

for (const theme of ['light', 'dark']) {
  test(`four cards and the line for the rest, ${theme}`, async () => {
    const { page, problems } = await openToasts(theme);
    const cards = page.locator('[data-testid="reminder-toast-card"]');
    assert.equal(await cards.count(), 4);
    await page.getByText('还有 2 条提醒 · 点击查看').waitFor();
    await page.screenshot({ path: path.join(h.screenshotsDir, `toast-${theme}.png`) });
    // The height asked for is the laid-out stack plus 16 px, within the host's 452 px.
    await page.waitForTimeout(200);
    const stack = await page.locator('[data-testid="reminder-toast-stack"]').boundingBox();
    const asked = (await callsOf(page, 'reminder_toast_resize')).at(-1).height;
    assert.equal(asked, Math.ceil(stack.height) + 16);
    assert.ok(asked <= 452, `four cards and the line fit the window (asked ${asked})`);
    for (const box of await Promise.all((await cards.all()).map((card) => card.boundingBox()))) {
      assert.ok(box.y >= 0 && box.y + box.height <= 452, 'every card inside the window');
    }
    // A long title stays on its line inside the card.
    const title = await cards.nth(1).locator('.rt-title').boundingBox();
    const box = await cards.nth(1).boundingBox();
    assert.ok(title.x + title.width <= box.x + box.width, 'title inside its card');
    assert.deepEqual(problems, []);
    await page.close();
  });
}

test('done on a moved occurrence completes its own date and the card leaves', async () => {
  const { page, problems } = await openToasts('light');
  const first = page.locator('[data-testid="reminder-toast-card"]').first();
  await first.locator('.rt-done').click();
  await page.getByText('还有 1 条提醒 · 点击查看').waitFor();
  assert.deepEqual(await callsOf(page, 'toggle_occurrence'), [{ id: 'daily', date: '2026-03-09', completed: true }]);
  assert.deepEqual(await callsOf(page, 'reminder_toast_dismiss'), [
    { id: 'daily', dueDate: '2026-03-10', dueTime: '09:30' },
  ]);
  assert.deepEqual(problems, []);
  await page.close();
});
