// The skin store and the pets in Chromium with the fake host: the store's list
// and a pet preview, every pet in both poses at rest and under the pointer,
// saved as screenshots for review; a click on a parked pet; reduced motion.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { useHarness } from './support/harness.mjs';
import { openTaskPage } from './support/taskHost.mjs';

const h = useHarness('skins');

const TASKS = [
  { title: '提交季度报告', due: -1, priority: 1 },
  { title: '团队周会', due: 0, due_time: '10:00', priority: 2 },
  { title: '回复客户邮件', due: 0, due_time: '15:30', category: 'personal' },
  { title: '读完一本书', due: 3 },
];

const PETS = [
  { kind: 'giraffe', skin: 'pet-giraffe', margins: [76, 30, 40, 30] },
  { kind: 'cat', skin: 'pet-mochi-cat', margins: [84, 30, 40, 30] },
  { kind: 'whale', skin: 'pet-whale', margins: [114, 96, 28, 96] },
  { kind: 'panda', skin: 'pet-panda', margins: [84, 30, 40, 30] },
  { kind: 'rabbit', skin: 'pet-rabbit', margins: [106, 62, 40, 62] },
  { kind: 'penguin', skin: 'pet-penguin', margins: [96, 30, 40, 30] },
];

/** The widget window as the host sizes it: the panel (or the sliver) plus the pet's room. */
function windowSize({ margins: [top, right, bottom, left] }, docked) {
  return docked
    ? { width: 14 + left + right, height: 200 + top + bottom }
    : { width: 320 + left + right, height: 620 + top + bottom };
}

const openPet = (pet, docked) =>
  openTaskPage(
    h,
    {
      settings: {
        language: 'zh',
        theme: `skin:${pet.skin}`,
        opacity: 0.85,
        docked,
        parked_edge: docked ? 'left' : 'none',
      },
      tasks: TASKS,
    },
    `[data-testid="pet-layer"][data-pose="${docked ? 'docked' : 'peek'}"]`,
    windowSize(pet, docked),
  );

const petAnimations = (page) =>
  page.evaluate(
    () => document.getAnimations().filter((animation) => animation.effect?.target?.closest?.('.pet-layer')).length,
  );

test('the skin store: the list, the pets tab and a pet preview', async () => {
  const { page, problems } = await openTaskPage(
    h,
    { settings: { language: 'zh', theme: 'skin:photo-coast', opacity: 0.85 }, tasks: [] },
    '[data-testid="skin-card"]',
    { width: 560, height: 600 },
    undefined,
    { label: 'skin-store', route: '#/skin-store' },
  );
  assert.equal(await page.textContent('[role="tab"][aria-selected="true"]'), '风光摄影系列');
  await page.screenshot({ path: path.join(h.screenshotsDir, 'store-list.png') });

  await page.getByRole('tab', { name: '毛绒伙伴' }).click();
  await page.locator('[data-skin-id="pet-giraffe"]').waitFor();
  assert.equal(await page.locator('.skin-card .pet-mini-face').count(), 6);
  await page.screenshot({ path: path.join(h.screenshotsDir, 'store-pets.png') });

  await page.locator('[data-skin-id="pet-whale"] .skin-card-preview').click();
  await page.locator('[data-testid="preview-sliver"] [data-testid="pet-layer"]').waitFor();
  await page.evaluate(() => document.fonts.ready);
  await page.screenshot({ path: path.join(h.screenshotsDir, 'store-preview-whale.png') });
  // The page keeps the look in use while a pet skin is previewed.
  assert.equal(await page.evaluate(() => document.documentElement.dataset.skin), 'photo-coast');

  await page.locator('.skin-preview-foot [data-testid="apply-skin"]').click();
  await page.locator('.skin-preview-foot .apply-button.in-use').waitFor();
  const applied = await page.evaluate(() => window.__fakeHost.callsOf('update_settings').map((call) => call.args));
  assert.deepEqual(applied, [{ patch: { theme: 'skin:pet-whale' } }]);
  assert.equal(await page.evaluate(() => document.documentElement.dataset.petKind), 'whale');
  assert.deepEqual(problems, []);
  await page.close();
});

for (const pet of PETS) {
  test(`the ${pet.kind} over the panel and in the sliver's place`, async () => {
    for (const docked of [false, true]) {
      const pose = docked ? 'docked' : 'peek';
      const { page, problems } = await openPet(pet, docked);
      await page.mouse.move(1, 1);
      await page.waitForTimeout(200);
      await page.screenshot({ path: path.join(h.screenshotsDir, `pet-${pet.kind}-${pose}.png`) });
      // Under the pointer: over the panel, or over the parked pet itself.
      const { height } = windowSize(pet, docked);
      await page.mouse.move(pet.margins[3] + 7, docked ? pet.margins[0] + 100 : Math.round(height / 2));
      await page.waitForTimeout(600);
      assert.equal(
        await page.locator('.pet-layer.pet-hovered').count(),
        1,
        `${pet.kind} ${pose} reacts to the pointer`,
      );
      await page.screenshot({ path: path.join(h.screenshotsDir, `pet-${pet.kind}-${pose}-hover.png`) });
      assert.deepEqual(problems, []);
      await page.close();
    }
  });
}

test("a click on a parked pet's head, outside the sliver, undocks the widget", async () => {
  const giraffe = PETS[0];
  const { page } = await openPet(giraffe, true);
  // The head rises above the sliver's top, in the window's top margin.
  await page.mouse.click(giraffe.margins[3] + 7, giraffe.margins[0] - 20);
  await page.waitForFunction(() => window.__fakeHost.callsOf('win_undock').length === 1);
  assert.equal(await page.evaluate(() => window.__fakeHost.callsOf('win_hover_expand').length), 1);
  await page.close();
});

test('with reduced motion asked for, the pets are drawn and nothing of them moves', async () => {
  for (const pet of [PETS[2], PETS[4]]) {
    for (const docked of [false, true]) {
      const { page } = await openPet(pet, docked);
      const { height } = windowSize(pet, docked);
      await page.mouse.move(pet.margins[3] + 7, docked ? pet.margins[0] + 100 : Math.round(height / 2));
      await page.waitForTimeout(300);
      assert.ok((await petAnimations(page)) > 0, `${pet.kind} moves without the request`);
      await page.emulateMedia({ reducedMotion: 'reduce' });
      await page.mouse.move(1, 1);
      await page.mouse.move(pet.margins[3] + 7, docked ? pet.margins[0] + 100 : Math.round(height / 2));
      await page.waitForTimeout(300);
      assert.equal(await petAnimations(page), 0, `${pet.kind} ${docked ? 'docked' : 'peek'} keeps still`);
      assert.ok((await page.locator('.pet-layer svg').count()) > 0);
      await page.close();
    }
  }
});
