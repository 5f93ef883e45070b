// Paints the six photographs of the photography skins into public/skins/.
// They are procedural (gradients, noise, silhouettes), drawn on a canvas in
// Debian's Chromium and saved as JPEG. The output is committed; run this again
// only after changing a scene:  node scripts/make-skins.mjs
import { mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const outDir = path.resolve(here, '..', 'public', 'skins');
const WIDTH = 1280;
const HEIGHT = 800;
const QUALITY = 0.8;

// File name → seed; the file names are the ones the skins load.
const SCENES = {
  'dawn-ridge': 11,
  'lake-mirror': 23,
  'coast-warm': 37,
  'golden-field': 41,
  'forest-light': 53,
  'starry-night': 67,
};

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking'],
});
try {
  const page = await browser.newPage();
  await page.setContent('<!doctype html><canvas></canvas>');
  await page.addScriptTag({ path: path.join(here, 'skins', 'paint-kit.js') });
  await page.addScriptTag({ path: path.join(here, 'skins', 'scenes.js') });
  await mkdir(outDir, { recursive: true });
  for (const [name, seed] of Object.entries(SCENES)) {
    const dataUrl = await page.evaluate(
      ({ name, seed, width, height, quality }) => {
        const canvas = document.createElement('canvas');
        canvas.width = width;
        canvas.height = height;
        const ctx = canvas.getContext('2d');
        window.skinScenes[name](ctx, window.paintKit.seeded(seed));
        return canvas.toDataURL('image/jpeg', quality);
      },
      { name, seed, width: WIDTH, height: HEIGHT, quality: QUALITY },
    );
    const bytes = Buffer.from(dataUrl.slice(dataUrl.indexOf(',') + 1), 'base64');
    await writeFile(path.join(outDir, `${name}.jpg`), bytes);
    console.log(`${name}.jpg ${Math.round(bytes.length / 1024)} KB`);
  }
} finally {
  await browser.close();
}
