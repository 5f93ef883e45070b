// The idea library, its editor and quick capture in Chromium with the fake
// host: screenshots in the light and dark themes and one skin, a merge by
// dragging one card onto another, remote titles shown as text, and quick
// capture storing a line once.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { useHarness } from './support/harness.mjs';
import { openIdeaPage } from './support/ideaHost.mjs';

const h = useHarness('ideas');

const swatch = (color) =>
  `data:image/svg+xml;utf8,${encodeURIComponent(
    `<svg xmlns="http://www.w3.org/2000/svg" width="80" height="60"><rect width="80" height="60" fill="${color}"/><circle cx="58" cy="18" r="10" fill="#fff8"/></svg>`,
  )}`;

// Ideas oldest first; the library lists them newest first.
const IDEAS = [
  { title: '周末读书清单', content: '《人类简史》\n《设计心理学》', tags: ['阅读'] },
  {
    title: '<img src=x onerror="document.title=\'owned\'">Remote page',
    content: '链接标题来自网页，只按文本显示',
    attachments: [{ kind: 'link', name: '<b>page</b>', url: 'https://example.com/a' }],
  },
  {
    title: '海边配色',
    content: '沙色、雾蓝、珊瑚橙，做下一版主题的参考。',
    tags: ['设计', '配色'],
    attachments: [
      { kind: 'image', name: 'coast.png', source_path: '/home/u/Pictures/coast.png', local_path: swatch('#7fb3c8') },
      { kind: 'image', name: 'sand.png', source_path: '/home/u/missing/sand.png', local_path: swatch('#e2c799') },
      { kind: 'file', name: '配色方案.pdf', source_path: '/home/u/Documents/配色方案.pdf' },
      { kind: 'link', name: 'Palette ideas', url: 'https://example.com/palette', local_path: swatch('#e07a5f') },
    ],
  },
  { title: '', content: '早上散步时想到：提醒列表可以按地点分组' },
];
const CANVASES = [{ title: '产品路线草图' }];

const LOOKS = [
  { name: 'light', theme: 'light' },
  { name: 'dark', theme: 'dark' },
  { name: 'skin', theme: 'skin:photo-coast' },
];

const fixture = (theme) => ({
  settings: { language: 'zh', theme, opacity: 0.85, hotkey_quick: 'alt+c' },
  ideas: IDEAS,
  canvases: CANVASES,
});

const openLibrary = (theme, viewport = { width: 720, height: 640 }) =>
  openIdeaPage(h, fixture(theme), '[data-idea-id]', viewport, {
    label: 'inspiration-main',
    route: '#/inspiration/main',
  });

const openQuick = (theme) =>
  openIdeaPage(
    h,
    fixture(theme),
    '.qc-input',
    { width: 420, height: 332 },
    {
      label: 'inspiration-quick',
      route: '#/inspiration/quick',
    },
  );

const shot = (page, name) => page.screenshot({ path: path.join(h.screenshotsDir, name) });
const callsOf = (page, cmd) => page.evaluate((name) => window.__fakeHost.callsOf(name).map((call) => call.args), cmd);

for (const look of LOOKS) {
  test(`library and editor, ${look.name}`, async () => {
    const { page, problems } = await openLibrary(look.theme);
    await page.locator('[data-canvas-id]').waitFor();
    await page.locator('.ic-thumb').first().waitFor();
    await shot(page, `library-${look.name}.png`);

    await page.locator('[data-idea-id="idea-3"]').click();
    await page.locator('[data-testid="idea-editor"] [data-att-id]').first().waitFor();
    await page.getByText('原始文件丢失').waitFor();
    await shot(page, `editor-${look.name}.png`);
    assert.deepEqual(problems, []);
    await page.close();
  });

  test(`quick capture with the list open, ${look.name}`, async () => {
    const { page, problems } = await openQuick(look.theme);
    await page.locator('.qc-input').press('Tab');
    await page.locator('.qc-row').first().waitFor();
    await shot(page, `quick-capture-${look.name}.png`);
    assert.deepEqual(problems, []);
    await page.close();
  });
}

test('remote titles and names are shown as text, never as markup', async () => {
  const { page } = await openLibrary('light');
  const card = page.locator('[data-idea-id="idea-2"]');
  assert.match(await card.locator('.ic-title').textContent(), /^<img src=x onerror=/);
  assert.equal(await card.locator('img').count(), 0);
  await card.click();
  await page.locator('[data-testid="idea-editor"] [data-att-id]').waitFor();
  assert.equal(await page.locator('[data-testid="idea-editor"] b').count(), 0);
  assert.notEqual(await page.title(), 'owned');
  await page.close();
});

test('dragging one card onto another asks for the merge and sends it', async () => {
  const { page } = await openLibrary('light');
  const source = await page.locator('[data-idea-id="idea-4"]').boundingBox();
  const target = await page.locator('[data-idea-id="idea-1"]').boundingBox();
  await page.mouse.move(source.x + 40, source.y + 20);
  await page.mouse.down();
  await page.mouse.move(source.x + 44, source.y + 20);
  await page.mouse.move(target.x + 40, target.y + 20, { steps: 8 });
  await page.locator('.mg-ghost').waitFor();
  await page.locator('[data-idea-id="idea-1"].merge-target').waitFor();
  await page.mouse.up();
  await page.getByRole('button', { name: '合并', exact: true }).click();
  await page.getByText('已合并 1 条灵感').waitFor();
  assert.deepEqual(await callsOf(page, 'idea_merge'), [{ targetId: 'idea-1', sourceIds: ['idea-4'] }]);
  await page.locator('[data-idea-id="idea-4"]').waitFor({ state: 'detached' });
  await page.close();
});

