// The canvas window's page against a fake host holding two canvases: drawing
// and autosave, switching, the exit handshake, drops, pastes and export.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { useHarness } from './support/harness.mjs';

const h = useHarness('canvas');

function canvasHost() {
  const host = window.__fakeHost;
  const canvases = {
    A: { id: 'A', title: '画布甲', created_at: '', updated_at: '', canvas_json: '{}' },
    B: { id: 'B', title: '画布乙', created_at: '', updated_at: '', canvas_json: '{}' },
  };
  window.__canvases = canvases;
  window.__failSave = false;
  const PNG =
    'iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAYAAABytg0kAAAAFklEQVR4nGP8z8DwnwEIGBkYGBgYAAAfBAIBBnEtKAAAAABJRU5ErkJggg==';
  host.handle('get_settings', () => ({ language: 'zh', theme: 'light', opacity: 0.9 }));
  host.handle('inspiration_take_pending_canvas', () => 'A');
  host.handle('canvas_get', ({ id }) => {
    if (!canvases[id]) throw 'canvas not found';
    return { ...canvases[id] };
  });
  host.handle('canvas_save_json', ({ id, canvasJson }) => {
    if (window.__failSave) throw 'disk full';
    canvases[id].canvas_json = canvasJson;
    return { id, title: canvases[id].title };
  });
  // What A held when the page acknowledged the flush.
  host.handle('canvas_flush_ack', () => {
    window.__storedAtAck = canvases.A.canvas_json;
    return null;
  });
  host.handle('inspiration_drop_install', () => null);
  host.handle('inspiration_read_file_base64', ({ path }) => (path.endsWith('.png') ? PNG : btoa('hello')));
  host.handle('path_is_dir', () => false);
  host.handle('canvas_asset_save', ({ canvasId, name }) => `canvases/${canvasId}/assets/${name}`);
  host.handle('canvas_export_png', () => '/tmp/out.png');
  window.__ideas = [
    {
      id: 'i1',
      title: '季度复盘',
      content: '三件事\n第二行',
      tags: [],
      created_at: '',
      updated_at: '',
      attachments: [],
    },
  ];
  host.handle('canvas_create', ({ title }) => {
    if (window.__failCreate) throw 'disk full';
    const id = `N${Object.keys(canvases).length}`;
    canvases[id] = { id, title, created_at: '', updated_at: '', canvas_json: '{}' };
    return { ...canvases[id] };
  });
  host.handle('idea_list', () => window.__ideas);
  host.handle('idea_get', ({ id }) => window.__ideas.find((idea) => idea.id === id));
  host.handle('idea_open_in_main', () => null);
}

// A toast leaves after 2.2 s, which a busy machine can spend before a test looks:
// every toast shown is kept in window.__toasts to be asked about afterwards.
function recordToasts() {
  window.__toasts = [];
  new MutationObserver(() => {
    for (const toast of document.querySelectorAll('[data-testid="toast"]')) window.__toasts.push(toast.textContent);
  }).observe(document, { childList: true, subtree: true, characterData: true });
}
const toastShown = (page, part) =>
  page
    .waitForFunction((text) => window.__toasts.find((shown) => shown.includes(text)), part)
    .then((found) => found.jsonValue());

/** The canvas page on canvas A; `prepare(arg)` runs in the page after the fake host is set up. */
async function openCanvasPage(prepare, arg) {
  const page = await h.browser.context.newPage();
  const problems = [];
  const foreign = [];
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('request', (request) => {
    const url = request.url();
    if (!url.startsWith(h.server.origin) && !url.startsWith('data:') && !url.startsWith('blob:')) foreign.push(url);
  });
  await page.setViewportSize({ width: 1100, height: 760 });
  await page.addInitScript((value) => (window.__fakeHostOptions = value), {
    label: 'inspiration-canvas',
    token: 'e2e-token',
  });
  await page.addInitScript({ path: h.fakeHostScript });
  await page.addInitScript(canvasHost);
  await page.addInitScript(recordToasts);
  if (prepare) await page.addInitScript(prepare, arg);
  await page.goto(`${h.server.origin}/index.html#/inspiration/canvas`);
  // The first board of a run compiles the drawing library cold: seconds on a busy machine.
  await page
    .locator('.excalidraw canvas')
    .first()
    .waitFor({ timeout: 30000 })
    .catch(async (error) => {
      console.log(problems, (await page.content()).slice(0, 3000));
      throw error;
    });
  await page.locator('[data-testid="whiteboard-status"]').waitFor();
  await page.waitForTimeout(100); // the board counts as stored 60 ms after it is ready
  return { page, problems, foreign };
}

