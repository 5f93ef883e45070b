import type { Plugin } from 'vite';

// Two changes to the drawing library's code (the version is pinned: a patch
// whose anchor is found but whose code is not fails the build, so an upgrade
// is looked at again rather than silently undoing one).
interface Patch {
  /** A name in the library that only the patched code uses. */
  anchor: string;
  find: RegExp;
  replace: string;
}

export const LIBRARY_PATCHES: readonly Patch[] = [
  // The library lists a CDN copy of each font after the one under its asset
  // path, and gives WebKit both as the sources of every font face. WebKit
  // checks each source against the page's content policy as the face is made,
  // so each of some 230 faces logged a refused load though our copy is the one
  // used. The statement adding the CDN copy is dropped.
  {
    anchor: 'ASSETS_FALLBACK_URL',
    find: /([\w$]+)\.push\(\s*new URL\(\s*[\w$]+\s*,\s*[\w$]+\.ASSETS_FALLBACK_URL\s*\)\s*\)/g,
    replace: '$1',
  },
  // The trails of other people's pointers are drawn by a frame callback that
  // never ends, so an idle board ran one every frame (some 60 a second).
  // Nobody else draws on our boards: the callback now ends when there is no
  // collaborator, as the other trails' callbacks end when they have nothing.
  {
    anchor: 'updateCollabTrails',
    find: /onFrame\(\)\s*\{\s*this\.updateCollabTrails\(\);?\s*\}/g,
    replace: 'onFrame(){this.updateCollabTrails();return this.app.state.collaborators.size===0}',
  },
];

/** `code` with every patch whose anchor it holds applied; null when it holds none. */
export function patchLibraryCode(code: string, patches: readonly Patch[] = LIBRARY_PATCHES): string | null {
  let out = code;
  let applied = false;
  for (const patch of patches) {
    if (!out.includes(patch.anchor)) continue;
    const found = out.match(patch.find)?.length ?? 0;
    if (found !== 1) throw new Error(`drawing library: expected the code around ${patch.anchor} once, found ${found}`);
    out = out.replace(patch.find, patch.replace);
    applied = true;
  }
  return applied ? out : null;
}

export function excalidrawPatches(): Plugin {
  return {
    name: 'velquist-excalidraw-patches',
    transform: {
      filter: { id: /[\\/]@excalidraw[\\/]excalidraw[\\/]dist[\\/]/ },
      handler(code) {
        const out = patchLibraryCode(code);
        return out === null ? null : { code: out, map: null };
      },
    },
  };
}
