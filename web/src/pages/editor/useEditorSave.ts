import { useRef, useState } from 'react';
import { attachPendingToTask, hasPending, type IdeaLink, type PendingAttachments } from '../../components/tasks';
import { translateError, type Translate } from '../../i18n';
import type { ShowToast, Task, TaskActions } from '../../model';
import type { TaskEditorState } from './editorRequest';
import {
  occurrenceFields,
  sameJson,
  seriesChanged,
  seriesPatch,
  taskRecord,
  type EditorFields,
  type OccurrenceScope,
  type SeriesWhen,
} from './editorModel';
import { isBlankTitle } from '../../model/titleText';

export interface EditorSaveOptions {
  state: TaskEditorState;
  occurrence: { templateId: string; date: string } | null;
  template: Task | undefined;
  scope: OccurrenceScope;
  fields: EditorFields;
  start: EditorFields;
  when: SeriesWhen;
  startWhen: SeriesWhen;
  pending: PendingAttachments;
  /** An idea's links to copy to the new task, when the user asked for it. */
  ideaLinks: readonly IdeaLink[];
  actions: TaskActions;
  showToast: ShowToast;
  t: Translate;
  /** Marks the title field once a save found it empty. */
  onTitleMissing(): void;
  onSaved(task: Task): void;
  onClose(): void;
}

/**
 * Saving, deleting and skipping: one write at a time (a second click while one
 * runs does nothing), a failure shown as a toast, and a delete that asks once
 * before it happens.
 */
export function useEditorSave(options: EditorSaveOptions) {
  const { state, occurrence, scope, fields, start, actions, showToast, t } = options;
  const [armed, setArmed] = useState(false);
  const [saving, setSaving] = useState(false);
  const savingRef = useRef(false);
  const dayScope = state.mode === 'occurrence' && scope === 'instance';

  const runGuarded = async (work: () => Promise<void>) => {
    if (savingRef.current) return;
    savingRef.current = true;
    setSaving(true);
    try {
      await work();
    } catch (error) {
      showToast(translateError(error), 'error');
    } finally {
      savingRef.current = false;
      setSaving(false);
    }
  };

  const save = () => {
    if (savingRef.current) return;
    if (isBlankTitle(fields.title)) {
      showToast(t('请填写任务标题'), 'error');
      options.onTitleMissing();
      return;
    }
    if (fields.repeatType === 'weekly' && fields.weekdays.length === 0) {
      showToast(t('每周重复至少选择一个周几'), 'error');
      return;
    }
    void runGuarded(async () => {
      if (state.mode === 'occurrence' && occurrence) {
        // Only what changed is written: an untouched day keeps following its series.
        if (scope === 'instance') {
          const dayFields = occurrenceFields(fields);
          if (!sameJson(dayFields, occurrenceFields(start)))
            await actions.updateOccurrence(occurrence.templateId, occurrence.date, dayFields);
          if (fields.date && fields.date !== start.date)
            await actions.moveOccurrence(occurrence.templateId, occurrence.date, fields.date);
        } else if (seriesChanged(fields, start, options.when, options.startWhen)) {
          await actions.update(
            occurrence.templateId,
            seriesPatch(fields, start, options.when, options.template ?? state.task),
          );
        }
        options.onSaved(state.task);
      } else if (state.mode === 'edit') {
        options.onSaved(await actions.update(state.task.id, taskRecord(fields)));
      } else {
        const created = await actions.create(taskRecord(fields));
        if (hasPending(options.pending) || options.ideaLinks.length > 0)
          await attachPendingToTask(created.id, options.pending, options.ideaLinks, showToast);
        options.onSaved(created);
      }
    });
  };

  const removeOrSkip = () => {
    if (savingRef.current) return;
    if (dayScope && occurrence) {
      void runGuarded(async () => {
        await actions.skipOccurrence(occurrence.templateId, occurrence.date);
        options.onClose();
      });
      return;
    }
    if (!armed) {
      setArmed(true);
      return;
    }
    const id = occurrence ? occurrence.templateId : state.mode === 'edit' ? state.task.id : null;
    if (!id) return;
    void runGuarded(async () => {
      await actions.remove(id);
      options.onClose();
    });
  };

  return { armed, saving, save, removeOrSkip };
}
