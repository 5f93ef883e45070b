import type { MouseEvent } from 'react';
import type { Task } from '../../../model';

/** What the pieces of the month grid report to the page; one stable object for all cells. */
export interface CalendarHandlers {
  cellClick(date: string): void;
  cellDoubleClick(date: string): void;
  cellEnter(date: string, cell: HTMLElement): void;
  cellLeave(): void;
  /** Left-button press on a chip or on a bar outside its handles: a move drag may follow. */
  pressTask(task: Task, kind: 'chip' | 'bar', event: MouseEvent): void;
  pressHandle(task: Task, end: 'l' | 'r', event: MouseEvent): void;
  open(task: Task): void;
  menu(task: Task, event: MouseEvent): void;
}
