import { act, render } from '@testing-library/react';
import { useState } from 'react';
import type { FakeHost } from '../../../bridge/fakeHost';
import { StoreProvider } from '../../../model';
import type { TaskEditorState } from '../editorRequest';
import { MainWidget } from '../MainWidget';
import type { MainWidgetViews, TaskEditorProps } from '../mainViews';

/** A stand-in for the task editor, a modal dialog that records each request it is opened with. */
export function recordingEditor(requests: TaskEditorState[]) {
  return function EditorStandIn({ state }: TaskEditorProps) {
    useState(() => requests.push(state));
    return <div data-testid="editor" aria-modal="true" />;
  };
}

/** The widget page with the given views, after its first load. */
export async function renderWidget(host: FakeHost, views: MainWidgetViews) {
  const result = render(
    <StoreProvider>
      <MainWidget views={views} />
    </StoreProvider>,
  );
  await act(() => host.settle());
  return result;
}
