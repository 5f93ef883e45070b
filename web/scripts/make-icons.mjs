// Renders the application icon from its SVG masters in manifest/icons/:
// icon.svg → 48 … 512 px; tray.svg (simplified for small sizes) → 16, 24 and 32 px,
// icon.png (the 32 × 32 window icon) and tray.png. Uses Debian's Chromium; the
// PNGs are committed, so run this only after changing a drawing:
//   node scripts/make-icons.mjs
import { readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const iconsDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'manifest', 'icons');

const OUTPUTS = [
  { master: 'tray.svg', size: 16, file: '16x16.png' },
  { master: 'tray.svg', size: 24, file: '24x24.png' },
  { master: 'tray.svg', size: 32, file: '32x32.png' },
  { master: 'tray.svg', size: 32, file: 'icon.png' },
  { master: 'tray.svg', size: 32, file: 'tray.png' },
  { master: 'icon.svg', size: 48, file: '48x48.png' },
  { master: 'icon.svg', size: 64, file: '64x64.png' },
  { master: 'icon.svg', size: 128, file: '128x128.png' },
  { master: 'icon.svg', size: 256, file: '256x256.png' },
  { master: 'icon.svg', size: 512, file: '512x512.png' },
];

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking'],
});
try {
  const page = await browser.newPage({ viewport: { width: 520, height: 520 }, deviceScaleFactor: 1 });
  for (const { master, size, file } of OUTPUTS) {
    const svg = await readFile(path.join(iconsDir, master), 'utf8');
    const src = `data:image/svg+xml;base64,${Buffer.from(svg).toString('base64')}`;
    await page.setContent(
      `<!doctype html><style>html,body{margin:0;background:transparent}</style>` +
        `<img src="${src}" width="${size}" height="${size}" style="display:block">`,
    );
    await page.waitForFunction(() => document.querySelector('img')?.complete);
    const png = await page.screenshot({ clip: { x: 0, y: 0, width: size, height: size }, omitBackground: true });
    await writeFile(path.join(iconsDir, file), png);
    console.log(`${file} ${png.length} bytes`);
  }
} finally {
  await browser.close();
}
