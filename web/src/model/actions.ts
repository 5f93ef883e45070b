import type { JsonObject, Lumbrook, OccurrenceInput, TaskInput, TaskPatch } from '../bridge';
import { translate } from '../i18n/translate';
import { isSeries, occurrenceId, parseOccurrenceId } from './occurrences';
import type { InstanceIndex } from './occurrences';
import { withDefaults, type AppSettings } from './settings';
import type { ShowToast } from './store/taskStore';
import type { Task, WidgetMode } from './types';

/** What the actions need of the store around them. */
export interface ActionContext {
  api: Pick<
    Lumbrook,
    | 'createTask'
    | 'updateTask'
    | 'deleteTask'
    | 'toggleTask'
    | 'snoozeTask'
    | 'moveTaskDate'
    | 'moveTaskSpan'
    | 'toggleOccurrence'
    | 'skipOccurrence'
    | 'moveOccurrence'
    | 'updateOccurrence'
    | 'snoozeOccurrence'
    | 'setTaskFolder'
    | 'createFolder'
    | 'renameFolder'
    | 'deleteFolder'
    | 'moveFolder'
    | 'updateSettings'
    | 'notePatch'
    | 'setMode'
  >;
  applySettings(settings: AppSettings): void;
  getMode(): WidgetMode;
  showMode(mode: WidgetMode): void;
  getToday(): string;
  getInstances(): InstanceIndex;
  showToast: ShowToast;
  celebrate(): void;
}

export type TaskActions = ReturnType<typeof createTaskActions>;

/**
 * Where a user action on a task becomes host commands. Nothing is read back:
 * the host sends "tasks:updated" / "folders:updated" with the whole list
 * before the reply, so the store already shows the change when a call resolves.
 */
export function createTaskActions(ctx: ActionContext) {
  const { api } = ctx;

  const removeOne = (id: string): Promise<unknown> => {
    const occurrence = parseOccurrenceId(id);
    return occurrence ? api.skipOccurrence(occurrence.templateId, occurrence.date) : api.deleteTask(id);
  };

  const applySettingsReply = (reply: unknown) => ctx.applySettings(withDefaults(reply));

  return {
    create: (input: TaskInput) => api.createTask(input),
    update: (id: string, patch: TaskPatch) => api.updateTask(id, patch),
    remove: (id: string) => removeOne(id),

    async removeMany(ids: readonly string[]): Promise<void> {
      let failure: unknown = null;
      for (const id of ids) {
        try {
          await removeOne(id);
        } catch (error) {
          failure ??= error;
        }
      }
      if (failure !== null) throw failure;
    },

    /** Flips the row's done state; a series template acts on today's occurrence. */
    async toggle(task: Task): Promise<void> {
      const occurrence = parseOccurrenceId(task.id);
      let done: boolean;
      if (occurrence) {
        done = !task.is_completed;
        await api.toggleOccurrence(occurrence.templateId, occurrence.date, done);
      } else if (isSeries(task)) {
        const today = ctx.getToday();
        const todays = ctx.getInstances().byId.get(occurrenceId(task.id, today));
        if (!todays) {
          ctx.showToast(translate('今天没有这一次循环，请在日历上操作单次实例'));
          return;
        }
        done = !todays.is_completed;
        await api.toggleOccurrence(task.id, today, done);
      } else {
        done = !task.is_completed;
        await api.toggleTask(task.id, done);
      }
      if (done) ctx.celebrate();
    },

    snooze(id: string) {
      const occurrence = parseOccurrenceId(id);
      return occurrence ? api.snoozeOccurrence(occurrence.templateId, occurrence.date, 15) : api.snoozeTask(id, 15);
    },

    async moveDate(id: string, date: string): Promise<void> {
      const occurrence = parseOccurrenceId(id);
      if (occurrence) {
        if (!date) return;
        await api.moveOccurrence(occurrence.templateId, occurrence.date, date);
      } else {
        await api.moveTaskDate(id, date);
      }
    },

    moveSpan: (id: string, start: string, end: string) => api.moveTaskSpan(id, start, end),
    toggleOccurrence: (id: string, date: string, done: boolean) => api.toggleOccurrence(id, date, done),
    skipOccurrence: (id: string, date: string) => api.skipOccurrence(id, date),
    moveOccurrence: (id: string, from: string, to: string) => api.moveOccurrence(id, from, to),
    updateOccurrence: (id: string, date: string, fields: OccurrenceInput) => api.updateOccurrence(id, date, fields),

    duplicate(task: Task) {
      return api.createTask({
        title: translate('{title}（副本）', { title: task.title }),
        due_date: task.due_date,
        end_date: task.end_date,
        due_time: task.due_time,
        remind_times: task.remind_times,
        note: task.note,
        remind_enabled: task.remind_enabled,
        repeat_type: task.repeat_type,
        repeat_weekdays: task.repeat_weekdays,
        repeat_monthday: task.repeat_monthday,
        priority: task.priority,
        category: task.category,
        folder_id: task.folder_id,
      });
    },

    setTaskFolder: (id: string, folderId: number | null) => api.setTaskFolder(id, folderId),

    createFolder: (name: string, category: string, parentId: number | null) =>
      api.createFolder({ name, category, parent_id: parentId }),
    renameFolder: (id: number, name: string) => api.renameFolder(id, name),
    deleteFolder: (id: number, taskAction: string) => api.deleteFolder(id, taskAction),
    moveFolder: (id: number, newParentId: number | null, newCategory: string | null) =>
      api.moveFolder(id, newParentId, newCategory),

    async updateSettings(patch: JsonObject): Promise<AppSettings> {
      const settings = withDefaults(await api.updateSettings(patch));
      ctx.applySettings(settings);
      return settings;
    },
    async patchNote(label: string, patch: JsonObject): Promise<void> {
      applySettingsReply(await api.notePatch(label, patch));
    },

    /** Shown at once; a refused switch brings the previous mode back. */
    async setMode(mode: WidgetMode): Promise<void> {
      const previous = ctx.getMode();
      ctx.showMode(mode);
      try {
        await api.setMode(mode);
      } catch (error) {
        console.error('set_mode failed', error);
        ctx.showMode(previous);
        ctx.showToast(translate('切换失败，请重试'), 'error');
      }
    },
  };
}
