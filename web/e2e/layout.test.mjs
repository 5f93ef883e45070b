// Every window's pages in each of the seven languages, with long words of
// each language in the data: the widget with its row menu, the task editor
// with its folder menu and a time popup under the settings panel, the planner
// with its drawer and at its smallest size (its editor with the repeat box,
// the list and the matrix there too), the settings panel and a failed
// data-folder move, the idea library and quick capture, the note, the
// reminder toasts, the skin store and the canvas window, and every text field
// with a hint opened at its window's smallest size. Each is checked for
// text overflowing or cut by its box, controls covered by what is drawn over
// them, words split where the language does not allow it and punctuation of
// another language (support/layoutCheck.mjs), and kept as screenshots under
// test-artifacts/layout/.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { useHarness } from './support/harness.mjs';
import { openIdeaPage } from './support/ideaHost.mjs';
import { findLayoutFaults } from './support/layoutCheck.mjs';
import { canvasesFor, FOLDERS, ideasFor, LANGUAGES, TAG, tasksFor, toastsFor } from './support/layoutFixtures.mjs';
import { openTaskPage } from './support/taskHost.mjs';

const h = useHarness('layout');

const MOVE_REFUSAL = '创建目录失败: Permission denied (os error 13)';

/** Runs in the page after the task host: what the settings panel asks for; the data-folder move fails. */
function settingsCommands(refusal = '') {
  const host = window.__fakeHost;
  host.handle('get_data_info', () => ({
    current: '/home/tester/.local/share/velquist-data-kept-in-a-folder-with-a-long-name',
    default: '/home/tester/.local/share/velquist-data-kept-in-a-folder-with-a-long-name',
    isCustom: false,
  }));
  host.handle('hotkey_conflicts', () => []);
  host.handle('hotkey_suspend', () => null);
  host.handle('pick_data_dir', () => '/mnt/data/velquist');
  host.handle('change_data_dir', () => {
    throw refusal;
  });
}

/** Runs in the page: the reminder toast window's cards. */
function toastCommands(toasts) {
  const host = window.__fakeHost;
  host.handle('get_reminder_toasts', () => toasts);
  for (const cmd of ['reminder_toast_resize', 'reminder_toast_dismiss', 'reminder_toast_clear']) {
    host.handle(cmd, () => null);
  }
}

/** Runs in the page after the idea host: the canvas window on its first canvas. */
function canvasCommands() {
  const host = window.__fakeHost;
  host.handle('inspiration_take_pending_canvas', () => 'canvas-2');
  host.handle('canvas_get', ({ id }) => ({ id, title: '', created_at: '', updated_at: '', canvas_json: '{}' }));
  host.handle('canvas_save_json', ({ id }) => ({ id, title: '' }));
  host.handle('canvas_flush_ack', () => null);
}

const settingsFor = (language, extra) => ({ language, theme: 'light', opacity: 0.85, ...extra });

async function inLanguage(page, language) {
  await page.waitForFunction((tag) => document.documentElement.lang === tag, TAG[language] ?? language);
  await page.evaluate(() => document.fonts.ready);
}

// The whiteboard marks the document with its own language: the canvas page
// shows its language in the window title it sets, "灵感画布" translated.
async function canvasInLanguage(page, language) {
  if (language === 'zh') return;
  await page.waitForFunction(() =>
    window.__fakeHost.calls.some(
      (call) => call.cmd.endsWith('set_title') && !/灵感画布/.test(JSON.stringify(call.args)),
    ),
  );
  await page.evaluate(() => document.fonts.ready);
}

/** Until every slide and fade has ended (endless animations aside). */
const settled = (page) =>
  page.waitForFunction(() =>
    document
      .getAnimations()
      .every(
        (animation) => animation.playState !== 'running' || animation.effect?.getComputedTiming().endTime === Infinity,
      ),
  );

