/// <reference types="vitest/config" />
import { fileURLToPath } from 'node:url';
import react from '@vitejs/plugin-react';
import { defineConfig } from 'vite';
import { excalidrawAssets, excalidrawFontsDir } from './build-plugins/excalidrawAssets.ts';
import { excalidrawPatches } from './build-plugins/excalidrawPatches.ts';
import { languageTables } from './build-plugins/languageTables.ts';

const root = fileURLToPath(new URL('.', import.meta.url));

export default defineConfig({
  root,
  // Absolute-path URLs: every window loads velquist://app/index.html, one origin for all.
  base: '/',
  plugins: [react(), excalidrawAssets(root), excalidrawPatches(), languageTables(root)],
  resolve: {
    alias: [{ find: /^@excalidraw-fonts\//, replacement: `${excalidrawFontsDir(root)}/` }],
  },
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    // Fonts must stay files: the host serves them by path, never inlined as data URLs.
    assetsInlineLimit: 0,
  },
  test: {
    environment: 'jsdom',
    include: ['src/**/*.test.{ts,tsx}'],
    setupFiles: ['src/testSetup.ts'],
    restoreMocks: true,
    // Shared machines run several suites at once: a slow render is not a fault.
    testTimeout: 20000,
    // The drawing library imports its dependencies without file extensions, which Node alone cannot resolve.
    server: { deps: { inline: ['@excalidraw/excalidraw'] } },
  },
});
