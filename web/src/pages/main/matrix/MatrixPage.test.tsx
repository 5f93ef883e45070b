import { cleanup, fireEvent } from '@testing-library/react';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import type { FakeHost } from '../../../bridge/fakeHost';
import { applyLanguageSetting } from '../../../i18n/translate';
import { todayText } from '../../../model';
import { installTaskHost, type TaskHostState } from '../../../model/testing/fakeTaskHost';
import { makeTask } from '../../../model/testing/taskFixtures';
import type { MainWidgetViews } from '../mainViews';
import type { TaskEditorState } from '../editorRequest';
import { recordingEditor, renderWidget } from '../testing/widgetHarness';
import { MatrixPage } from './MatrixPage';

let host: FakeHost;
let state: TaskHostState;
const today = todayText();
const editorRequests: TaskEditorState[] = [];
const VIEWS: MainWidgetViews = {
  TaskEditor: recordingEditor(editorRequests),
  plannerPages: { matrix: MatrixPage },
};

beforeEach(() => {
  applyLanguageSetting('zh');
  editorRequests.length = 0;
  ({ host, state } = installTaskHost({ mode: 'expanded', settings: { language: 'zh', nav_page: 'matrix' } }));
});
afterEach(() => {
  cleanup();
  host.uninstall();
  vi.useRealTimers();
});

it('opens a new task by double-click with the quadrant’s priority and date; rows open their task', async () => {
  state.tasks = [makeTask({ id: 'late', due_date: '2020-01-01' })];
  await renderWidget(host, VIEWS);
  const quadrant = (key: string) => document.querySelector(`.quadrant-cell.${key}`)!;
  fireEvent.doubleClick(quadrant('q1'));
  fireEvent.doubleClick(quadrant('q4').querySelector('.quadrant-cell-empty')!);
  fireEvent.doubleClick(quadrant('q3').querySelector('.task-row-title')!);
  expect(editorRequests.map((request) => request.mode === 'new' && request.prefill)).toEqual([
    { priority: 1, due_date: today },
    { priority: 0, due_date: null },
  ]);
  fireEvent.click(quadrant('q3').querySelector('.task-row')!);
  expect(editorRequests.at(-1)).toMatchObject({ mode: 'edit', task: { id: 'late' } });
});
