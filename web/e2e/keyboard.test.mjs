// The pages with the keyboard alone, in Chromium against the fake host: the
// widget's title bar shows with its focused button, dialogs hold the focus and
// give it back, and the library's cards, the calendar's days and chips, and the
// widget's rows open and bring up their menus from the keys. Screenshots of the
// focus rings in the light and dark looks and a skin.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { useHarness } from './support/harness.mjs';
import { openIdeaPage } from './support/ideaHost.mjs';
import { openTaskPage } from './support/taskHost.mjs';

const h = useHarness('keyboard');

const LOOKS = [
  { name: 'light', theme: 'light' },
  { name: 'dark', theme: 'dark' },
  { name: 'skin-sakura', theme: 'skin:sakura' },
  { name: 'skin-photo-starry', theme: 'skin:photo-starry' },
];

const TASKS = [
  { title: '团队周会', due: 0, due_time: '10:00', priority: 2 },
  { title: '回复客户邮件', due: 0, due_time: '15:30', category: 'personal' },
  { title: '出差上海', due: 1, end: 3 },
  { title: '读完一本书', due: 6, category: 'other' },
];
const taskFixture = (settings) => ({ settings: { language: 'zh', opacity: 0.85, ...settings }, tasks: TASKS });

/** What has the focus: its class, test id and text, and whether it sits inside an open dialog's mask. */
const focusOf = (page) =>
  page.evaluate(() => {
    const active = document.activeElement;
    return {
      className: typeof active?.className === 'string' ? active.className : '',
      testId: active?.getAttribute('data-testid') ?? null,
      taskId: active?.getAttribute('data-task-id') ?? null,
      text: active?.textContent?.trim().slice(0, 20) ?? '',
      inMask: !!active?.closest('.modal-mask'),
      ring: getComputedStyle(active).outlineStyle,
    };
  });

/** Tab presses until the focus is on what `selector` names; the count of presses. */
async function tabTo(page, selector, most = 40) {
  for (let presses = 1; presses <= most; presses++) {
    await page.keyboard.press('Tab');
    if (await page.evaluate((s) => document.activeElement?.matches(s) === true, selector)) return presses;
  }
  throw new Error(`no Tab stop matches ${selector} in ${most} presses`);
}

/** Every press keeps the focus in the open dialog's mask; the stops it went round. */
async function tabRound(page, presses, key = 'Tab') {
  const seen = new Set();
  for (let i = 0; i < presses; i++) {
    await page.keyboard.press(key);
    const focus = await focusOf(page);
    assert.equal(focus.inMask, true, `${key} ${i + 1} left the dialog for ${JSON.stringify(focus)}`);
    seen.add(`${focus.className}|${focus.text}`);
  }
  return seen.size;
}

for (const look of LOOKS) {
  test(`the widget's first Tab stop shows the title bar with its ring, ${look.name}`, async () => {
    const { page, problems } = await openTaskPage(h, taskFixture({ theme: look.theme }), '[data-testid="task-row"]');
    const barOpacity = () => page.evaluate(() => getComputedStyle(document.querySelector('.title-bar')).opacity);
    assert.equal(await barOpacity(), '0');
    await page.keyboard.press('Tab');
    const focus = await focusOf(page);
    assert.match(focus.className, /title-bar-button/);
    assert.equal(focus.ring, 'solid');
    await page.waitForFunction(() => getComputedStyle(document.querySelector('.title-bar')).opacity === '1');
    await page.screenshot({ path: path.join(h.screenshotsDir, `title-bar-${look.name}.png`) });

    // Past the bar's buttons it hides again; a task row is a stop with its ring.
    await tabTo(page, '[data-testid="task-row"]', 80);
    assert.equal((await focusOf(page)).ring, 'solid');
    await page.waitForFunction(() => getComputedStyle(document.querySelector('.title-bar')).opacity === '0');
    await page.screenshot({ path: path.join(h.screenshotsDir, `task-row-${look.name}.png`) });
    assert.deepEqual(problems, []);
    await page.close();
  });
}

test('the widget: a row opens its editor with Enter, whose Tab never lands behind the mask, and the focus comes back', async () => {
  const { page, problems } = await openTaskPage(h, taskFixture({ theme: 'light' }), '[data-testid="task-row"]');
  await tabTo(page, '[data-testid="task-row"]', 80);
  const row = (await focusOf(page)).taskId;
  await page.keyboard.press('Enter');
  await page.locator('[data-testid="task-editor"]').waitFor();
  await page.waitForFunction(() => document.activeElement?.getAttribute('data-testid') === 'editor-title');
  assert.ok((await tabRound(page, 25)) > 8);
  assert.ok((await tabRound(page, 12, 'Shift+Tab')) > 8);
  await page.keyboard.press('Escape');
  await page.locator('[data-testid="task-editor"]').waitFor({ state: 'detached' });
  assert.equal((await focusOf(page)).taskId, row);

  // The row's menu from the keys, and its delete confirmation: the focus goes in and comes back.
  await page.keyboard.press('Shift+F10');
  await page.locator('[data-testid="float-menu"]').waitFor();
  assert.equal((await focusOf(page)).className, 'float-menu-item');
  for (let i = 0; i < 8 && !(await focusOf(page)).text.includes('删除任务'); i++)
    await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  await page.locator('[data-testid="confirm-modal"]').waitFor();
  assert.equal((await focusOf(page)).text, '取消');
  assert.equal(await tabRound(page, 5), 2);
  await page.keyboard.press('Escape');
  await page.locator('[data-testid="confirm-modal"]').waitFor({ state: 'detached' });
  assert.equal((await focusOf(page)).taskId, row);

  // The settings take the focus from the gear and give it back.
  await tabTo(page, '.title-bar-button[aria-label="打开设置"]');
  await page.keyboard.press('Enter');
  await page.locator('.settings-panel').waitFor();
  assert.equal((await focusOf(page)).inMask, true);
  assert.ok((await tabRound(page, 30)) > 10);
  await page.keyboard.press('Escape');
  await page.locator('.settings-panel').waitFor({ state: 'detached' });
  assert.match((await focusOf(page)).className, /title-bar-button/);
  assert.deepEqual(problems, []);
  await page.close();
});

