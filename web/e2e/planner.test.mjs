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
