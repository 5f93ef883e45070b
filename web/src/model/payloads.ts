import type { Folder, Task, TaskException } from './types';

// The host's task and folder payloads; an absent or malformed list counts as empty.
const listOf = <T>(value: unknown): T[] => (Array.isArray(value) ? (value as T[]) : []);

function field(payload: unknown, key: string): unknown {
  return typeof payload === 'object' && payload !== null ? (payload as Record<string, unknown>)[key] : undefined;
}

export function readTasksPayload(payload: unknown): { tasks: Task[]; exceptions: TaskException[] } {
  return {
    tasks: listOf<Task>(field(payload, 'tasks')),
    exceptions: listOf<TaskException>(field(payload, 'exceptions')),
  };
}

export function readFoldersPayload(payload: unknown): Folder[] {
  return listOf<Folder>(field(payload, 'folders'));
}

export function readMode(value: unknown): 'focus' | 'expanded' | null {
  return value === 'focus' || value === 'expanded' ? value : null;
}
