// Every main page in each of the seven languages: the widget, the task editor,
// the planner with its drawer, the settings panel, the idea library and quick
// capture, each
// checked for text overflowing its box and words split where the language does
// not allow it, and kept as screenshots under test-artifacts/layout/.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { useHarness } from './support/harness.mjs';
import { openIdeaPage } from './support/ideaHost.mjs';
import { findLayoutFaults } from './support/layoutCheck.mjs';
import { openTaskPage } from './support/taskHost.mjs';

const h = useHarness('layout');

const LANGUAGES = ['zh', 'en', 'de', 'ja', 'fr', 'es', 'ko'];
const TAG = { zh: 'zh-CN' };

const TASKS = [
  { title: '提交季度报告', due: -2, priority: 1, note: '附上销售数据' },
  { title: '团队周会', due: 0, due_time: '10:00', priority: 2, remind_enabled: true },
  { title: '回复客户邮件', due: 0, due_time: '15:30', category: 'personal' },
  { title: '整理桌面', due: 0, is_completed: true, category: 'other' },
  { title: '晨跑', due: -30, due_time: '07:00', repeat_type: 'daily', category: 'personal' },
  { title: '出差上海', due: 1, end: 3 },
  { title: '牙医预约', due: 2, due_time: '09:00', category: 'personal' },
];

const IDEAS = [
  { title: '周末读书清单', content: '《人类简史》\n《设计心理学》', tags: ['阅读'] },
  {
    title: '一个相当长的灵感标题，用来看卡片上标题是否用满了可用的宽度再省略',
    content: '标题很长时占满整行，末尾是省略号。',
    attachments: [{ kind: 'file', name: '配色方案.pdf', source_path: '/home/u/Documents/配色方案.pdf' }],
  },
  { title: '', content: '早上散步时想到：提醒列表可以按地点分组' },
];

/** Runs in the page after the task host: what the settings panel asks for. */
function settingsCommands() {
  const host = window.__fakeHost;
  host.handle('get_data_info', () => ({
    current: '/home/tester/.local/share/velquist-data-kept-in-a-folder-with-a-long-name',
    default: '/home/tester/.local/share/velquist-data-kept-in-a-folder-with-a-long-name',
    isCustom: false,
  }));
  host.handle('hotkey_conflicts', () => []);
  host.handle('hotkey_suspend', () => null);
}

const settingsFor = (language, extra) => ({ language, theme: 'light', opacity: 0.85, ...extra });

async function inLanguage(page, language) {
  await page.waitForFunction((tag) => document.documentElement.lang === tag, TAG[language] ?? language);
  await page.evaluate(() => document.fonts.ready);
}

async function check(page, scope, what, faults) {
  for (const fault of await page.evaluate(findLayoutFaults, scope)) faults.push(`${what}: ${fault}`);
}

const shot = (page, name) => page.screenshot({ path: path.join(h.screenshotsDir, name) });

for (const language of LANGUAGES) {
  test(`the main pages fit and break right in ${language}`, async () => {
    const faults = [];

    // The focus widget, then the task editor opened from a day of its month.
    const widget = await openTaskPage(
      h,
      { settings: settingsFor(language), tasks: TASKS },
      '[data-testid="task-row"]',
      undefined,
    );
    let page = widget.page;
    await inLanguage(page, language);
    await check(page, '#root', 'widget', faults);
    await shot(page, `widget-${language}.png`);

    await page.locator('.mini-cal-day[data-date]').nth(10).dblclick();
    const editor = page.locator('[data-testid="task-editor"]');
    await editor.waitFor();
    await editor.getByRole('button', { name: /^↻/ }).click();
    await editor.locator('.repeat-box [role="radio"]').nth(2).click();
    await editor.locator('[data-testid="editor-save"]').click();
    await page.locator('#ed-title-error').waitFor();
    const dayTops = await editor
      .locator('.repeat-box span.choice-group:last-of-type .choice-pill')
      .evaluateAll((pills) => new Set(pills.map((pill) => Math.round(pill.getBoundingClientRect().top))).size);
    if (dayTops !== 1) faults.push(`editor: the seven weekdays take ${dayTops} lines`);
    await check(page, '[data-testid="task-editor"]', 'editor', faults);
    await shot(page, `editor-${language}.png`);
    await editor.evaluate((dialog) => dialog.scrollTo(0, dialog.scrollHeight));
    const headTop = await editor.locator('.task-editor-head').evaluate((head) => head.getBoundingClientRect().top);
    const dialogTop = await editor.evaluate((dialog) => dialog.getBoundingClientRect().top);
    if (headTop < dialogTop - 1) faults.push('editor: the heading scrolled out of view');
    await shot(page, `editor-${language}-end.png`);
    assert.deepEqual(widget.problems, []);
    await page.close();

    // The planner's month with the day drawer out, then the settings panel over it.
    const planner = await openTaskPage(
      h,
      {
        settings: settingsFor(language, { mode: 'expanded', nav_page: 'calendar', detail_pinned: false }),
        tasks: TASKS,
      },
      '.calendar-page .chip',
      { width: 940, height: 680 },
      settingsCommands,
    );
    page = planner.page;
    await inLanguage(page, language);
    await page.locator('.calendar-page [data-date]').nth(12).click();
    await page.locator('.detail-drawer').waitFor();
    await check(page, '#root', 'planner', faults);
    const hint = await page.locator('.month-grid-hint').evaluate((el) => {
      const box = el.getBoundingClientRect();
      return box.right - parseFloat(getComputedStyle(el).paddingRight);
    });
    const drawerLeft = await page.locator('.detail-drawer').evaluate((el) => el.getBoundingClientRect().left);
    if (hint > drawerLeft + 1) faults.push('planner: the calendar hint runs under the drawer');
    await shot(page, `planner-${language}.png`);

    await page.evaluate(() => window.__fakeHost.emit('command', { type: 'open-settings' }));
    await page.locator('.settings-path').waitFor();
    await check(page, '.settings-panel', 'settings', faults);
    await shot(page, `settings-${language}.png`);
    await page.locator('.settings-body').evaluate((body) => body.scrollTo(0, body.scrollHeight));
    await shot(page, `settings-${language}-end.png`);
    assert.deepEqual(planner.problems, []);
    await page.close();

    // The idea library window and quick capture.
    const library = await openIdeaPage(
      h,
      { settings: settingsFor(language), ideas: IDEAS, canvases: [{ title: '产品路线草图' }] },
      '[data-idea-id]',
      { width: 720, height: 640 },
      { label: 'inspiration-main', route: '#/inspiration/main' },
    );
    page = library.page;
    await inLanguage(page, language);
    await check(page, '#root', 'idea library', faults);
    await shot(page, `ideas-${language}.png`);
    assert.deepEqual(library.problems, []);
    await page.close();

    const quick = await openIdeaPage(
      h,
      { settings: settingsFor(language), ideas: IDEAS },
      '.qc-input',
      { width: 420, height: 332 },
      { label: 'inspiration-quick', route: '#/inspiration/quick' },
    );
    page = quick.page;
    await inLanguage(page, language);
    await check(page, '#root', 'quick capture', faults);
    await shot(page, `quick-${language}.png`);
    assert.deepEqual(quick.problems, []);
    await page.close();

    assert.deepEqual(faults, []);
  });
}
