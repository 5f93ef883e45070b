// The task editor and the row menu in Chromium against the fake host:
// screenshots for review, and a new task going round the host with its reminders and link.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { useHarness } from './support/harness.mjs';
import { openTaskPage } from './support/taskHost.mjs';

const h = useHarness('editor');

const FIXTURE = {
  settings: { language: 'zh', theme: 'light', opacity: 0.85 },
  tasks: [
    { title: '团队周会', due: 0, due_time: '10:00', priority: 2, folder_id: 1 },
    { title: '回复客户邮件', due: 0, due_time: '15:30', category: 'personal' },
    {
      id: 'daily-run',
      title: '晨跑',
      due: -30,
      due_time: '07:00',
      remind_times: ['07:00', '21:00'],
      remind_enabled: true,
      repeat_type: 'daily',
      category: 'personal',
    },
  ],
  folders: [
    { id: 1, name: '项目', category: 'work', sort_order: 1 },
    { id: 2, name: '阅读', category: 'personal', sort_order: 2 },
  ],
};

/** Runs in the page after the task host: the attachment and occurrence commands of these tests. */
function installAttachmentCommands() {
  const host = window.__fakeHost;
  host.handle('pick_files', () => ['/home/tester/文档/季度计划.pdf']);
  host.handle('task_attachment_add_files', ({ taskId, paths }) =>
    paths.map((source, i) => ({
      id: `file-${i}`,
      task_id: taskId,
      kind: 'file',
      name: source.split('/').pop(),
      source_path: source,
      local_path: `assets/${taskId}/f${i}.pdf`,
      url: null,
      position: i,
      created_at: '',
    })),
  );
  host.handle('task_attachment_add_link', ({ taskId, url }) => ({
    id: 'link-1',
    task_id: taskId,
    kind: 'link',
    name: url,
    source_path: null,
    local_path: null,
    url,
    position: 9,
    created_at: '',
  }));
  host.handle('task_attachment_fetch_title', () => '示例页面');
  host.handle('update_occurrence', () => null);
}

const openWidget = () => openTaskPage(h, FIXTURE, '[data-testid="task-row"]', undefined, installAttachmentCommands);

/** Picks a time on the open reminder wheels and confirms it. */
// The wheels scroll to the current time when the picker opens and settle 150 ms
// after any scroll; a click during that settle would be overwritten.
async function pickTime(page, hour, minute) {
  const popup = page.locator('.time-pop');
  await popup.waitFor();
  await page.waitForTimeout(400);
  await popup.getByRole('listbox', { name: '时' }).getByText(hour, { exact: true }).click();
  await page.waitForTimeout(400);
  await popup.getByRole('listbox', { name: '分' }).getByText(minute, { exact: true }).click();
  await page.waitForTimeout(400);
  await popup.getByText('确认').click();
}

test('a new task with two reminders, a weekly repeat, a file and a link', async () => {
  const { page, problems } = await openWidget();
  // A double-click on a day of the month opens the editor for that day.
  await page.locator('.mini-cal-day[data-date]').nth(10).dblclick();
  const editor = page.locator('[data-testid="task-editor"]');
  await editor.waitFor();
  await page.locator('[data-testid="editor-title"]').fill('准备季度汇报');
  await editor.locator('.time-picker-pill').first().click();
  await pickTime(page, '09', '30');
  await editor.getByRole('button', { name: '＋ 添加提醒' }).click();
  await pickTime(page, '18', '00');
  await editor.getByRole('button', { name: /^↻/ }).click();
  await editor.getByRole('radio', { name: '每周' }).click();
  await editor.getByRole('button', { name: '高' }).click();
  await editor.getByRole('button', { name: '＋ 文件' }).click();
  await editor.getByRole('button', { name: '＋ 链接' }).click();
  await editor.locator('.ta-link-input').fill('https://example.com/report');
  await editor.locator('.ta-link-input').press('Enter');
  await page.locator('[data-testid="editor-note"]').fill('资料见 https://example.com/report');
  await editor.getByText('附件 2').waitFor();
  await page.screenshot({ path: path.join(h.screenshotsDir, 'editor-new-task.png') });

  // Nothing is attached before the task exists.
  assert.deepEqual(
    await page.evaluate(() => window.__fakeHost.calls.filter((c) => c.cmd.startsWith('task_attachment')).length),
    0,
  );
  await editor.locator('[data-testid="editor-save"]').click();
  await editor.waitFor({ state: 'detached' });
  const sent = await page.evaluate(() => window.__fakeHost.calls.map((call) => ({ cmd: call.cmd, args: call.args })));
  const input = sent.find((call) => call.cmd === 'create_task').args.input;
  assert.equal(input.title, '准备季度汇报');
  assert.deepEqual(input.remind_times, ['09:30', '18:00']);
  assert.equal(input.repeat_type, 'weekly');
  assert.equal(input.repeat_weekdays.length, 1);
  assert.equal(input.priority, 2);
  const order = sent
    .map((call) => call.cmd)
    .filter((cmd) => cmd === 'create_task' || cmd.startsWith('task_attachment'));
  assert.deepEqual(order.slice(0, 3), ['create_task', 'task_attachment_add_files', 'task_attachment_add_link']);
  assert.deepEqual(problems, []);
  await page.close();
});

