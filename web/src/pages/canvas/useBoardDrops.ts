import { useEffect, useState } from 'react';
import { inspirationApi } from '../../bridge';
import type { BoardCards, InsertCounts } from './boardCards';
import { resultToast } from './boardCards';

type Translate = (text: string, values?: Record<string, unknown>) => string;

interface DropEvent {
  type: string;
  x: number;
  y: number;
  paths: string[];
  url: string | null;
  title: string | null;
}

function asDropEvent(payload: unknown): DropEvent | null {
  if (typeof payload !== 'object' || payload === null) return null;
  const p = payload as Record<string, unknown>;
  if (typeof p.type !== 'string') return null;
  return {
    type: p.type,
    x: typeof p.x === 'number' ? p.x : 0,
    y: typeof p.y === 'number' ? p.y : 0,
    paths: Array.isArray(p.paths) ? p.paths.filter((path): path is string => typeof path === 'string') : [],
    url: typeof p.url === 'string' && p.url !== '' ? p.url : null,
    title: typeof p.title === 'string' && p.title !== '' ? p.title : null,
  };
}

/** The pictures on the clipboard, as files named after their type. */
async function clipboardImages(): Promise<File[]> {
  if (!navigator.clipboard?.read) return [];
  const files: File[] = [];
  for (const item of await navigator.clipboard.read()) {
    const type = item.types.find((candidate) => candidate.startsWith('image/'));
    if (!type) continue;
    const blob = await item.getType(type);
    files.push(new File([blob], `image.${type.slice('image/'.length).replace('svg+xml', 'svg')}`, { type }));
  }
  return files;
}

/**
 * Files and links dropped on the window through the host's drop target, and
 * image files pasted into the page (the board's own image tool is off).
 * Answers whether the drop overlay shows.
 */
export function useBoardDrops(
  cards: BoardCards | null,
  t: Translate,
  onToast: (message: string, kind?: 'error') => void,
): boolean {
  const [over, setOver] = useState(false);

  useEffect(() => {
    if (!cards) return undefined;
    const report = (counts: InsertCounts) => {
      const text = resultToast(counts, t);
      if (text) onToast(text);
    };
    inspirationApi.dropInstall(null).catch(() => undefined);
    const unlisten = inspirationApi.onDropEvent((payload) => {
      const event = asDropEvent(payload);
      if (!event) return;
      if (event.type === 'enter' || event.type === 'over') return setOver(true);
      setOver(false);
      if (event.type !== 'drop') return;
      const ratio = window.devicePixelRatio || 1;
      const point = cards.scenePoint(event.x / ratio, event.y / ratio);
      void cards
        .insertFiles(
          event.paths.map((path) => ({ path })),
          point,
        )
        .then((counts) => {
          if (event.url) {
            const k = event.paths.length;
            cards.addLinkCard(event.url, event.title ?? event.url, {
              x: point.x - 66 + 28 * k,
              y: point.y - 60 + 28 * k,
            });
            counts.links = 1;
          }
          report(counts);
        });
    });
    const insert = (files: File[]) =>
      files.length > 0 &&
      void cards
        .insertFiles(
          files.map((file) => ({ file })),
          cards.centre(),
        )
        .then(report);
    const onPaste = (event: ClipboardEvent) => {
      const data = event.clipboardData;
      const files = [...(data?.files ?? [])];
      if (files.length > 0) {
        // Text still goes to the board; files are ours.
        event.preventDefault();
        event.stopPropagation();
        insert(files);
      } else if (data && data.types.length === 0) {
        // WebKitGTK hands a pasted picture to the event as nothing at all; the
        // clipboard itself still gives it out during the user's paste.
        event.preventDefault();
        event.stopPropagation();
        void clipboardImages().then(insert, () => undefined);
      }
    };
    document.addEventListener('paste', onPaste, true);
    return () => {
      unlisten();
      document.removeEventListener('paste', onPaste, true);
    };
  }, [cards, t, onToast]);

  return over;
}
