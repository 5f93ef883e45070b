import { useState, type MouseEvent, type ReactNode } from 'react';
import { classNames, useLeftAlone } from '../../components';
import { useTranslate } from '../../i18n';
import { useToday, useViews, type Task } from '../../model';
import { DayList } from './DayList';
import { MiniCalendar } from './MiniCalendar';
import { QuickAdd } from './QuickAdd';
import { UpcomingPreview } from './UpcomingPreview';
import './FocusView.css';

export interface FocusViewProps {
  titleBar?: ReactNode;
  onOpenPlanner(date?: string): void;
  onNewTaskAt(date: string): void;
  onOpenTask(task: Task): void;
  onOpenMenu(x: number, y: number): void;
}

const currentMonth = () => {
  const now = new Date();
  return new Date(now.getFullYear(), now.getMonth(), 1);
};

/** The compact widget: month view, coming tasks, the day's list and a quick add. */
export function FocusView({ titleBar, onOpenPlanner, onNewTaskAt, onOpenTask, onOpenMenu }: FocusViewProps) {
  const t = useTranslate();
  const today = useToday();
  const remindersWaiting = useViews((views) => views.pendingReminders.length > 0);
  const dotStill = useLeftAlone(remindersWaiting ? 'reminder-dot' : null);
  const [cursor, setCursor] = useState(currentMonth);
  const [picked, setPicked] = useState<string | null>(null);
  // Picking today shows the same as picking nothing.
  const pickedDay = picked !== null && picked !== today ? picked : null;

  const onContextMenu = (event: MouseEvent) => {
    event.preventDefault();
    onOpenMenu(event.clientX, event.clientY);
  };

  return (
    <div className="focus-view" onContextMenu={onContextMenu}>
      {titleBar}
      {remindersWaiting && (
        <span className={classNames('focus-view-reminder-dot', dotStill && 'settled')} title={t('有任务提醒待处理')} />
      )}
      {/* Only the middle scrolls: no row passes under the title bar or the quick add. */}
      <div className="focus-view-scroll">
        <MiniCalendar cursor={cursor} onCursor={setCursor} picked={picked} onPick={setPicked} onNewAt={onNewTaskAt} />
        <UpcomingPreview onOpen={onOpenTask} onMore={() => onOpenPlanner()} />
        <DayList picked={pickedDay} onClearPick={() => setPicked(null)} onOpen={onOpenTask} />
      </div>
      <QuickAdd picked={pickedDay} />
    </div>
  );
}