test('the calendar: a day is selected with Enter, a chip opens its editor and its menu from the keys', async () => {
  const { page, problems } = await openTaskPage(
    h,
    taskFixture({ theme: 'light', mode: 'expanded', nav_page: 'calendar' }),
    '.calendar-page .chip',
    { width: 940, height: 680 },
  );
  const day = await page.evaluate(() => window.__fixtureDay(6));
  await tabTo(page, '.cell', 80);
  // From one day the next Tab stops are its chips, then the following day.
  await page.locator(`.cell[data-date="${day}"]`).focus();
  await page.keyboard.press('Enter');
  await page.locator(`.cell.selected[data-date="${day}"]`).waitFor();
  await page.keyboard.press('Tab');
  const chip = await focusOf(page);
  assert.match(chip.className, /chip/);
  assert.equal(chip.ring, 'solid');
  await page.screenshot({ path: path.join(h.screenshotsDir, 'calendar-chip.png') });

  await page.keyboard.press('Enter');
  await page.locator('[data-testid="task-editor"]').waitFor();
  assert.ok((await tabRound(page, 25)) > 8);
  await page.keyboard.press('Escape');
  await page.locator('[data-testid="task-editor"]').waitFor({ state: 'detached' });
  assert.equal((await focusOf(page)).taskId, chip.taskId);

  await page.keyboard.press('ContextMenu');
  await page.locator('[data-testid="float-menu"]').waitFor();
  assert.equal((await focusOf(page)).className, 'float-menu-item');
  await page.keyboard.press('Escape');
  await page.locator('[data-testid="float-menu"]').waitFor({ state: 'detached' });
  assert.equal((await focusOf(page)).taskId, chip.taskId);
  assert.deepEqual(problems, []);
  await page.close();
});

const IDEAS = [
  { title: '周末读书清单', content: '《人类简史》', tags: ['阅读'] },
  { title: '海边配色', content: '沙色、雾蓝、珊瑚橙' },
];

for (const look of LOOKS) {
  test(`the idea library from the keys: search, cards, their editor and menu, ${look.name}`, async () => {
    const { page, problems } = await openIdeaPage(
      h,
      {
        settings: { language: 'zh', theme: look.theme, opacity: 0.85 },
        ideas: IDEAS,
        canvases: [{ title: '产品路线草图' }],
      },
      '[data-idea-id]',
      { width: 720, height: 640 },
      { label: 'inspiration-main', route: '#/inspiration/main' },
    );
    // The search field is framed in the accent colour while it has the focus.
    const frame = () =>
      page.evaluate(() => {
        const box = document.querySelector('.sf-box');
        const accent = box.appendChild(document.createElement('i'));
        accent.style.color = 'var(--accent)';
        const colours = [getComputedStyle(box).borderTopColor, getComputedStyle(accent).color];
        accent.remove();
        return colours[0] === colours[1];
      });
    assert.equal(await frame(), false);
    await tabTo(page, '.sf-input');
    assert.equal(await frame(), true);
    await tabTo(page, '[data-idea-id]');
    const card = await page.evaluate(() => document.activeElement.getAttribute('data-idea-id'));
    assert.equal((await focusOf(page)).ring, 'solid');
    await page.screenshot({ path: path.join(h.screenshotsDir, `library-card-${look.name}.png`) });

    await page.keyboard.press('Enter');
    await page.locator('[data-testid="idea-editor"]').waitFor();
    assert.equal((await focusOf(page)).inMask, true);
    assert.ok((await tabRound(page, 12)) > 3);
    await page.keyboard.press('Escape');
    await page.locator('[data-testid="idea-editor"]').waitFor({ state: 'detached' });
    assert.equal(await page.evaluate(() => document.activeElement.getAttribute('data-idea-id')), card);

    await page.keyboard.press('Shift+F10');
    await page.locator('.pm-menu').waitFor();
    const items = [];
    for (let i = 0; i < 4; i++) {
      items.push((await focusOf(page)).text);
      await page.keyboard.press('ArrowDown');
    }
    assert.deepEqual(items, ['复制文本', '转为任务', '打开浮窗', '删除灵感']);
    await page.keyboard.press('Escape');
    await page.locator('.pm-menu').waitFor({ state: 'detached' });
    assert.equal(await page.evaluate(() => document.activeElement.getAttribute('data-idea-id')), card);

    await tabTo(page, '[data-canvas-id]');
    await page.keyboard.press('ContextMenu');
    await page.locator('.pm-menu').waitFor();
    assert.equal((await focusOf(page)).text, '打开画布');
    await page.keyboard.press('Escape');
    assert.deepEqual(problems, []);
    await page.close();
  });
}
