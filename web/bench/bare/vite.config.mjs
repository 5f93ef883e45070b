import { fileURLToPath } from 'node:url';
import react from '@vitejs/plugin-react';
import { defineConfig } from 'vite';
import { excalidrawAssets, excalidrawFontsDir } from '../../build-plugins/excalidrawAssets.ts';
import { excalidrawPatches } from '../../build-plugins/excalidrawPatches.ts';

// The bare pages of bench/startup.sh, built as the program's pages are:
// `npx vite build --config bench/bare/vite.config.mjs --outDir <dir>`.
const web = fileURLToPath(new URL('../../', import.meta.url));
const here = fileURLToPath(new URL('.', import.meta.url));

export default defineConfig({
  root: here,
  base: '/',
  logLevel: 'warn',
  plugins: [react(), excalidrawAssets(web), excalidrawPatches()],
  resolve: {
    alias: [{ find: /^@excalidraw-fonts\//, replacement: `${excalidrawFontsDir(web)}/` }],
  },
  build: {
    emptyOutDir: true,
    assetsInlineLimit: 0,
    rollupOptions: { input: { rows: `${here}rows.html`, board: `${here}board.html`, cards: `${here}cards.html` } },
  },
});
