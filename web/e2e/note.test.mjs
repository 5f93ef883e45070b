// The sticky-note page in Chromium at its window's size with a fixture of
// tasks: light, dark and a skin, saved as screenshots for review.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { useHarness } from './support/harness.mjs';

const h = useHarness('note');

/** Runs in the page before its scripts: today's tasks, one folder, the note's entry. */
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
    task({ title: '团队周会', due_date: day(0), due_time: '10:00', priority: 2 }),
    task({ title: '回复客户邮件', due_date: day(0), remind_times: ['15:30', '17:00'], category: 'personal' }),
    task({ title: '整理桌面', due_date: day(0), is_completed: true, category: 'other' }),
    task({ title: '晨跑', due_date: day(-30), due_time: '07:00', repeat_type: 'daily', category: 'personal' }),
    task({ title: '想法清单', category: 'other' }),
  ];
  const host = window.__fakeHost;
  const note = { label: 'note-1', x: -1, y: -1, w: 240, h: 360, scope: 'all', anchor_date: null, visible: true };
  const stored = { ...settings, note_windows: [note] };
  host.handle('get_settings', () => stored);
  host.handle('get_mode', () => 'focus');
  host.handle('get_dock_state', () => false);
  host.handle('list_tasks', () => ({ tasks, exceptions: [] }));
  host.handle('list_folders', () => ({ folders: [] }));
  for (const cmd of ['note_drag', 'note_close', 'note_patch']) host.handle(cmd, () => null);
}

const LOOKS = [
  { name: 'light', theme: 'light', base: 'light' },
  { name: 'dark', theme: 'dark', base: 'dark' },
  { name: 'skin-sakura', theme: 'skin:sakura', base: 'light', skin: 'sakura' },
];

for (const look of LOOKS) {
  test(`the note page in the ${look.name} look`, async () => {
    const page = await h.browser.context.newPage();
    const problems = [];
    page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
    await page.setViewportSize({ width: 240, height: 360 });
    await page.addInitScript(
      (value) => {
        window.__fakeHostOptions = value;
      },
      { label: 'note-1', token: 'e2e-token' },
    );
    await page.addInitScript({ path: h.fakeHostScript });
    await page.addInitScript(installFixture, { language: 'zh', theme: look.theme, opacity: 0.85 });
    await page.goto(`${h.server.origin}/index.html#/note?w=note-1`);
    await page.locator('[data-testid="note-row"]').first().waitFor();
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
    await page.evaluate(() => document.fonts.ready);
    await page.screenshot({ path: path.join(h.screenshotsDir, `note-${look.name}.png`) });
    assert.deepEqual(problems, []);
    await page.close();
  });
}