/** Checks `scope` (with `covered`: nothing lies over its controls) and keeps a screenshot named after `what`. */
async function look(page, scope, what, faults, covered = false) {
  await settled(page);
  for (const fault of await page.evaluate(findLayoutFaults, { scope, covered })) faults.push(`${what}: ${fault}`);
  await page.screenshot({ path: path.join(h.screenshotsDir, `${what}.png`) });
}

async function done(opened, faults) {
  faults.push(...opened.problems);
  await opened.page.close();
}

for (const language of LANGUAGES) {
  const tasks = tasksFor(language);
  const folders = FOLDERS(language);

  test(`${language}: the widget, its row menu and the task editor`, async () => {
    const faults = [];
    const widget = await openTaskPage(
      h,
      { settings: settingsFor(language), tasks, folders },
      '[data-testid="task-row"]',
      undefined,
      settingsCommands,
    );
    const { page } = widget;
    await inLanguage(page, language);
    await look(page, '#root', `widget-${language}`, faults);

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
    await look(page, '[data-testid="task-editor"]', `editor-${language}`, faults);
    await editor.evaluate((dialog) => dialog.scrollTo(0, dialog.scrollHeight));
    const headTop = await editor.locator('.task-editor-head').evaluate((head) => head.getBoundingClientRect().top);
    const dialogTop = await editor.evaluate((dialog) => dialog.getBoundingClientRect().top);
    if (headTop < dialogTop - 1) faults.push('editor: the heading scrolled out of view');
    await page.screenshot({ path: path.join(h.screenshotsDir, `editor-${language}-end.png`) });

    // The folder menu, whole inside the window.
    await editor.locator('.lf-button').click();
    await page.locator('.lf-menu').waitFor();
    await look(page, '.task-editor-mask', `editor-folders-${language}`, faults);
    await page.mouse.click(2, 2);
    await page.locator('.lf-menu').waitFor({ state: 'detached' });

    // A time popup left open, then the settings panel opened over the editor.
    await editor.locator('.time-picker-pill').first().click();
    await page.locator('.time-pop').waitFor();
    await page.evaluate(() => window.__fakeHost.emit('command', { type: 'open-settings' }));
    await page.locator('.settings-path').waitFor();
    await look(page, '.settings-panel', `settings-over-editor-${language}`, faults, true);
    await done(widget, faults);

    // The row menu with "Move to" and a list open: no submenu over its menu's items.
    const rows = await openTaskPage(h, { settings: settingsFor(language), tasks, folders }, '[data-testid="task-row"]');
    await inLanguage(rows.page, language);
    await rows.page.locator('[data-testid="task-row"]').first().click({ button: 'right' });
    const menu = rows.page.locator('[data-testid="float-menu"]');
    await menu.locator('[role="menuitem"][aria-haspopup]').first().hover();
    await menu.locator('.float-submenu [role="menuitem"][aria-haspopup]').first().hover();
    await menu.locator('.float-submenu .float-submenu').waitFor();
    await look(rows.page, '[data-testid="float-menu"]', `row-menu-${language}`, faults, true);
    await done(rows, faults);
    assert.deepEqual(faults, []);
  });

  test(`${language}: the planner, the settings panel and a refused data-folder move`, async () => {
    const faults = [];
    const openPlanner = (viewport, extra, nav = 'calendar', ready = '.calendar-page .chip') =>
      openTaskPage(
        h,
        {
          settings: settingsFor(language, { mode: 'expanded', nav_page: nav, detail_pinned: false }),
          tasks,
          folders,
        },
        ready,
        viewport,
        extra,
      );
    const planner = await openPlanner({ width: 940, height: 680 }, [settingsCommands, MOVE_REFUSAL]);
    let { page } = planner;
    await inLanguage(page, language);
    await page.locator('.calendar-page [data-date]').nth(12).click();
    await page.locator('.detail-drawer').waitFor();
    const hint = await page.locator('.month-grid-hint').evaluate((el) => {
      const box = el.getBoundingClientRect();
      return box.right - parseFloat(getComputedStyle(el).paddingRight);
    });
    const drawerLeft = await page.locator('.detail-drawer').evaluate((el) => el.getBoundingClientRect().left);
    if (hint > drawerLeft + 1) faults.push('planner: the calendar hint runs under the drawer');
    await look(page, '#root', `planner-${language}`, faults);

    await page.evaluate(() => window.__fakeHost.emit('command', { type: 'open-settings' }));
    await page.locator('.settings-path').waitFor();
    await look(page, '.settings-panel', `settings-${language}`, faults);
    await page.locator('.settings-body').evaluate((body) => body.scrollTo(0, body.scrollHeight));
    await page.screenshot({ path: path.join(h.screenshotsDir, `settings-${language}-end.png`) });

    // The move refused: the reason comes after the language's own punctuation.
    await page
      .locator('.settings-card', { has: page.locator('.settings-path') })
      .locator('button')
      .first()
      .click();
    await page.locator('.confirm-modal .button.primary').click();
    const toast = page.locator('[data-testid="toast"].error');
    await toast.waitFor();
    await look(page, '[data-testid="toast"]', `move-refused-${language}`, faults);
    if (!(await toast.textContent()).includes('Permission denied (os error 13)')) {
      faults.push(`move refused: the system's reason is not kept: ${await toast.textContent()}`);
    }
    await done(planner, faults);

    // The planner at its smallest window: whole chips and the count of the rest in sight.
    const small = await openPlanner({ width: 640, height: 500 });
    page = small.page;
    await inLanguage(page, language);
    await look(page, '.calendar-page', `planner-small-${language}`, faults);
    // The task editor opened on a day there (one the drawer that the first
    // click opens leaves in sight), its repeat box at weekly: no sideways scrolling.
    await page.locator('.calendar-page [data-date] .cell-number').nth(7).dblclick();
    const editor = page.locator('[data-testid="task-editor"]');
    await editor.waitFor();
    await editor.getByRole('button', { name: /^↻/ }).click();
    await editor.locator('.repeat-box [role="radio"]').nth(2).click();
    await look(page, '[data-testid="task-editor"]', `planner-small-editor-${language}`, faults);
    const wider = await editor.evaluate((dialog) => dialog.scrollWidth - dialog.clientWidth);
    if (wider > 1) faults.push(`planner editor: its content is ${wider} px wider than the dialog`);
    await done(small, faults);

    // The list and the matrix at the smallest window; each quadrant's title and count on one line.
    const list = await openPlanner(
      { width: 640, height: 500 },
      undefined,
      'list',
      '.list-view [data-testid="task-row"]',
    );
    await inLanguage(list.page, language);
    await look(list.page, '#root', `list-small-${language}`, faults);
    await done(list, faults);
    const matrix = await openPlanner({ width: 640, height: 500 }, undefined, 'matrix', '.quadrant-cell [data-task-id]');
    await inLanguage(matrix.page, language);
    await look(matrix.page, '#root', `matrix-small-${language}`, faults);
    const brokenHeads = await matrix.page.locator('.quadrant-cell-title, .quadrant-cell-count').evaluateAll((spans) =>
      spans
        .filter((span) => {
          const range = document.createRange();
          range.selectNodeContents(span);
          return new Set([...range.getClientRects()].map((rect) => Math.round(rect.top))).size > 1;
        })
        .map((span) => span.textContent),
    );
    for (const text of brokenHeads) faults.push(`matrix: "${text}" takes more than one line`);
    await done(matrix, faults);
    assert.deepEqual(faults, []);
  });

  test(`${language}: the idea library, quick capture, the note and the reminder toasts`, async () => {
    const faults = [];
    const ideas = ideasFor(language);
    const library = await openIdeaPage(
      h,
      { settings: settingsFor(language), ideas, canvases: canvasesFor(language) },
      '[data-idea-id]',
      { width: 720, height: 640 },
      { label: 'inspiration-main', route: '#/inspiration/main' },
    );
    await inLanguage(library.page, language);
    // The list, then the grid of narrow cards (the window keeps the last one chosen).
    const layoutToggle = library.page.locator('.lh-row .lh-button').first();
    if (await library.page.locator('.lc-list.grid').count()) await layoutToggle.click();
    await library.page.locator('.lc-list:not(.grid)').waitFor();
    await look(library.page, '#root', `ideas-${language}`, faults);
    await layoutToggle.click();
    await library.page.locator('.lc-list.grid').waitFor();
    await look(library.page, '#root', `ideas-grid-${language}`, faults);
    await library.page.setViewportSize({ width: 440, height: 640 });
    await look(library.page, '#root', `ideas-grid-narrow-${language}`, faults);
    await done(library, faults);

    const quick = await openIdeaPage(
      h,
      { settings: settingsFor(language), ideas },
      '.qc-input',
      { width: 420, height: 332 },
      { label: 'inspiration-quick', route: '#/inspiration/quick' },
    );
    await inLanguage(quick.page, language);
    await look(quick.page, '#root', `quick-${language}`, faults);
    await done(quick, faults);

    const note = { label: 'note-1', x: -1, y: -1, w: 240, h: 360, scope: 'all', anchor_date: null, visible: true };
    const notePage = await openTaskPage(
      h,
      { settings: settingsFor(language, { note_windows: [note] }), tasks, folders },
      '[data-testid="note-row"]',
      { width: 240, height: 360 },
      () => {
        for (const cmd of ['note_drag', 'note_close', 'note_patch']) window.__fakeHost.handle(cmd, () => null);
      },
      { label: 'note-1', route: '#/note?w=note-1' },
    );
    await inLanguage(notePage.page, language);
    await notePage.page.mouse.move(120, 150);
    await notePage.page.locator('[data-testid="note-quick-add"]').waitFor();
    await look(notePage.page, '#root', `note-${language}`, faults);
    await notePage.page.locator('[data-testid="note-scope-button"]').click();
    await look(notePage.page, '#root', `note-menu-${language}`, faults);
    await done(notePage, faults);

    const toasts = await openTaskPage(
      h,
      { settings: settingsFor(language), tasks: [] },
      '[data-testid="reminder-toast-card"]',
      { width: 336, height: 452 },
      [toastCommands, toastsFor(language)],
      { label: 'reminder-toast', route: '#/reminder-toast' },
    );
    await inLanguage(toasts.page, language);
    await look(toasts.page, '#root', `toasts-${language}`, faults);
    await done(toasts, faults);
    assert.deepEqual(faults, []);
  });

  test(`${language}: the skin store and the canvas window`, async () => {
    const faults = [];
    const store = await openTaskPage(
      h,
      { settings: settingsFor(language), tasks },
      '[data-testid="skin-card"]',
      { width: 560, height: 600 },
      undefined,
      { label: 'skin-store', route: '#/skin-store' },
    );
    await inLanguage(store.page, language);
    await look(store.page, '#root', `store-${language}`, faults);
    await store.page.locator('[data-testid="skin-card"] .skin-card-preview').first().click();
    await store.page.locator('[data-testid="skin-preview"]').waitFor();
    await store.page.evaluate(() => document.fonts.ready);
    await look(store.page, '[data-testid="skin-preview"]', `store-preview-${language}`, faults);
    await done(store, faults);

    const canvas = await openIdeaPage(
      h,
      { settings: settingsFor(language), ideas: ideasFor(language), canvases: canvasesFor(language) },
      '[data-testid="whiteboard-status"]',
      { width: 1100, height: 760 },
      { label: 'inspiration-canvas', route: '#/inspiration/canvas' },
      canvasCommands,
    );
    await canvasInLanguage(canvas.page, language);
    await look(canvas.page, '.canvas-page', `canvas-${language}`, faults);
    // The narrow side panel of ideas and canvases.
    await canvas.page.locator('.wb-header .wb-header-button').first().click();
    await canvas.page.locator('.canvas-page [data-idea-id]').first().waitFor();
    await look(canvas.page, '.canvas-page', `canvas-panel-${language}`, faults);
    await done(canvas, faults);
    assert.deepEqual(faults, []);
  });

  // Each text field with a hint, opened at its window's smallest size.
  test(`${language}: every text field's hint at the smallest sizes`, async () => {
    const faults = [];
    const widget = await openTaskPage(
      h,
      { settings: settingsFor(language), tasks, folders },
      '[data-testid="task-row"]',
      { width: 320, height: 420 },
    );
    let { page } = widget;
    await inLanguage(page, language);
    await page.locator('.mini-cal-day[data-date]').nth(10).click();
    await look(page, '#root', `hints-widget-${language}`, faults);
    await page.evaluate(() => window.__fakeHost.emit('command', { type: 'open-search' }));
    await page.locator('[data-testid="search-input"]').waitFor();
    await look(page, '[data-testid="search-dialog"]', `hints-search-${language}`, faults);
    await page.keyboard.press('Escape');
    await page.locator('[data-testid="search-dialog"]').waitFor({ state: 'detached' });
    await page.evaluate(() => window.__fakeHost.emit('command', { type: 'new-task' }));
    const editor = page.locator('[data-testid="task-editor"]');
    await editor.locator('.ta-add-link').click();
    await editor.locator('.ta-link-input').waitFor();
    await look(page, '[data-testid="task-editor"]', `hints-editor-${language}`, faults);
    await editor.locator('.lf-button').click();
    await page.locator('.lf-menu .lf-new').first().click();
    await page.locator('.lf-new-input').waitFor();
    await look(page, '.task-editor-mask', `hints-editor-folders-${language}`, faults);
    await done(widget, faults);

    const openPlanner = (nav, ready) =>
      openTaskPage(
        h,
        { settings: settingsFor(language, { mode: 'expanded', nav_page: nav, detail_pinned: false }), tasks, folders },
        ready,
        { width: 640, height: 500 },
      );
    const calendar = await openPlanner('calendar', '.calendar-page .chip');
    page = calendar.page;
    await inLanguage(page, language);
    await page.locator('.calendar-page [data-date] .cell-number').nth(12).click();
    await page.locator('.detail-drawer').waitFor();
    await look(page, '.detail-drawer', `hints-drawer-${language}`, faults);
    await done(calendar, faults);
    const list = await openPlanner('list', '.list-view [data-testid="task-row"]');
    page = list.page;
    await inLanguage(page, language);
    await page.locator('.fs-cat').first().hover();
    await page.locator('.fs-cat .fs-actions button').first().click();
    await page.locator('.fs-folder.creating input').waitFor();
    await look(page, '#root', `hints-list-${language}`, faults);
    await done(list, faults);

    const library = await openIdeaPage(
      h,
      { settings: settingsFor(language), ideas: ideasFor(language), canvases: canvasesFor(language) },
      '[data-idea-id]',
      { width: 380, height: 420 },
      { label: 'inspiration-main', route: '#/inspiration/main' },
    );
    page = library.page;
    await inLanguage(page, language);
    const untitled = page.locator('[data-idea-id]', { hasText: '早上散步时想到' });
    await untitled.click();
    await page.locator('[data-testid="idea-editor"]').waitFor();
    await look(page, '[data-testid="idea-editor"]', `hints-idea-editor-${language}`, faults);
    await page.keyboard.press('Escape');
    await page.locator('[data-testid="idea-editor"]').waitFor({ state: 'detached' });
    await untitled.click({ button: 'right' });
    await page.locator('[role="menuitem"]').nth(1).click();
    await page.locator('[data-testid="to-task-dialog"]').waitFor();
    await look(page, '[data-testid="to-task-dialog"]', `hints-to-task-${language}`, faults);
    await done(library, faults);
    assert.deepEqual(faults, []);
  });
}
