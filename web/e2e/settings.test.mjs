// The settings panel in Chromium with the fake host: in the light and dark
// themes and under a skin, saved as screenshots for review (its behaviour is
// tested beside the panel, with vitest).
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { useHarness } from './support/harness.mjs';
import { openTaskPage } from './support/taskHost.mjs';

const h = useHarness('settings');

const TASKS = [{ title: '整理发票', due: 0 }];

// The panel's own commands, answered as a host with a moved data folder and
// one shortcut held by another program would.
function settingsHost() {
  const host = window.__fakeHost;
  host.handle('get_data_info', () => ({
    current: '/media/data/velquist',
    default: '/home/tester/.local/share/velquist',
    isCustom: true,
  }));
  host.handle('hotkey_conflicts', () => [{ combo: 'alt+g', action: 'other' }]);
  host.handle('hotkey_suspend', () => null);
  host.handle('update_check', () => ({ current: '1.4.0', version: '1.5.0', url: 'https://example.org', notes: null }));
}

const openPanel = async (theme, size = { width: 1000, height: 860 }) => {
  const opened = await openTaskPage(
    h,
    {
      settings: { language: 'zh', theme, opacity: 0.9, mode: 'expanded', autostart: true, hotkey_fragments: 'alt+g' },
      tasks: TASKS,
    },
    '.calendar-page',
    size,
    settingsHost,
  );
  // As the tray's entry opens it.
  await opened.page.evaluate(() => window.__fakeHost.emit('command', { type: 'open-settings' }));
  await opened.page.locator('.settings-panel').waitFor();
  return opened;
};

for (const [name, theme] of [
  ['light', 'light'],
  ['dark', 'dark'],
  ['skin', 'skin:photo-coast'],
]) {
  test(`the settings panel in the ${name} look`, async () => {
    const { page, problems } = await openPanel(theme);
    await page.getByText('/media/data/velquist').waitFor();
    await page.getByText('已被其他软件占用', { exact: false }).first().waitFor();
    await page.evaluate(() => document.fonts.ready);
    await page.screenshot({ path: path.join(h.screenshotsDir, `settings-${name}.png`) });
    await page.locator('.settings-body').evaluate((body) => body.scrollTo(0, body.scrollHeight));
    await page.screenshot({ path: path.join(h.screenshotsDir, `settings-${name}-end.png`) });
    assert.deepEqual(problems, []);
    await page.close();
  });
}
