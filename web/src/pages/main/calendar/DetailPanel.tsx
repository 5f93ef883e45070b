import { memo, useCallback, useMemo, type MouseEvent } from 'react';
import { CloseIcon, PinIcon, useStableHandler } from '../../../components';
import { TaskRow } from '../../../components/tasks';
import { monthLabel, shortDate, translateError, useTranslate, weekdayLabel } from '../../../i18n';
import {
  useInstances,
  useSetting,
  useShowToast,
  useTaskActions,
  useToday,
  type Task,
  type TaskInstance,
} from '../../../model';
import { PlannerQuickBar } from '../PlannerQuickBar';
import type { PlannerNavigation } from '../usePlannerNavigation';
import { monthList } from './calendarLayout';
import './DetailPanel.css';

export interface DetailPanelProps {
  /** Pinned beside the grid, or a drawer over the page's right side. */
  drawer: boolean;
  navigation: PlannerNavigation;
  monthDates: readonly string[];
  spanIds: ReadonlySet<string>;
  onOpenTask(task: Task): void;
  onMenu(task: Task, event: MouseEvent): void;
  onClose(): void;
}

/** The selected day's tasks, or the whole month's, with a quick add. */
export function DetailPanel({
  drawer,
  navigation,
  monthDates,
  spanIds,
  onOpenTask,
  onMenu,
  onClose,
}: DetailPanelProps) {
  const t = useTranslate();
  const today = useToday();
  const instances = useInstances();
  const actions = useTaskActions();
  const showToast = useShowToast();
  const pinned = useSetting('detail_pinned') === true;
  const { selectedDate, monthCursor } = navigation;
  const groups = useMemo(
    () => (selectedDate === null ? monthList(monthDates, instances, spanIds) : []),
    [selectedDate, monthDates, instances, spanIds],
  );
  const dayItems = useMemo(
    () => (selectedDate === null ? undefined : instances.byDate.get(selectedDate)),
    [selectedDate, instances],
  );
  const count =
    selectedDate === null ? groups.reduce((sum, group) => sum + group.items.length, 0) : (dayItems?.length ?? 0);
  const target = selectedDate ?? today;

  const title =
    selectedDate === null
      ? t('{month} · 全部任务', { month: monthLabel(monthCursor) })
      : selectedDate === today
        ? `${t('今日')} · ${shortDate(selectedDate)}`
        : `${shortDate(selectedDate)} · ${weekdayLabel(selectedDate)}`;

  const togglePin = () =>
    void actions.updateSettings({ detail_pinned: !pinned }).catch((error) => showToast(translateError(error), 'error'));

  const open = useStableHandler(onOpenTask);
  const menu = useStableHandler(onMenu);
  const row = useCallback(
    (task: TaskInstance) => <DetailRow key={task.id} task={task} onOpen={open} onMenu={menu} />,
    [open, menu],
  );
  // The day's list is kept while a change does not reach it: its rows are then not gone through again.
  const dayRows = useMemo(() => dayItems?.map(row), [dayItems, row]);

  return (
    <aside className={drawer ? 'detail-drawer skin-glass' : 'detail-panel skin-frosted'}>
      <div className="detail-panel-head">
        <span className="detail-panel-title">{title}</span>
        <span className="detail-panel-count">{t('{n} 项', { n: count })}</span>
        {selectedDate === null ? (
          <button
            type="button"
            className="detail-panel-link"
            title={t('返回之前选中的日期')}
            onClick={navigation.leaveMonthMode}
          >
            {t('返回')}
          </button>
        ) : (
          <button
            type="button"
            className="detail-panel-link"
            title={t('取消日期选择，显示当前月份全部任务')}
            onClick={() => navigation.selectDate(null)}
          >
            {t('整月')}
          </button>
        )}
        <button
          type="button"
          className={pinned ? 'detail-panel-icon lit' : 'detail-panel-icon'}
          data-testid="detail-pin"
          title={
            pinned
              ? t('取消固定面板（日历占满全宽，点选日期时以右侧抽屉出现）')
              : t('固定面板（常驻显示，日历相应收窄）')
          }
          aria-pressed={pinned}
          onClick={togglePin}
        >
          <PinIcon active={pinned} />
        </button>
        {drawer && (
          <button type="button" className="detail-panel-icon" title={t('关闭抽屉')} onClick={onClose}>
            <CloseIcon />
          </button>
        )}
      </div>
      <div className="detail-panel-rows">
        {selectedDate === null &&
          (groups.length === 0 ? (
            <div className="detail-panel-empty">{t('这个月还没有任务')}</div>
          ) : (
            groups.map((group) => (
              <section key={group.date} className="detail-panel-group">
                <div className="detail-panel-group-head">
                  <span>{`${shortDate(group.date)} · ${weekdayLabel(group.date)}`}</span>
                  {group.date === today && <span className="detail-panel-today">{t('今日')}</span>}
                  <span className="detail-panel-count">{t('{n} 项', { n: group.items.length })}</span>
                </div>
                {group.items.map(row)}
              </section>
            ))
          ))}
        {selectedDate !== null &&
          (dayRows === undefined ? <div className="detail-panel-empty">{t('这一天还没有任务')}</div> : dayRows)}
      </div>
      <PlannerQuickBar
        placeholder={t('添加任务到 {date}…', { date: shortDate(target) })}
        failureLog="quick create failed"
        onCreate={(title) => actions.create({ title, due_date: target, remind_enabled: true, category: 'work' })}
      />
    </aside>
  );
}

interface DetailRowProps {
  task: TaskInstance;
  onOpen(task: Task): void;
  onMenu(task: Task, event: MouseEvent): void;
}

/** One row of the panel; redrawn only when its task changes. */
const DetailRow = memo(function DetailRow({ task, onOpen, onMenu }: DetailRowProps) {
  return (
    <div className="detail-panel-row" data-task-id={task.id} onContextMenu={(event) => onMenu(task, event)}>
      <TaskRow task={task} showNote onOpen={onOpen} />
    </div>
  );
});
