// The made-up store the skin previews draw: ten tasks dated around today, the
// real rules for everything derived from them, and actions that do nothing.
import type { TaskInput } from '../../bridge';
import { translate } from '../../i18n';
import {
  blankTask,
  buildStoreValue,
  createTaskActions,
  shiftDate,
  withDefaults,
  type ActionContext,
  type StoreValue,
  type Task,
} from '../../model';

const CREATED = '2026-09-01T09:00:00';

const previewTask = (id: string, fields: Partial<Task>): Task => blankTask(id, CREATED, fields);

/** The preview's tasks for the day `today`, titled in the shown language; `now` is when pv-3's reminder fired. */
export function previewTasks(today: string, now: Date = new Date()): Task[] {
  const day = (offset: number) => shiftDate(today, offset);
  const at = (time: string) => `${today}T${time}:00`;
  return [
    previewTask('pv-1', { title: translate('整理季度复盘文档'), due_date: day(-2), due_time: '14:00', priority: 2 }),
    previewTask('pv-2', {
      title: translate('晨会 · 同步本周排期'),
      due_date: today,
      due_time: '09:30',
      is_completed: true,
      completed_at: at('09:58'),
    }),
    previewTask('pv-3', {
      title: translate('出季度汇报的 PPT'),
      due_date: today,
      due_time: '15:00',
      priority: 1,
      remind_enabled: true,
      notified_at: now.toISOString(),
    }),
    previewTask('pv-4', {
      title: translate('健身房 · 力量训练'),
      due_date: today,
      due_time: '19:00',
      category: 'personal',
    }),
    previewTask('pv-5', {
      title: translate('浇花 + 给猫添粮'),
      due_date: today,
      category: 'other',
      is_completed: true,
      completed_at: at('08:12'),
    }),
    previewTask('pv-6', {
      title: translate('周报提交'),
      due_date: day(-7),
      repeat_type: 'weekly',
      repeat_weekdays: [],
      category: 'other',
    }),
    previewTask('pv-7', { title: translate('产品发布会彩排'), due_date: today, end_date: day(3) }),
    previewTask('pv-8', { title: translate('牙医复诊'), due_date: day(1), due_time: '10:00', category: 'personal' }),
    previewTask('pv-9', { title: translate('回访客户样品反馈'), due_date: day(5), due_time: '11:00' }),
    previewTask('pv-10', {
      title: translate('团队建设 · 密室逃脱'),
      due_date: day(9),
      due_time: '18:00',
      category: 'personal',
    }),
  ];
}

/** Every call answers at once and changes nothing. */
function idleApi(tasks: Task[], settings: Record<string, unknown>): ActionContext['api'] {
  const nothing = () => Promise.resolve(null);
  const same = (id: string) => Promise.resolve(tasks.find((task) => task.id === id) ?? tasks[0]);
  const stored = () => Promise.resolve(withDefaults(settings));
  return {
    // Creating answers pv-1 under the new title and date.
    createTask: (input: TaskInput) =>
      Promise.resolve({ ...tasks[0], title: input.title ?? tasks[0].title, due_date: input.due_date ?? null }),
    updateTask: same,
    deleteTask: nothing,
    toggleTask: same,
    snoozeTask: nothing,
    moveTaskDate: same,
    moveTaskSpan: same,
    toggleOccurrence: nothing,
    skipOccurrence: nothing,
    moveOccurrence: nothing,
    updateOccurrence: nothing,
    snoozeOccurrence: nothing,
    setTaskFolder: same,
    createFolder: (input) =>
      Promise.resolve({
        id: 0,
        name: input.name,
        category: input.category,
        parent_id: null,
        sort_order: 0,
        created_at: CREATED,
      }),
    renameFolder: nothing,
    // Deleting a folder reports that no task went with it.
    deleteFolder: () => Promise.resolve(0),
    moveFolder: nothing,
    updateSettings: stored,
    notePatch: stored,
    setMode: nothing,
  };
}

/** The preview store for `today` at the user's opacity. */
export function previewStoreValue(today: string, opacity: number, mode: 'focus' | 'expanded' = 'focus'): StoreValue {
  const tasks = previewTasks(today);
  const settings = { theme: 'light', opacity, locked: true, detail_pinned: true };
  const actions = createTaskActions({
    api: idleApi(tasks, settings),
    applySettings: () => undefined,
    getMode: () => mode,
    showMode: () => undefined,
    getToday: () => today,
    getInstances: () => value.instances,
    showToast: () => undefined,
    celebrate: () => undefined,
  });
  const value = buildStoreValue({ tasks, settings, mode, today, actions });
  return value;
}
