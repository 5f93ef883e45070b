import { nearDayLabel, useTranslate } from '../../i18n';
import { isSeries, mmdd, parseDateText, useToday, useViews, type Task } from '../../model';
import { CategoryDot, isSpanTask, RecurMark } from '../../components/tasks';
import { FocusSection, FocusSectionEmpty } from './FocusSection';
import './UpcomingPreview.css';

/** "明天" / "后天" for the next two days, else the month and day. */
function dayText(date: string, today: string): string {
  return nearDayLabel(date, parseDateText(today)) ?? mmdd(date);
}

/** The next few dated tasks after today. */
export function UpcomingPreview({ onOpen, onMore }: { onOpen(task: Task): void; onMore(): void }) {
  const t = useTranslate();
  const upcoming = useViews((views) => views.upcoming);
  const upcomingMore = useViews((views) => views.upcomingMore);
  const today = useToday();
  return (
    <FocusSection className="upcoming" title={t('近期预览')} count={t('{n} 条', { n: upcoming.length + upcomingMore })}>
      {upcoming.length === 0 ? (
        <FocusSectionEmpty>{t('暂无未来安排')}</FocusSectionEmpty>
      ) : (
        upcoming.map((task) => (
          <button
            type="button"
            key={task.id}
            className="upcoming-row"
            data-task-id={task.id}
            onClick={() => onOpen(task)}
          >
            <CategoryDot category={task.category} />
            <span className="upcoming-date">
              {isSeries(task) && <RecurMark />}
              {isSpanTask(task)
                ? `${dayText(task.due_date!, today)}–${mmdd(task.end_date!)}`
                : dayText(task.due_date!, today)}
            </span>
            <span className="upcoming-title">{task.title}</span>
          </button>
        ))
      )}
      {upcomingMore > 0 && (
        <button type="button" className="upcoming-more" onClick={onMore}>
          {t('+{n} 更多远期任务', { n: upcomingMore })}
        </button>
      )}
    </FocusSection>
  );
}
