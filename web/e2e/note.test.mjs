// The sticky-note page in Chromium at its window's size with a fixture of
// tasks: light, dark and a skin, saved as screenshots for review.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { useHarness } from './support/harness.mjs';
import { openTaskPage } from './support/taskHost.mjs';

const h = useHarness('note');

const TASKS = [
  { title: '团队周会', due: 0, due_time: '10:00', priority: 2 },
  { title: '回复客户邮件', due: 0, remind_times: ['15:30', '17:00'], category: 'personal' },
  { title: '整理桌面', due: 0, is_completed: true, category: 'other' },
  { title: '晨跑', due: -30, due_time: '07:00', repeat_type: 'daily', category: 'personal' },
  { title: '想法清单', category: 'other' },
];
const NOTE = { label: 'note-1', x: -1, y: -1, w: 240, h: 360, scope: 'all', anchor_date: null, visible: true };

function noteCommands() {
  for (const cmd of ['note_drag', 'note_close', 'note_patch']) window.__fakeHost.handle(cmd, () => null);
}

const LOOKS = [
  { name: 'light', theme: 'light', base: 'light' },
  { name: 'dark', theme: 'dark', base: 'dark' },
  { name: 'skin-sakura', theme: 'skin:sakura', base: 'light', skin: 'sakura' },
];

for (const look of LOOKS) {
  test(`the note page in the ${look.name} look`, async () => {
    const settings = { language: 'zh', theme: look.theme, opacity: 0.85, note_windows: [NOTE] };
    const { page, problems } = await openTaskPage(
      h,
      { settings, tasks: TASKS },
      '[data-testid="note-row"]',
      { width: 240, height: 360 },
      noteCommands,
      { label: 'note-1', route: '#/note?w=note-1' },
    );
    const root = await page.evaluate(() => ({
      theme: document.documentElement.getAttribute('data-theme'),
      skin: document.documentElement.getAttribute('data-skin'),
    }));
    assert.deepEqual(root, { theme: look.base, skin: look.skin ?? null });
    const titles = await page.locator('.note-row-title').allTextContents();
    assert.equal(titles.includes('团队周会'), true);
    assert.equal(titles.includes('想法清单'), true);
    // The head's buttons and the quick add come with the pointer.
    await page.mouse.move(120, 150);
    await page.locator('[data-testid="note-quick-add"]').waitFor();
    await page.screenshot({ path: path.join(h.screenshotsDir, `note-${look.name}.png`) });
    assert.deepEqual(problems, []);
    await page.close();
  });
}
