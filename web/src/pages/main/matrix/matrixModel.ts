import {
  comparePlanned,
  firstOpenOccurrence,
  isSeries,
  type ExceptionIndex,
  type InstanceIndex,
  type Task,
} from '../../../model';

export type QuadrantKey = 'q1' | 'q2' | 'q3' | 'q4';

export const QUADRANTS: readonly { key: QuadrantKey; title: string; description: string }[] = [
  { key: 'q1', title: '立即做', description: '重要且紧急' },
  { key: 'q2', title: '计划安排', description: '重要不紧急' },
  { key: 'q3', title: '尽快处理', description: '紧急不重要' },
  { key: 'q4', title: '观察暂缓', description: '不重要不紧急' },
];

/** Urgent: dated on or before today; important: medium or high priority. */
export function quadrantOf(task: Task, today: string): QuadrantKey {
  const urgent = !!task.due_date && task.due_date <= today;
  const important = task.priority >= 1;
  return important ? (urgent ? 'q1' : 'q2') : urgent ? 'q3' : 'q4';
}

/**
 * What the quadrants hold: each series once, as its earliest open occurrence
 * from today on; every open task with a day from today on; open undated tasks;
 * open tasks whose last day has passed.
 */
export function openItems(
  tasks: readonly Task[],
  exceptions: ExceptionIndex,
  instances: InstanceIndex,
  today: string,
): Task[] {
  const items: Task[] = [];
  for (const task of tasks) {
    if (isSeries(task)) {
      const occurrence = firstOpenOccurrence(task, exceptions, instances, today);
      if (occurrence) items.push(occurrence);
    } else if (!task.is_completed) {
      items.push(task);
    }
  }
  return items;
}

export type Quadrants = Record<QuadrantKey, Task[]>;

/** The open items (and, when asked, the stored done tasks after them) by quadrant, each sorted. */
export function matrixQuadrants(open: readonly Task[], done: readonly Task[], today: string): Quadrants {
  const quadrants: Quadrants = { q1: [], q2: [], q3: [], q4: [] };
  const fill = (tasks: readonly Task[]) => {
    const added: Quadrants = { q1: [], q2: [], q3: [], q4: [] };
    for (const task of tasks) added[quadrantOf(task, today)].push(task);
    for (const key of Object.keys(added) as QuadrantKey[]) quadrants[key].push(...added[key].sort(comparePlanned));
  };
  fill(open);
  fill(done);
  return quadrants;
}
