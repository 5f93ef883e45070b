// Builds what the end-to-end tests need: the pages (when not built yet) and
// the fake host as one script to inject in place of the real host's injection.
import { existsSync } from 'node:fs';
import { rename, rm } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';

export const webDir = fileURLToPath(new URL('../..', import.meta.url));
export const distDir = path.join(webDir, 'dist');
export const artifactsDir = path.join(webDir, 'test-artifacts', 'e2e');

export async function ensurePagesBuilt() {
  if (existsSync(path.join(distDir, 'index.html'))) return;
  // The test files start at once: each builds into a folder of its own and the
  // first one done puts it in place, so none empties the folder another serves.
  const outDir = path.join(artifactsDir, `pages-${process.pid}`);
  await build({ root: webDir, logLevel: 'warn', build: { outDir, emptyOutDir: true } });
  try {
    await rename(outDir, distDir);
  } catch (error) {
    if (!existsSync(path.join(distDir, 'index.html'))) throw error;
  } finally {
    await rm(outDir, { recursive: true, force: true });
  }
}

export async function buildFakeHostScript() {
  // One folder per test file: the files run at once, and each build empties its folder.
  const outDir = path.join(artifactsDir, `fake-host-${process.pid}`);
  await build({
    configFile: false,
    root: webDir,
    logLevel: 'warn',
    build: {
      outDir,
      emptyOutDir: true,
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
