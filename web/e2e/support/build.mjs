// Builds what the end-to-end tests need: the pages (when not built yet) and
// the fake host as one script to inject in place of the real host's injection.
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';

export const webDir = fileURLToPath(new URL('../..', import.meta.url));
export const distDir = path.join(webDir, 'dist');
export const artifactsDir = path.join(webDir, 'test-artifacts', 'e2e');

export async function ensurePagesBuilt() {
  if (existsSync(path.join(distDir, 'index.html'))) return;
  await build({ root: webDir, logLevel: 'warn' });
}

/** Each test file runs in its own process at the same time as the others: each builds into its own folder. */
export async function buildFakeHostScript(name = 'shared') {
  const outDir = path.join(artifactsDir, 'fake-host', name);
  await build({
    configFile: false,
    root: webDir,
    logLevel: 'warn',
    build: {
      outDir,
      emptyOutDir: true,
      copyPublicDir: false,
      minify: false,
      lib: {
        entry: path.join(webDir, 'src', 'bridge', 'fakeHostBrowser.ts'),
        formats: ['iife'],
        name: 'VelquistFakeHost',
        fileName: () => 'fake-host.js',
      },
    },
  });
  return path.join(outDir, 'fake-host.js');
}
