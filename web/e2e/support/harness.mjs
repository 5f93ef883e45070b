// One built page set, static server, browser and fake-host script per test file.
import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { after, before } from 'node:test';
import { launchBrowser } from './browser.mjs';
import { artifactsDir, buildFakeHostScript, distDir, ensurePagesBuilt } from './build.mjs';
import { startStaticServer } from './staticServer.mjs';

/** Fields are filled in before the file's tests run; `screenshotsDir` is under test-artifacts/. */
export function useHarness(screenshotsSubdir) {
  const h = {
    screenshotsDir: screenshotsSubdir ? path.join(artifactsDir, '..', screenshotsSubdir) : artifactsDir,
    server: null,
    browser: null,
    fakeHostScript: null,
  };
  before(async () => {
    await ensurePagesBuilt();
    h.fakeHostScript = await buildFakeHostScript(screenshotsSubdir || 'e2e');
    await mkdir(h.screenshotsDir, { recursive: true });
    h.server = await startStaticServer(distDir);
    h.browser = await launchBrowser();
  });
  after(async () => {
    await h.browser?.close();
    await h.server?.close();
  });
  return h;
}
