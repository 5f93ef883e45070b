import { createReadStream, readdirSync, readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import type { Plugin } from 'vite';

// The whiteboard library fetches its fonts at run time from its asset base.
// We ship them inside the build so nothing is ever fetched from the network.
export const EXCALIDRAW_ASSET_BASE = '/excalidraw-assets/';

export function excalidrawFontsDir(root: string): string {
  return path.join(root, 'node_modules', '@excalidraw', 'excalidraw', 'dist', 'prod', 'fonts');
}

function listFiles(dir: string): string[] {
  const out: string[] = [];
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) out.push(...listFiles(full));
    else if (entry.isFile()) out.push(full);
  }
  return out.sort();
}

export function excalidrawAssets(root: string): Plugin {
  const fontsDir = excalidrawFontsDir(root);
  const urlPrefix = `${EXCALIDRAW_ASSET_BASE}fonts/`;
  return {
    name: 'velquist-excalidraw-assets',
    generateBundle() {
      const files = listFiles(fontsDir);
      if (files.length === 0) this.error(`no whiteboard fonts found in ${fontsDir}`);
      for (const file of files) {
        const relative = path.relative(fontsDir, file).split(path.sep).join('/');
        this.emitFile({
          type: 'asset',
          fileName: `${urlPrefix.slice(1)}${relative}`,
          source: readFileSync(file),
        });
      }
    },
    configureServer(server) {
      server.middlewares.use((req, res, next) => {
        const url = req.url?.split('?')[0] ?? '';
        if (!url.startsWith(urlPrefix)) return next();
        const file = path.resolve(fontsDir, decodeURIComponent(url.slice(urlPrefix.length)));
        if (!file.startsWith(fontsDir + path.sep) || !statSync(file, { throwIfNoEntry: false })?.isFile()) {
          res.statusCode = 404;
          res.end();
          return;
        }
        res.setHeader('Content-Type', 'font/woff2');
        createReadStream(file).pipe(res);
      });
    },
  };
}