const saves = (page, id) =>
  page.evaluate(
    (canvasId) => window.__fakeHost.callsOf('canvas_save_json').filter((c) => c.args.id === canvasId).length,
    id,
  );
const stored = (page, id) => page.evaluate((canvasId) => JSON.parse(window.__canvases[canvasId].canvas_json), id);

/**
 * Draws a 120 × 80 rectangle; answers how many saves came before the release
 * (a busy machine may pause mid-stroke long enough for an autosave).
 */
async function drawRectangle(page, x = 300, y = 300) {
  await page.keyboard.press('r');
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(x + 120, y + 80, { steps: 5 });
  const early = await page.evaluate(() => window.__fakeHost.callsOf('canvas_save_json').length);
  await page.mouse.up();
  return early;
}

test('a stroke is saved once after the pause; an untouched board writes nothing', async () => {
  const { page, problems } = await openCanvasPage();
  await page.waitForTimeout(1000);
  assert.equal(await saves(page, 'A'), 0);
  assert.match(await page.locator('[data-testid="whiteboard-status"]').innerText(), /^已保存$/);
  const early = await drawRectangle(page);
  await page.waitForFunction((n) => window.__fakeHost.callsOf('canvas_save_json').length > n, early, {
    timeout: 10000,
  });
  await page.waitForTimeout(1200);
  assert.equal(await saves(page, 'A'), early + 1);
  const doc = await stored(page, 'A');
  assert.equal(doc.source, 'lumbrook');
  assert.equal(doc.elements.length, 1);
  assert.equal(doc.whiteboard.background, 'white');
  // Selecting the element changes nothing worth a write.
  await page.mouse.click(360, 340);
  await page.waitForTimeout(1200);
  assert.equal(await saves(page, 'A'), early + 1);
  assert.deepEqual(problems, []);
  await page.close();
});

test('switching A, B, A saves first and shows A as it was; a failed save keeps the board', async () => {
  const { page, problems } = await openCanvasPage();
  await drawRectangle(page);
  await page.evaluate(() => window.__fakeHost.emit('inspiration:canvas:open', { id: 'B' }));
  await page.locator('[data-testid="whiteboard-title"]', { hasText: '画布乙' }).waitFor();
  assert.equal((await stored(page, 'A')).elements.length, 1);
  await page.evaluate(() => window.__fakeHost.emit('inspiration:canvas:open', { id: 'A' }));
  await page.locator('[data-testid="whiteboard-title"]', { hasText: '画布甲' }).waitFor();
  await page.waitForTimeout(100);
  const shown = await page.evaluate(() => document.querySelectorAll('.excalidraw').length);
  assert.equal(shown, 1);
  // The restored board holds the rectangle: exporting it does not report an empty board.
  await page.locator('[data-testid="whiteboard-export"]').click();
  await page.locator('[data-testid="toast"]', { hasText: '已导出 PNG' }).waitFor();
  const exported = await page.evaluate(() => window.__fakeHost.callsOf('canvas_export_png')[0].args);
  assert.equal(exported.fileName, '画布甲');
  assert.ok(Buffer.from(exported.dataBase64, 'base64').subarray(1, 4).toString() === 'PNG');

  // Failing from before the stroke: an autosave of it must not get through first.
  await page.evaluate(() => (window.__failSave = true));
  await drawRectangle(page, 500, 200);
  await page.evaluate(() => window.__fakeHost.emit('inspiration:canvas:open', { id: 'B' }));
  await page.locator('[data-testid="toast"]', { hasText: '保存失败，未切换画布' }).waitFor();
  assert.equal(await page.locator('[data-testid="whiteboard-title"]').innerText(), '画布甲');
  await page.locator('[data-testid="whiteboard-status"][data-status="error"]').waitFor();
  // A redraw is no change: the status stays on the failure until a retry.
  await page.waitForTimeout(1200);
  assert.equal(await page.locator('[data-testid="whiteboard-status"]').getAttribute('data-status'), 'error');
  await page.evaluate(() => (window.__failSave = false));
  await page.locator('[data-testid="whiteboard-status"]').click();
  await page.locator('[data-testid="whiteboard-status"][data-status="saved"]').waitFor();
  assert.equal((await stored(page, 'A')).elements.length, 2);
  assert.deepEqual(problems, []);
  await page.close();
});

