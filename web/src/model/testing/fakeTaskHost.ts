import { installFakeHost, type FakeHost } from '../../bridge/fakeHost';
import type { Folder, Task, TaskException } from '../types';

export interface TaskHostState {
  tasks: Task[];
  exceptions: TaskException[];
  folders: Folder[];
  settings: Record<string, unknown>;
  mode: string;
  docked: boolean;
}

/** The fake host with the store's start-up commands answered from a mutable state. */
export function installTaskHost(initial: Partial<TaskHostState> = {}): { host: FakeHost; state: TaskHostState } {
  const state: TaskHostState = {
    tasks: [],
    exceptions: [],
    folders: [],
    settings: { language: 'zh', theme: 'light' },
    mode: 'focus',
    docked: false,
    ...initial,
  };
  const host = installFakeHost(window, { label: 'main' });
  host.handle('list_tasks', () => ({ tasks: state.tasks, exceptions: state.exceptions }));
  host.handle('list_folders', () => ({ folders: state.folders }));
  host.handle('get_settings', () => state.settings);
  host.handle('get_mode', () => state.mode);
  host.handle('get_dock_state', () => state.docked);
  host.handle('get_data_info', () => ({
    current: '/tmp/velquist-test',
    default: '/tmp/velquist-test',
    isCustom: false,
  }));
  host.handle('set_mode', ({ mode }) => {
    state.mode = String(mode);
    return null;
  });
  host.handle('update_settings', ({ patch }) => {
    state.settings = { ...state.settings, ...(patch as object) };
    return state.settings;
  });
  for (const cmd of [
    'win_set_hover',
    'win_modal_open',
    'win_drag_settled',
    'widget_rows_shown',
    'set_backdrop',
    'inspiration_main_visible',
    'win_is_maximized',
  ]) {
    host.handle(cmd, () => (cmd === 'inspiration_main_visible' || cmd === 'win_is_maximized' ? false : null));
  }
  return { host, state };
}
