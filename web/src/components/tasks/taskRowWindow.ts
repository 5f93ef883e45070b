import type { Task } from '../../model';

// What windowed lists of task rows (VirtualRows) count with.

/** A one-line task row's height; measured rows replace it. */
export const TASK_ROW_ESTIMATE_PX = 34;
export const taskRowKey = (task: Task) => task.id;
