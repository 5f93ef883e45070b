import { useState } from 'react';
import { useLatest, usePointerDrag, type DragPoint } from '../../../components';
import { daysBetween, type Task } from '../../../model';
import { byStart, provisionalRange } from './calendarLayout';

export type MoveKind = 'chip' | 'bar';

interface MovePayload {
  task: Task;
  kind: MoveKind;
  /** A bar's length in days, kept by the move. */
  length: number;
}

export interface MoveGhost {
  kind: MoveKind;
  title: string;
  point: DragPoint;
  /** The day under the pointer, marked on the grid. */
  over: string | null;
}

export interface EndDrag {
  taskId: string;
  end: 'l' | 'r';
  provisional: string;
}

export interface CalendarDropHandlers {
  /** The date under a point of the window, or null outside the grid. */
  dateAt(point: DragPoint): string | null;
  dropTask(task: Task, kind: MoveKind, length: number, date: string): void;
  dropEnd(task: Task, end: 'l' | 'r', date: string): void;
}

/** The calendar's two drags: a chip or bar moved to another day, and a bar's end stretched. */
export function useCalendarDrags(on: CalendarDropHandlers) {
  const [ghost, setGhost] = useState<MoveGhost | null>(null);
  const [endDrag, setEndDrag] = useState<EndDrag | null>(null);
  const lastEnd = useLatest(endDrag);

  const ghostAt = ({ task, kind }: MovePayload, point: DragPoint): MoveGhost => ({
    kind,
    title: task.title,
    point,
    over: on.dateAt(point),
  });
  const move = usePointerDrag<MovePayload>({
    onStart: (payload, point) => setGhost(ghostAt(payload, point)),
    onMove: (payload, point) => setGhost(ghostAt(payload, point)),
    onDrop({ task, kind, length }, point) {
      setGhost(null);
      const date = on.dateAt(point);
      if (date) on.dropTask(task, kind, length, date);
    },
    onCancel: () => setGhost(null),
  });

  // The end follows the pointer from the first move on, and stays put outside the grid.
  const ownEnd = (task: Task, end: 'l' | 'r') => (end === 'l' ? task.due_date! : task.end_date!);
  const heldAt = (task: Task, end: 'l' | 'r', point: DragPoint): EndDrag => ({
    taskId: task.id,
    end,
    provisional: on.dateAt(point) ?? lastEnd.current?.provisional ?? ownEnd(task, end),
  });
  const stretch = usePointerDrag<{ task: Task; end: 'l' | 'r' }>(
    {
      onStart: ({ task, end }, point) => setEndDrag(heldAt(task, end, point)),
      onMove: ({ task, end }, point) => setEndDrag(heldAt(task, end, point)),
      onDrop({ task, end }, point) {
        const date = heldAt(task, end, point).provisional;
        setEndDrag(null);
        on.dropEnd(task, end, date);
      },
      onCancel: () => setEndDrag(null),
    },
    0,
  );

  return {
    ghost,
    endDrag,
    /** Only tasks that are not done move. */
    pressTask(task: Task, kind: MoveKind, event: { button: number; clientX: number; clientY: number }) {
      if (task.is_completed) return;
      const length = kind === 'bar' ? daysBetween(task.end_date!, task.due_date!) + 1 : 1;
      move.begin(event, { task, kind, length });
    },
    pressHandle(task: Task, end: 'l' | 'r', event: { button: number; clientX: number; clientY: number }) {
      if (!task.is_completed) stretch.begin(event, { task, end });
    },
  };
}

/** The span a bar shows while its end is dragged. */
export function withProvisionalRange(spans: readonly Task[], drag: EndDrag | null): readonly Task[] {
  if (!drag) return spans;
  const drawn = spans.map((task) => {
    if (task.id !== drag.taskId) return task;
    const range = provisionalRange(task, drag.end, drag.provisional);
    return { ...task, due_date: range.start, end_date: range.end };
  });
  // Still a bar when held at one day; the lanes go by the start dates drawn.
  return drawn.sort(byStart);
}