test('the exit handshake acknowledges after the save, also with nothing changed', async () => {
  const { page } = await openCanvasPage();
  await drawRectangle(page);
  await page.evaluate(() => window.__fakeHost.emit('inspiration:canvas:flush'));
  await page.waitForFunction(() => window.__fakeHost.callsOf('canvas_flush_ack').length === 1);
  const order = await page.evaluate(() =>
    window.__fakeHost.calls.map((c) => c.cmd).filter((cmd) => cmd === 'canvas_save_json' || cmd === 'canvas_flush_ack'),
  );
  // A busy machine may pause mid-stroke long enough for an autosave of part
  // of it; what counts is that the whole rectangle is stored before the ack.
  assert.equal(order.at(-1), 'canvas_flush_ack');
  assert.ok(order.includes('canvas_save_json'), order.join());
  const [rectangle] = await page.evaluate(() => JSON.parse(window.__storedAtAck).elements);
  assert.deepEqual([rectangle.type, rectangle.width, rectangle.height], ['rectangle', 120, 80]);
  await page.evaluate(() => window.__fakeHost.emit('inspiration:canvas:flush'));
  await page.waitForFunction(() => window.__fakeHost.callsOf('canvas_flush_ack').length === 2);
  await page.close();
});

test('dropped files become cards with copies, a pasted image an image element', async () => {
  const { page, problems } = await openCanvasPage();
  await page.evaluate(() =>
    window.__fakeHost.emit('inspiration:drop', {
      type: 'drop',
      x: 400,
      y: 400,
      shift: false,
      paths: ['/home/u/报告.pdf', '/home/u/notes.txt', '/home/u/pic.png'],
      url: null,
      title: null,
    }),
  );
  assert.equal(await toastShown(page, '已插入'), '已插入 1 张图片、2 个文件');
  const copies = await page.evaluate(() => window.__fakeHost.callsOf('canvas_asset_save').map((c) => c.args.name));
  assert.deepEqual(copies, ['报告.pdf', 'notes.txt']);

  await page.evaluate(async () => {
    const bytes = Uint8Array.from(
      atob(
        'iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAYAAABytg0kAAAAFklEQVR4nGP8z8DwnwEIGBkYGBgYAAAfBAIBBnEtKAAAAABJRU5ErkJggg==',
      ),
      (c) => c.charCodeAt(0),
    );
    const data = new DataTransfer();
    data.items.add(new File([bytes], 'clip.png', { type: 'image/png' }));
    document.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true }));
  });
  await page.waitForFunction(
    () => {
      const json = window.__canvases.A.canvas_json;
      return json.includes('"kind":"image","name":"clip.png"');
    },
    null,
    { timeout: 5000 },
  );
  const doc = await stored(page, 'A');
  const images = doc.elements.filter((e) => e.type === 'image');
  const cards = images.filter((e) => e.customData?.kind === 'file').map((e) => e.customData.path);
  assert.deepEqual(cards, ['canvases/A/assets/报告.pdf', 'canvases/A/assets/notes.txt']);
  assert.equal(images.filter((e) => e.customData?.kind === 'image').length, 2);
  for (const image of images) assert.ok(doc.whiteboard.files[image.fileId], 'every image keeps its file');
  assert.deepEqual(problems, []);
  await page.close();
});

