// End-to-end: the built pages in Chromium, with the fake host injected the way
// the real host injects its identity, before any page script runs.
import assert from 'node:assert/strict';
import { readdir, readFile } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';
import { useHarness } from './support/harness.mjs';
import { artifactsDir, distDir } from './support/build.mjs';

const h = useHarness();

/** A page with the fake host in place; `setup` runs in the page before its scripts. */
async function openWithFakeHost(route, options, setup) {
  const page = await h.browser.context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('request', (request) => {
    if (!request.url().startsWith(h.server.origin)) problems.push(`request outside: ${request.url()}`);
  });
  await page.addInitScript((value) => {
    window.__fakeHostOptions = value;
  }, options);
  await page.addInitScript({ path: h.fakeHostScript });
  await page.addInitScript(setup);
  await page.goto(`${h.server.origin}/index.html${route}`);
  return { page, problems };
}

test('the widget page starts, a call goes round and events reach the page', async () => {
  const { page, problems } = await openWithFakeHost('', { label: 'main', token: '5eed' }, () => {
    const host = window.__fakeHost;
    host.handle('get_data_info', () => ({ current: '/home/tester/.local/share/velquist', isCustom: false }));
    host.handle('get_settings', () => ({ language: 'zh' }));
    host.handle('get_mode', () => 'expanded');
    host.handle('delete_task', () => {
      throw '任务不存在';
    });
  });

  await page.locator('.page-frame.window-main[data-window-label="main"]').waitFor();
  assert.equal(await page.evaluate(() => document.documentElement.lang), 'zh-CN');
  const startCalls = await page.evaluate(() => window.__fakeHost.calls.map(({ cmd, token }) => ({ cmd, token })));
  // The widget's task store asks for its own start-up data besides these.
  const startCommands = startCalls.map(({ cmd }) => cmd);
  assert.ok(startCommands.includes('get_data_info') && startCommands.includes('get_settings'), startCommands.join());
  assert.ok(startCalls.every(({ token }) => token === '5eed'));

  // A call through the installed facade, answered and refused.
  assert.equal(await page.evaluate(() => window.lumbrook.getMode()), 'expanded');
  assert.equal(await page.evaluate(() => window.lumbrook.deleteTask('t1').catch((error) => error)), '任务不存在');

  // Events: one to a facade subscription, one the language module acts on.
  const mode = await page.evaluate(
    () =>
      new Promise((resolve) => {
        const stop = window.lumbrook.onModeChanged((payload) => {
          stop();
          resolve(payload);
        });
        window.__fakeHost.emit('mode:changed', 'focus');
      }),
  );
  assert.equal(mode, 'focus');
  await page.evaluate(() => window.__fakeHost.emit('settings:changed', { language: 'de' }));
  await page.waitForFunction(() => document.documentElement.lang === 'de');

  // The fonts come from the build itself.
  const fonts = await page.evaluate(async () => {
    await document.fonts.load('600 16px Assistant');
    const base = window.EXCALIDRAW_ASSET_PATH;
    const whiteboardFont = await fetch(`${base}fonts/Virgil/Virgil-Regular.woff2`);
    return { base, interface: document.fonts.check('600 16px Assistant'), whiteboard: whiteboardFont.status };
  });
  assert.deepEqual(fonts, { base: `${h.server.origin}/excalidraw-assets/`, interface: true, whiteboard: 200 });

  await page.screenshot({ path: path.join(artifactsDir, 'main.png') });
  assert.deepEqual(problems, []);
  await page.close();
});

test('a note window reads its label from the route', async () => {
  const { page, problems } = await openWithFakeHost('#/note?w=note-3', { label: 'note-3' }, () => {
    window.__fakeHost.handle('get_data_info', () => ({ current: '/d' }));
    window.__fakeHost.handle('get_settings', () => ({ language: 'en' }));
  });
  await page.locator('.page-frame.window-note[data-window-label="note-3"]').waitFor();
  await page.waitForFunction(() => document.documentElement.lang === 'en');
  assert.deepEqual(problems, []);
  await page.close();
});

test('the built pages carry no fake host and start without any host', async () => {
  const bundles = (await readdir(path.join(distDir, 'assets'))).filter((name) => name.endsWith('.js'));
  for (const name of bundles) {
    assert.doesNotMatch(await readFile(path.join(distDir, 'assets', name), 'utf8'), /__fakeHost/);
  }

  const page = await h.browser.context.newPage();
  await page.goto(`${h.server.origin}/index.html#/inspiration/canvas`);
  await page.locator('.page-frame.window-inspiration-canvas').waitFor();
  const state = await page.evaluate(async () => ({
    fake: typeof window.__fakeHost,
    call: await window.lumbrook.getMode().catch((error) => error),
  }));
  assert.deepEqual(state, { fake: 'undefined', call: '无法连接到 Velquist 主程序' });
  await page.close();
});