test('typing across the fields keeps every key where it was typed, with a late focus timer and host events', async () => {
  const { page, problems } = await openWidget();
  // The page's timers stand still from here: the editor's first focus comes
  // only when the test lets the clock run, as on a loaded machine.
  await page.clock.install();
  await page.clock.pauseAt(Date.now() + 1000);
  await page.locator('.mini-cal-day[data-date]').nth(10).dblclick();
  const editor = page.locator('[data-testid="task-editor"]');
  await editor.waitFor();
  const title = page.locator('[data-testid="editor-title"]');
  const note = page.locator('[data-testid="editor-note"]');
  await title.click();
  await page.keyboard.type('Call the plumber');
  await editor.getByRole('button', { name: '高' }).click();
  await note.click();
  await page.keyboard.type('Kitchen tap drips at ');
  await page.evaluate(() => {
    window.__fakeHost.emit('tasks:updated', { tasks: [], exceptions: [] });
    window.__fakeHost.emit('settings:changed', { language: 'zh', theme: 'dark', opacity: 0.85 });
  });
  await page.clock.runFor(2000);
  await page.keyboard.type('night');
  assert.equal(await title.inputValue(), 'Call the plumber');
  assert.equal(await note.inputValue(), 'Kitchen tap drips at night');
  // The events were taken in while the fields held their text.
  assert.equal(await page.evaluate(() => document.documentElement.getAttribute('data-theme')), 'dark');
  assert.equal(await editor.getByRole('button', { name: '高' }).getAttribute('aria-pressed'), 'true');
  assert.deepEqual(problems, []);
  await page.close();
});

test('the row menu with its move submenu', async () => {
  const { page, problems } = await openWidget();
  await page
    .locator('[data-testid="task-row"]', { hasText: '团队周会' })
    .click({ button: 'right', position: { x: 60, y: 10 } });
  const menu = page.locator('[data-testid="float-menu"]');
  await menu.waitFor();
  await menu.getByRole('menuitem', { name: /移动到/ }).hover();
  // The list itself, not its root entry (the narrow widget unfolds the submenus inside the menu).
  await page.getByRole('menuitem', { name: /^📂\s*个人/ }).hover();
  await page.getByRole('menuitem', { name: /阅读/ }).waitFor();
  await page.screenshot({ path: path.join(h.screenshotsDir, 'row-menu.png') });
  const box = await menu.boundingBox();
  const viewport = page.viewportSize();
  assert.ok(box.x + box.width <= viewport.width - 8 && box.y + box.height <= viewport.height - 8);
  await page.keyboard.press('Escape');
  await menu.waitFor({ state: 'detached' });
  assert.deepEqual(problems, []);
  await page.close();
});

test('one day of a series: the series times show under "整个循环", the day is saved alone', async () => {
  const { page, problems } = await openWidget();
  await page.locator('[data-testid="task-row"]', { hasText: '晨跑' }).click({ position: { x: 80, y: 10 } });
  const editor = page.locator('[data-testid="task-editor"]');
  await editor.waitFor();
  assert.deepEqual(await editor.locator('.time-picker-pill').allTextContents(), ['🔔 07:00', '🔔 21:00']);
  await editor.getByRole('radio', { name: '仅此一次' }).click();
  await page.locator('[data-testid="editor-title"]').fill('晨跑（改去公园）');
  await page.screenshot({ path: path.join(h.screenshotsDir, 'editor-one-day.png') });
  await editor.locator('[data-testid="editor-save"]').click();
  await editor.waitFor({ state: 'detached' });
  const sent = await page.evaluate(() => window.__fakeHost.calls.map((call) => call.cmd));
  assert.ok(sent.includes('update_occurrence'));
  assert.ok(!sent.includes('update_task'));
  assert.deepEqual(problems, []);
  await page.close();
});
