import type { Task } from '../types';
import type { TaskStore } from './taskStore';

/** A stored task by id, else a series occurrence by its occurrence id. */
export function findTask(store: TaskStore, id: string): Task | undefined {
  return store.lists.get().tasks.find((task) => task.id === id) ?? store.views.get().instances.byId.get(id);
}

/** Calls `found` once the store holds the task (at once if it does); returns the stop. */
export function whenTaskPresent(store: TaskStore, id: string, found: (task: Task) => void): () => void {
  const now = findTask(store, id);
  if (now) {
    found(now);
    return () => undefined;
  }
  const stop = store.views.subscribe(() => {
    const task = findTask(store, id);
    if (!task) return;
    stop();
    found(task);
  });
  return stop;
}
