import { useEffect, useRef, type DragEvent } from 'react';
import { IDEA_LIBRARY_LABEL, inspirationApi } from '../../bridge';
import { useLatest } from '../../components';
import { translateError, useTranslate } from '../../i18n';
import { isBlankTitle } from '../../model/titleText';
import { ideaIdAt } from './cardAt';
import {
  intakeMaterials,
  pasteAsNewIdea,
  pasteIntoIdea,
  pasteMaterial,
  urlFromTransfer,
  type IntakeRequest,
} from './intake';
import type { Idea } from './libraryEntries';
import type { LibraryStore } from './libraryStore';
import { ideaTitleFromText } from './naming';
import type { ShowToast } from './toast';

export interface IntakeTargets {
  /** Off in the panel variant: no drops, no pastes. */
  enabled: boolean;
  onToast: ShowToast;
  /** A new idea was made: show it. */
  onCreated(idea: Idea): void;
  /** A link's preview image was stored: read the list again. */
  onPreview(): void;
}

const failureText = (error: unknown) => (error instanceof Error ? `Error: ${error.message}` : translateError(error));

function isTextTarget(target: EventTarget | null): boolean {
  const element = target instanceof Element ? target : null;
  return (
    element !== null && element.closest('input, textarea, [contenteditable=""], [contenteditable="true"]') !== null
  );
}

/** Drops (through the host and the page) and pastes into the library. */
export function useLibraryIntake(store: LibraryStore, { enabled, onToast, onCreated, onPreview }: IntakeTargets) {
  const t = useTranslate();
  const latest = useLatest({ onToast, onCreated, onPreview, t });
  const setDropTarget = (id: string | null) => store.mark({ dropTargetId: id });
  const shiftHeld = useRef(false);

  const file = async (request: IntakeRequest) => {
    const { onToast: toast, t: tr } = latest.current;
    try {
      const result = await intakeMaterials(inspirationApi, request);
      if (result.kind === 'folders') toast(tr('暂不支持文件夹导入'), 'error');
      else if (result.kind === 'added')
        toast(result.link ? tr('已添加链接附件') : tr('已添加 {n} 个附件', { n: result.count }));
      else if (result.kind === 'created') {
        toast(tr('已新建灵感'));
        latest.current.onCreated(result.idea);
      }
    } catch (error) {
      toast(tr('添加失败：{err}', { err: failureText(error) }), 'error');
    }
  };

  const targetFor = (hit: string | null, shift: boolean) => {
    const { dropTargetId, editorId } = store.marks.get();
    return shift ? null : (hit ?? dropTargetId ?? editorId);
  };

  const filing = useLatest({ file, targetFor });
  useEffect(() => {
    if (!enabled) return undefined;
    const { file: fileNow, targetFor: targetNow } = {
      file: (request: IntakeRequest) => filing.current.file(request),
      targetFor: (hit: string | null, shift: boolean) => filing.current.targetFor(hit, shift),
    };
    inspirationApi.dropInstall(IDEA_LIBRARY_LABEL).catch(() => undefined);
    const stop = inspirationApi.onDropEvent((payload) => {
      const event = (payload ?? {}) as Record<string, unknown>;
      const ratio = window.devicePixelRatio || 1;
      const x = Number(event.x ?? 0) / ratio;
      const y = Number(event.y ?? 0) / ratio;
      if (event.type === 'enter' || event.type === 'over') store.mark({ dropTargetId: ideaIdAt(x, y) });
      else if (event.type === 'leave') store.mark({ dropTargetId: null });
      else if (event.type === 'drop') {
        const target = targetNow(ideaIdAt(x, y), event.shift === true);
        store.mark({ dropTargetId: null });
        void fileNow({
          targetId: target,
          paths: Array.isArray(event.paths) ? event.paths.map(String) : [],
          files: [],
          url: typeof event.url === 'string' ? event.url : '',
          title: typeof event.title === 'string' && event.title ? event.title : null,
        });
      }
    });
    return stop;
  }, [filing, store, enabled]);

  useEffect(() => {
    if (!enabled) return undefined;
    const keys = (event: KeyboardEvent) => {
      if (event.key === 'Shift') shiftHeld.current = event.type === 'keydown';
    };
    const blur = () => (shiftHeld.current = false);
    const paste = (event: ClipboardEvent) => {
      if (!event.clipboardData || isTextTarget(event.target)) return;
      const material = pasteMaterial(event.clipboardData);
      if (material.files.length === 0 && !material.url && isBlankTitle(material.text)) return;
      event.preventDefault();
      const target = shiftHeld.current ? null : store.marks.get().selectedId;
      const { onToast: toast, t: tr } = latest.current;
      const run = async () => {
        if (target !== null) {
          const count = await pasteIntoIdea(inspirationApi, target, material, () => latest.current.onPreview());
          if (count > 0) toast(tr('已追加 {n} 项素材', { n: count }));
          return;
        }
        const idea = await pasteAsNewIdea(inspirationApi, material, ideaTitleFromText);
        if (idea) {
          toast(tr('已新建灵感'));
          latest.current.onCreated(idea);
        }
      };
      run().catch((error) => toast(tr('粘贴失败：{err}', { err: failureText(error) }), 'error'));
    };
    window.addEventListener('keydown', keys);
    window.addEventListener('keyup', keys);
    window.addEventListener('blur', blur);
    window.addEventListener('paste', paste);
    return () => {
      window.removeEventListener('keydown', keys);
      window.removeEventListener('keyup', keys);
      window.removeEventListener('blur', blur);
      window.removeEventListener('paste', paste);
    };
  }, [latest, store, enabled]);

  const takesDrag = (event: DragEvent) => {
    const types = Array.from(event.dataTransfer?.types ?? []);
    return types.includes('Files') || types.includes('text/uri-list');
  };

  const dragHandlers = {
    onDragOver: (event: DragEvent) => {
      if (!takesDrag(event)) return;
      event.preventDefault();
      event.dataTransfer.dropEffect = 'copy';
      setDropTarget(ideaIdAt(event.clientX, event.clientY));
    },
    onDragLeave: (event: DragEvent) => {
      if (event.relatedTarget === null) setDropTarget(null);
    },
    onDrop: (event: DragEvent) => {
      if (!takesDrag(event)) return;
      event.preventDefault();
      setDropTarget(null);
      const data = event.dataTransfer;
      const url = urlFromTransfer(data.getData('text/uri-list'), data.getData('text/plain'));
      const dropped = Array.from(data.files);
      const usable = dropped.filter((item) => item.size > 0 || item.type !== '');
      if (dropped.length > 0 && usable.length === 0 && !url) {
        latest.current.onToast(latest.current.t('暂不支持文件夹导入'), 'error');
        return;
      }
      const target = targetFor(ideaIdAt(event.clientX, event.clientY), event.shiftKey);
      void file({ targetId: target, paths: [], files: usable, url, title: null });
    },
  };

  return enabled ? dragHandlers : {};
}
