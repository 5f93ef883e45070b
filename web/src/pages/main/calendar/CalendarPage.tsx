import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useEscapeFirst, useLatest, useWheelMonthStep, type DragPoint } from '../../../components';
import { useLocateFlash, useTaskRowMenu } from '../../../components/tasks';
import { translateError } from '../../../i18n';
import {
  daysInMonth,
  monthGrid,
  parseOccurrenceId,
  shiftDate,
  toDateText,
  useSetting,
  useKeptItems,
  useTaskStore,
  useTasks,
  useToday,
  type Task,
} from '../../../model';
import { DragGhost } from '../DragGhost';
import type { PlannerPageProps } from '../mainViews';
import { CalendarHead } from './CalendarHead';
import { dateAtPoint, provisionalRange, spanTasksOf } from './calendarLayout';
import type { CalendarHandlers } from './calendarHandlers';
import { CellPop } from './CellPop';
import { DetailPanel } from './DetailPanel';
import { MonthGrid } from './MonthGrid';
import { useCalendarDrags, withProvisionalRange } from './useCalendarDrags';
import { useCellPop } from './useCellPop';
import './CalendarPage.css';

const pad2 = (n: number) => String(n).padStart(2, '0');

/** The planner's month: chips and bars on their days, drags to reschedule, the side panel. */
export function CalendarPage({ navigation, onOpenTask, onNewTaskAt }: PlannerPageProps) {
  const store = useTaskStore();
  const { actions, showToast } = store;
  const today = useToday();
  const tasks = useTasks();
  const pinned = useSetting('detail_pinned') === true;
  const { selectedDate, monthCursor, selectDate, changeMonth, showDate } = navigation;
  const [hideText, setHideText] = useState(false);
  const [drawerOpen, setDrawerOpen] = useState(false);
  // A date selected from anywhere (a drop, the search, a locate request) brings the drawer out.
  const [seenDate, setSeenDate] = useState(selectedDate);
  if (seenDate !== selectedDate) {
    setSeenDate(selectedDate);
    if (selectedDate !== null) setDrawerOpen(true);
  }
  if (pinned && drawerOpen) setDrawerOpen(false);
  const popup = useCellPop();
  const pageRef = useRef<HTMLDivElement>(null);
  const areaRef = useRef<HTMLDivElement>(null);
  const weeksRef = useRef<HTMLDivElement>(null);
  const menu = useTaskRowMenu('calendar', onOpenTask);

  const year = monthCursor.getFullYear();
  const month = monthCursor.getMonth() + 1;
  const weeks = useMemo(() => monthGrid(year, month).map((week) => week.map(toDateText)), [year, month]);
  const monthDates = useMemo(() => {
    const first = `${year}-${pad2(month)}-01`;
    return Array.from({ length: daysInMonth(year, month) }, (_, i) => shiftDate(first, i));
  }, [year, month]);
  // Kept while the same tasks are bars, so the days' chips need not be worked out again.
  const spans = useKeptItems(useMemo(() => spanTasksOf(tasks), [tasks]));
  const spanIds = useMemo(() => new Set(spans.map((task) => task.id)), [spans]);

  const fail = (error: unknown) => showToast(translateError(error), 'error');
  const storedTask = (task: Task) => store.lists.get().tasks.find((candidate) => candidate.id === task.id);

  const dateAt = (point: DragPoint): string | null => {
    const weeksElement = weeksRef.current;
    if (!weeksElement) return null;
    const box = weeksElement.getBoundingClientRect();
    const rows = [...weeksElement.children].map((row) => {
      const extent = row.getBoundingClientRect();
      return { top: extent.top, bottom: extent.bottom };
    });
    return dateAtPoint(
      point.x,
      point.y,
      { left: box.left, top: box.top, width: box.width, height: box.height, rows },
      weeks,
    );
  };

  const drags = useCalendarDrags({
    dateAt,
    dropTask(task, kind, length, date) {
      // An occurrence is no stored task: it keeps the instance.
      const stored = storedTask(task) ?? task;
      if (date !== stored.due_date) {
        if (kind === 'bar') actions.moveSpan(stored.id, date, shiftDate(date, length - 1)).catch(fail);
        // A one-day task that carries an end date takes it along: left behind, it would end before it starts.
        else if (stored.end_date && !parseOccurrenceId(stored.id)) actions.moveSpan(stored.id, date, date).catch(fail);
        else actions.moveDate(stored.id, date).catch(fail);
      }
      selectDate(date);
    },
    dropEnd(task, end, date) {
      const stored = storedTask(task);
      if (!stored?.due_date || !stored.end_date) return;
      const range = provisionalRange(stored, end, date);
      if (range.start !== stored.due_date || range.end !== stored.end_date) {
        actions.moveSpan(stored.id, range.start, range.end).catch(fail);
      }
    },
  });
  const dragging = drags.ghost !== null || drags.endDrag !== null;
  const drawnSpans = useMemo(() => withProvisionalRange(spans, drags.endDrag), [spans, drags.endDrag]);

  const closePopup = popup.close;
  const stepMonth = useCallback(
    (next: Date) => {
      closePopup();
      changeMonth(next);
    },
    [closePopup, changeMonth],
  );
  useWheelMonthStep(areaRef, monthCursor, stepMonth);

  const pickDay = (date: string) => {
    closePopup();
    if (!pinned) setDrawerOpen(true);
    selectDate(date);
  };

  const handlerState = useLatest({ pickDay, onNewTaskAt, onOpenTask, dragging, popup, drags, menu });
  const on = useMemo<CalendarHandlers>(() => {
    const now = () => handlerState.current;
    return {
      cellClick: (date) => now().pickDay(date),
      cellDoubleClick: (date) => now().onNewTaskAt(date),
      cellEnter(date, cell) {
        if (!now().dragging) now().popup.cellEnter(date, cell);
      },
      cellLeave: () => now().popup.cellLeave(),
      pressTask(task, kind, event) {
        now().popup.close();
        now().drags.pressTask(task, kind, event);
      },
      pressHandle(task, end, event) {
        now().popup.close();
        now().drags.pressHandle(task, end, event);
      },
      open(task) {
        now().popup.close();
        now().onOpenTask(task);
      },
      menu(task, event) {
        now().popup.close();
        now().menu.open(task, event);
      },
    };
  }, [handlerState]);

  // Losing the focus drops the popup; the drags drop themselves.
  useEffect(() => {
    window.addEventListener('blur', closePopup);
    return () => window.removeEventListener('blur', closePopup);
  }, [closePopup]);

  useLocateFlash('calendar', pageRef);

  const drawer = !pinned && drawerOpen;
  useEscapeFirst(drawer, () => setDrawerOpen(false), { unlessModalOpen: true });

  const panel = (asDrawer: boolean) => (
    <DetailPanel
      drawer={asDrawer}
      navigation={navigation}
      monthDates={monthDates}
      spanIds={spanIds}
      onOpenTask={onOpenTask}
      onMenu={(task, event) => menu.open(task, event)}
      onClose={() => setDrawerOpen(false)}
    />
  );

  return (
    <div className={drawer ? 'calendar-page with-drawer' : 'calendar-page'} ref={pageRef}>
      <div className="calendar-page-main" ref={areaRef}>
        <CalendarHead
          cursor={monthCursor}
          onMonth={stepMonth}
          onToday={() => {
            pickDay(today);
            showDate(today);
          }}
          hideText={hideText}
          onHideText={setHideText}
        />
        <MonthGrid
          ref={weeksRef}
          weeks={weeks}
          month={`${year}-${pad2(month)}`}
          today={today}
          selected={selectedDate}
          dragOver={drags.ghost?.over ?? null}
          hideText={hideText}
          spans={drawnSpans}
          spanIds={spanIds}
          resizingId={drags.endDrag?.taskId ?? null}
          on={on}
        />
      </div>
      {pinned && panel(false)}
      {drawer && panel(true)}
      {popup.pop && (
        <CellPop
          date={popup.pop.date}
          cell={popup.pop.cell}
          onEnter={popup.popEnter}
          onLeave={popup.popLeave}
          onOpen={(task) => on.open(task)}
        />
      )}
      {drags.ghost && (
        <DragGhost point={drags.ghost.point}>{(drags.ghost.kind === 'bar' ? '↔ ' : '') + drags.ghost.title}</DragGhost>
      )}
      {menu.element}
    </div>
  );
}