// Every font face the page makes, by the addresses of its sources: a source on
// another host is refused by the program's content policy as the face is made,
// even when the face is never used, so Chromium's own requests would not show it.
function recordFontSources() {
  window.__fontSources = [];
  const NativeFontFace = window.FontFace;
  window.FontFace = class extends NativeFontFace {
    constructor(family, source, descriptors) {
      super(family, source, descriptors);
      if (typeof source === 'string') {
        for (const [, url] of source.matchAll(/url\(["']?([^"')]+)/g)) window.__fontSources.push(url);
      }
    }
  };
}

test('Chinese text is drawn with the bundled fonts and nothing leaves the machine', async () => {
  const { page, foreign } = await openCanvasPage(recordFontSources);
  await page.keyboard.press('t');
  await page.mouse.click(300, 300);
  await page.keyboard.insertText('你好，白板');
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => window.__canvases.A.canvas_json.includes('你好，白板'), null, { timeout: 5000 });
  await page.evaluate(() => document.fonts.ready);
  const fonts = await page.evaluate(() =>
    performance
      .getEntriesByType('resource')
      .map((e) => e.name)
      .filter((n) => /\.woff2?($|\?)/.test(n)),
  );
  assert.ok(
    fonts.some((font) => font.startsWith(`${h.server.origin}/excalidraw-assets/fonts/Xiaolai/`)),
    `the board loaded its Chinese font from the bundle: ${fonts.join(' ')}`,
  );
  const loaded = await page.evaluate(() =>
    [...document.fonts].filter((face) => face.status === 'loaded').map((face) => face.family.replace(/"/g, '')),
  );
  assert.ok(loaded.includes('Xiaolai'), loaded.join());
  const sources = await page.evaluate(() => window.__fontSources);
  assert.ok(sources.length > 200, `the board's font faces were seen (${sources.length})`);
  assert.deepEqual(
    sources.filter((url) => !url.startsWith(`${h.server.origin}/excalidraw-assets/fonts/`)).slice(0, 3),
    [],
    'every font face names the bundle only',
  );
  assert.deepEqual(foreign, []);
  await page.close();
});

// When the page last asked for an animation frame, for telling an idle board from a busy one.
function recordFrameRequests() {
  window.__lastFrameRequest = performance.now();
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => {
    window.__lastFrameRequest = performance.now();
    return request(callback);
  };
}

test('an idle board asks for no frames; the laser pointer still draws its fading trail', async () => {
  const { page, problems } = await openCanvasPage(recordFrameRequests);
  // A frame callback left running asks again every frame: a second without one
  // never comes. The bound only keeps a busy machine's late renders from failing it.
  const settled = () =>
    page.waitForFunction(() => performance.now() - window.__lastFrameRequest > 1000, null, {
      timeout: 15000,
      polling: 100, // not on frames, which would ask for them
    });
  await settled();

  await page.keyboard.press('k');
  await page.mouse.move(300, 300);
  await page.mouse.down();
  await page.mouse.move(500, 360, { steps: 10 });
  const trail = await page.evaluate(() => document.querySelector('.SVGLayer svg path')?.getAttribute('d') ?? '');
  assert.ok(trail.length > 0, 'the laser draws while the button is down');
  await page.mouse.up();
  await page.waitForFunction(() => !document.querySelector('.SVGLayer svg path')?.getAttribute('d'), null, {
    timeout: 10000,
    polling: 100,
  });
  await settled();
  assert.deepEqual(problems, []);
  await page.close();
});

test('ideas dragged from the sidebar: a short drag or a release outside adds nothing, a drop on the board a card', async () => {
  const { page, problems } = await openCanvasPage();
  await page.keyboard.press('Alt+s');
  const card = page.locator('[data-idea-id="i1"]');
  await card.waitFor();
  const from = await card.boundingBox();
  const ideaCards = async () =>
    page.evaluate(() =>
      window.__fakeHost.callsOf('canvas_save_json').some((c) => c.args.canvasJson.includes('"kind":"idea"')),
    );
  const drag = async (dx, dy, to) => {
    await page.mouse.move(from.x + 20, from.y + 10);
    await page.mouse.down();
    await page.mouse.move(from.x + 20 + dx, from.y + 10 + dy, { steps: 4 });
    if (to) await page.mouse.move(to.x, to.y, { steps: 8 });
    await page.mouse.up();
  };
  await drag(5, 0);
  await drag(40, 0, { x: from.x + 20, y: 740 }); // released over the sidebar
  await page.waitForTimeout(1200);
  assert.equal(await ideaCards(), false);

  await drag(40, 0, { x: 700, y: 400 });
  await page.waitForFunction(() => window.__canvases.A.canvas_json.includes('"kind":"idea"'), null, { timeout: 5000 });
  const doc = await stored(page, 'A');
  const cards = doc.elements.filter((e) => e.customData?.kind === 'idea');
  assert.deepEqual(
    cards.map((e) => e.type),
    ['rectangle', 'text'],
  );
  assert.equal(cards[0].customData.name, '季度复盘');
  assert.deepEqual([cards[0].width, cards[0].height], [240, 172]);

  // The idea is renamed in the library: its card follows without a reload.
  await page.evaluate(() => {
    window.__ideas[0] = { ...window.__ideas[0], title: '年度复盘' };
    window.__fakeHost.emit('inspiration:store:changed', { kind: 'idea' });
  });
  await page.waitForFunction(() => window.__canvases.A.canvas_json.includes('"text":"年度复盘"'), null, {
    timeout: 5000,
  });

  // Right-click on the selected card offers to locate the idea.
  await page.keyboard.press('Escape');
  await page.mouse.click(700, 400);
  await page.mouse.click(700, 400, { button: 'right' });
  await page.locator('.pm-menu').waitFor();
  await page.screenshot({ path: `${h.screenshotsDir}/canvas-sidebar-menu.png` });
  await page.locator('.pm-menu').getByText('定位到灵感库').click();
  await page.waitForFunction(() => window.__fakeHost.callsOf('idea_open_in_main').length === 1);
  assert.deepEqual(problems, []);
  await page.close();
});

test('the more-tools menu inserts sticky notes; the chosen colour stays, the seventh note lands on the first', async () => {
  const { page, problems } = await openCanvasPage();
  const insert = async (swatch) => {
    await page.locator('.App-toolbar__extra-tools-trigger').click();
    if (swatch) await page.screenshot({ path: `${h.screenshotsDir}/canvas-more-tools.png` });
    if (swatch === undefined) await page.locator('[data-testid="tool-sticky"]').click();
    else await page.getByRole('button', { name: swatch }).click();
    await page.locator('.App-toolbar__extra-tools-dropdown').waitFor({ state: 'detached' });
  };
  await insert('天空蓝便签');
  for (let i = 0; i < 6; i++) await insert();
  await page.waitForFunction(
    () =>
      (JSON.parse(window.__canvases.A.canvas_json).elements ?? []).filter((e) => e.type === 'rectangle').length === 7,
    null,
    { timeout: 5000 },
  );
  const notes = (await stored(page, 'A')).elements.filter((e) => e.type === 'rectangle');
  assert.ok(notes.every((note) => note.backgroundColor === '#BDE3FF' && note.width === 224 && note.height === 168));
  assert.deepEqual([notes[6].x, notes[6].y], [notes[0].x, notes[0].y]);
  assert.deepEqual([notes[1].x - notes[0].x, notes[1].y - notes[0].y], [28, 28]);
  assert.equal(await page.evaluate(() => localStorage.getItem('wb.sticky.color')), '4');
  assert.deepEqual(problems, []);
  await page.close();
});

test('a press on a menu item held while the board saves still lands', async () => {
  const { page, problems } = await openCanvasPage();
  await drawRectangle(page);
  await page.locator('.App-toolbar__extra-tools-trigger').click();
  const box = await page.locator('[data-testid="tool-sticky"]').boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  // The save redraws the page under the held button.
  await page.waitForFunction(() => window.__fakeHost.callsOf('canvas_save_json').length > 0, null, { timeout: 10000 });
  await page.locator('[data-testid="whiteboard-status"][data-status="saved"]').waitFor();
  await page.mouse.up();
  await page.locator('.App-toolbar__extra-tools-dropdown').waitFor({ state: 'detached', timeout: 5000 });
  assert.deepEqual(problems, []);
  await page.close();
});

test('an unreadable scene is reported and kept as a canvas of its own before anything overwrites it', async () => {
  const broken = '{"elements": [ {"id": "x", "type": "rect';
  const { page } = await openCanvasPage((text) => {
    window.__canvases.A.canvas_json = text;
    window.__failCreate = true;
  }, broken);
  await toastShown(page, '画布内容无法读取');
  await drawRectangle(page);
  // The copy cannot be made: the broken text stays where it is.
  await page.locator('[data-testid="whiteboard-status"][data-status="error"]').waitFor();
  assert.equal(await page.evaluate(() => window.__canvases.A.canvas_json), broken);
  await page.evaluate(() => (window.__failCreate = false));
  await page.locator('[data-testid="whiteboard-status"]').click();
  await page.locator('[data-testid="whiteboard-status"][data-status="saved"]').waitFor();
  const canvases = await page.evaluate(() => window.__canvases);
  const aside = Object.values(canvases).filter((c) => c.title.includes('无法读取的原内容'));
  assert.equal(aside.length, 1);
  assert.equal(aside[0].canvas_json, broken);
  assert.equal(JSON.parse(canvases.A.canvas_json).elements.length, 1);
  await page.close();
});

test('a large pasted photo is shrunk to 2048 px as JPEG when the canvas cannot encode WebP', async () => {
  const { page, problems } = await openCanvasPage();
  await page.evaluate(async () => {
    // As in WebKitGTK: asked for WebP, the canvas answers PNG.
    const original = HTMLCanvasElement.prototype.toDataURL;
    HTMLCanvasElement.prototype.toDataURL = function (type, quality) {
      return original.call(this, type === 'image/webp' ? 'image/png' : type, quality);
    };
    const canvas = document.createElement('canvas');
    canvas.width = 4000;
    canvas.height = 3000;
    const c = canvas.getContext('2d');
    c.fillStyle = '#f4efe6';
    c.fillRect(0, 0, 4000, 3000);
    for (let i = 0; i < 400; i++) {
      c.fillStyle = `hsl(${i * 37}, 70%, ${30 + (i % 40)}%)`;
      c.fillRect((i * 97) % 4000, (i * 53) % 3000, 300, 200);
    }
    const blob = await new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
    const data = new DataTransfer();
    data.items.add(new File([blob], 'photo.png', { type: 'image/png' }));
    document.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true }));
  });
  await page.waitForFunction(() => window.__canvases.A.canvas_json.includes('"name":"photo.png"'), null, {
    timeout: 15000,
  });
  const doc = await stored(page, 'A');
  const image = doc.elements.find((e) => e.type === 'image');
  const file = doc.whiteboard.files[image.fileId];
  assert.equal(file.mimeType, 'image/jpeg');
  assert.ok(file.dataURL.startsWith('data:image/jpeg;base64,'));
  const size = await page.evaluate(async (src) => {
    const img = new Image();
    img.src = src;
    await img.decode();
    return [img.naturalWidth, img.naturalHeight];
  }, file.dataURL);
  assert.deepEqual(size, [2048, 1536]);
  assert.deepEqual([image.width, image.height], [560, 420]);
  assert.deepEqual(problems, []);
  await page.close();
});
