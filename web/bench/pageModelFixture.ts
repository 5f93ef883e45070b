import { shiftDate } from '../src/model/dates';
import { makeException, makeTask } from '../src/model/testing/taskFixtures';
import type { Task, TaskException } from '../src/model/types';

// A deterministic store: 2,000 tasks, a quarter of them recurring, around one today.
export const BENCH_TODAY = '2025-06-15';

function random(seed: number) {
  let state = seed;
  return () => {
    state = (state * 1_103_515_245 + 12_345) % 2_147_483_648;
    return state / 2_147_483_648;
  };
}

function task(i: number, fields: Partial<Task>): Task {
  return makeTask({
    id: `bench-${i}`,
    title: `Task ${i}`,
    remind_enabled: true,
    priority: i % 3,
    category: ['work', 'personal', 'other'][i % 3],
    created_at: `2025-01-01T08:00:00.${String(i % 1000).padStart(3, '0')}Z`,
    ...fields,
  });
}

export function makeBenchStore(count = 2000, recurringShare = 0.25): { tasks: Task[]; exceptions: TaskException[] } {
  const next = random(42);
  const tasks: Task[] = [];
  const exceptions: TaskException[] = [];
  const recurring = Math.round(count * recurringShare);
  for (let i = 0; i < count; i++) {
    const start = shiftDate(BENCH_TODAY, Math.floor(next() * 700) - 400);
    const time =
      next() < 0.6 ? `${String(Math.floor(next() * 24)).padStart(2, '0')}:${next() < 0.5 ? '00' : '30'}` : null;
    if (i < recurring) {
      const kind = i % 3 === 0 ? 'daily' : i % 3 === 1 ? 'weekly' : 'monthly';
      tasks.push(
        task(i, {
          due_date: start,
          due_time: time,
          repeat_type: kind,
          repeat_weekdays: kind === 'weekly' ? [1 + (i % 7), 1 + ((i + 3) % 7)] : null,
          repeat_monthday: kind === 'monthly' ? 1 + (i % 31) : null,
        }),
      );
      // A few per-date changes on each series, near today.
      for (let k = 0; k < 4; k++) {
        const date = shiftDate(BENCH_TODAY, Math.floor(next() * 60) - 30);
        exceptions.push(
          makeException(`bench-${i}`, date, {
            is_done: k === 0,
            is_skipped: k === 1,
            title: k === 2 ? 'Changed' : null,
            moved_to: k === 3 ? shiftDate(date, 2) : null,
          }),
        );
      }
    } else {
      const span = next() < 0.1 ? Math.floor(next() * 5) + 1 : 0;
      tasks.push(
        task(i, {
          due_date: next() < 0.05 ? null : start,
          end_date: span ? shiftDate(start, span) : null,
          due_time: time,
          is_completed: next() < 0.3,
        }),
      );
    }
  }
  return { tasks, exceptions };
}
