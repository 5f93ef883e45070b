import {
  useCallback,
  useEffect,
  useState,
  type ClipboardEvent,
  type Dispatch,
  type RefObject,
  type SetStateAction,
} from 'react';
import { onFileDragLeaveNotice, onFileDragNotice, onNoteFiles } from '../../bridge';
import { useLatest } from '../../components';
import { addBlob, addFiles, fileReferenceLine, readPastedFile, type PendingAttachments } from '../../components/tasks';
import { translate, translateError } from '../../i18n';
import type { ShowToast, TaskAttachment } from '../../model';

export interface NoteFilesOptions {
  mode: 'new' | 'edit' | 'occurrence';
  /** The stored task's id in edit mode: files go to the host at once. */
  taskId?: string;
  noteRef: RefObject<HTMLElement | null>;
  setSaved: Dispatch<SetStateAction<TaskAttachment[]>>;
  setPending: Dispatch<SetStateAction<PendingAttachments>>;
  setNote: (update: (note: string) => string) => void;
  showToast: ShowToast;
}

/**
 * Files dragged onto, dropped on or pasted into the note field. A stored task
 * gets them at once, a new one keeps them pending, and one day of a series
 * (whose attachments belong to the whole series) gets file references in its note.
 */
export function useNoteFiles(options: NoteFilesOptions): { dragOver: boolean; onPaste(event: ClipboardEvent): void } {
  const [dragOver, setDragOver] = useState(false);
  const latest = useLatest(options);
  const fail = useCallback((error: unknown) => latest.current.showToast(translateError(error), 'error'), [latest]);

  useEffect(() => {
    const inside = (x: number, y: number) => {
      const rect = latest.current.noteRef.current?.getBoundingClientRect();
      return !!rect && x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom;
    };
    const stops = [
      onFileDragNotice(({ x, y }) => setDragOver(inside(x, y))),
      onFileDragLeaveNotice(() => setDragOver(false)),
      onNoteFiles(({ paths }) => {
        setDragOver(false);
        if (!Array.isArray(paths) || paths.length === 0) return;
        const { mode, taskId, setSaved, setPending, setNote } = latest.current;
        if (mode === 'occurrence') {
          const lines = paths.map((path) => fileReferenceLine(path, translate('文件'))).join('\n');
          setNote((note) => (note ? `${note}\n${lines}` : lines));
        } else if (mode === 'edit' && taskId) {
          addFiles(taskId, paths).then((added) => setSaved((current) => [...current, ...added]), fail);
        } else {
          setPending((current) => ({ ...current, paths: [...current.paths, ...paths] }));
        }
      }),
    ];
    return () => stops.forEach((stop) => stop());
  }, [latest, fail]);

  const onPaste = (event: ClipboardEvent) => {
    const { mode, taskId, setSaved, setPending } = latest.current;
    const files = [...(event.clipboardData?.files ?? [])];
    if (mode === 'occurrence' || files.length === 0) return;
    event.preventDefault();
    void (async () => {
      // One after another: a failing file shows its toast and the next is still handled.
      for (const file of files) {
        try {
          const pasted = await readPastedFile(file);
          if (mode === 'edit' && taskId) {
            const added = await addBlob(taskId, pasted.name, pasted.mime, pasted.base64);
            setSaved((current) => [...current, added]);
          } else {
            setPending((current) => ({
              ...current,
              blobs: [...current.blobs, { name: pasted.name, ext: pasted.mime, base64: pasted.base64 }],
            }));
          }
        } catch (error) {
          fail(error);
        }
      }
    })();
  };

  return { dragOver, onPaste };
}