test('a press released on its own card opens the editor, also after a long move; Escape closes it', async () => {
  const { page } = await openLibrary('light');
  const box = await page.locator('[data-idea-id="idea-1"]').boundingBox();
  await page.mouse.move(box.x + 30, box.y + 20);
  await page.mouse.down();
  await page.mouse.move(box.x + 60, box.y + 24, { steps: 4 });
  await page.mouse.up();
  await page.locator('[data-testid="idea-editor"]').waitFor();
  assert.equal(await page.locator('.ie-title').inputValue(), '周末读书清单');
  assert.deepEqual(await callsOf(page, 'idea_merge'), []);
  await page.keyboard.press('Escape');
  await page.locator('[data-testid="idea-editor"]').waitFor({ state: 'detached' });
  await page.close();
});

// A long library draws only the rows of cards near the screen, the grid's
// columns as the window's width gives them; scrolled to its end, the last card
// is drawn where it belongs and opens its menu; a located idea far down is
// scrolled to, selected and flashed.
test('a library of 1,000 ideas draws only the cards near the screen, in the grid and scrolled to its end', async () => {
  const many = Array.from({ length: 1000 }, (_, i) => ({ title: `Idea ${i}`, content: 'x'.repeat(1 + (i % 90)) }));
  const { page, problems } = await openIdeaPage(
    h,
    { settings: { language: 'zh', theme: 'light' }, ideas: many, canvases: [] },
    '[data-idea-id]',
    { width: 720, height: 640 },
    { label: 'inspiration-main', route: '#/inspiration/main' },
  );
  const list = page.locator('[data-testid="library-cards"]');
  if ((await page.locator('.lc-list.grid').count()) === 0) await page.locator('.lh-row .lh-button').first().click();
  await page.locator('.lc-list.grid').waitFor();
  const drawn = () => page.locator('[data-idea-id]').count();
  assert.ok((await drawn()) < 100, 'only the cards near the screen are drawn');
  // Three columns in 720 px, as many cards side by side in each row.
  const tops = await page
    .locator('.lc-row')
    .first()
    .locator('[data-idea-id]')
    .evaluateAll((cards) => cards.map((card) => card.getBoundingClientRect().top));
  assert.deepEqual(tops.length, 3);
  assert.equal(new Set(tops).size, 1);

  // The oldest idea ends the list.
  const last = page.locator('[data-idea-id="idea-1"]');
  for (let turns = 0; turns < 200 && (await last.count()) === 0; turns++) {
    await list.evaluate((element) => element.scrollBy(0, 2000));
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  }
  // Heights measured on the way move the end: to the end until it stays.
  for (let turns = 0; turns < 20; turns++) {
    const moved = await list.evaluate((element) => {
      const before = element.scrollTop;
      element.scrollTo(0, element.scrollHeight);
      return element.scrollTop !== before;
    });
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    if (!moved) break;
  }
  assert.ok((await drawn()) < 100, 'scrolled to the end, still only the cards near the screen');
  const [cardBox, listBox] = [await last.boundingBox(), await list.boundingBox()];
  assert.ok(cardBox.y + cardBox.height <= listBox.y + listBox.height, 'the last card shows whole at the end');
  await last.click({ button: 'right' });
  await page.locator('.pm-menu').waitFor();
  await page.keyboard.press('Escape');
  assert.equal(await page.locator('.ilv-footer').textContent(), '素材 1000 · 画布 0');

  // Located from elsewhere, an idea in the middle of the list is scrolled to and flashed.
  await page.evaluate(() => window.__fakeHost.emit('inspiration:idea:locate', { id: 'idea-500' }));
  await page.locator('[data-idea-id="idea-500"].flashing').waitFor();
  const located = await page.locator('[data-idea-id="idea-500"]').boundingBox();
  const box = await list.boundingBox();
  assert.ok(located.y >= box.y && located.y + located.height <= box.y + box.height, 'the located card shows');
  assert.deepEqual(problems, []);
  await page.close();
});

test('quick capture stores nothing for a text that draws nothing, a line once on Enter as typed, then hides and resets', async () => {
  const { page } = await openQuick('light');
  const input = page.locator('.qc-input');
  // A zero-width space, a soft hyphen and a joiner draw nothing: no idea, and the line stays.
  await input.pressSequentially('\u200b\u00ad\u200d');
  await input.press('Enter');
  assert.equal(await input.inputValue(), '\u200b\u00ad\u200d');
  // A byte order mark beside visible text stays as typed.
  await input.fill('  买一盆薄荷\ufeff  ');
  await input.press('Enter');
  await input.press('Enter');
  await page.waitForFunction(() => window.__fakeHost.callsOf('inspiration_quick_cancel').length > 0);
  const created = await callsOf(page, 'idea_create');
  assert.equal(created.length, 1);
  assert.equal(created[0].title, '买一盆薄荷\ufeff');
  assert.equal(created[0].content, '买一盆薄荷\ufeff');
  assert.equal(await input.inputValue(), '');
  const heights = await callsOf(page, 'inspiration_quick_resize');
  assert.equal(heights.at(-1).height, 54);
  await page.close();
});
