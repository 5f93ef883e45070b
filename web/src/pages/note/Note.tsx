import { memo, useCallback, useMemo, useRef, useState, type RefObject } from 'react';
import { lumbrook } from '../../bridge';
import { rowDoneState } from '../../components/tasks';
import { VirtualRows } from '../../components';
import { useTranslate } from '../../i18n';
import {
  parseOccurrenceId,
  parseScope,
  settingsOpacity,
  settingsTheme,
  useFolders,
  useInstances,
  useKeptItems,
  useLists,
  useLoaded,
  useSettings,
  useTaskStore,
  useToday,
  useViews,
  type Task,
} from '../../model';
import { useAppliedTheme } from '../../theme';
import { TaskEditor, type TaskEditorState } from '../editor';
import { ToastView } from '../main/ToastView';
import { NoteHead } from './NoteHead';
import { NoteDateMenu, NoteScopeMenu } from './NoteMenus';
import { anchorOf, noteEntryOf, noteTasks, quickAddInput } from './noteModel';
import { emptyListText, noteDateLabel, noteScopeLabel } from './noteLabels';
import { NoteQuickAdd } from './NoteQuickAdd';
import { NoteRow } from './NoteRow';
import './Note.css';

type OpenMenu = 'date' | 'scope' | null;

/** The page of a sticky-note window: the tasks of its date and scope, ticked and added in place. */
export function Note({ label }: { label: string }) {
  const t = useTranslate();
  const store = useTaskStore();
  const { actions, showToast } = store;
  const loaded = useLoaded();
  const today = useToday();
  const entry = useSettings((settings) => noteEntryOf(settings, label), sameEntry);
  const theme = useSettings(settingsTheme);
  const opacity = useSettings(settingsOpacity);
  const tasks = useLists((lists) => lists.tasks);
  const todayAll = useViews((views) => views.todayAll);
  const instances = useInstances();
  const folders = useFolders();
  const [hovered, setHovered] = useState(false);
  const [menu, setMenu] = useState<OpenMenu>(null);
  const [editor, setEditor] = useState<TaskEditorState | null>(null);
  const list = useRef<HTMLDivElement>(null);
  // "system" is resolved when the theme or opacity changes, not as the desktop changes.
  useAppliedTheme(loaded ? theme : null, opacity, { followSystem: false });

  const scope = useMemo(() => parseScope(entry.scope), [entry.scope]);
  const anchor = useMemo(() => anchorOf(entry.anchor_date), [entry.anchor_date]);
  // Kept while the same tasks show with the same ticks, so a change elsewhere goes through no row.
  const rows = useKeptItems(
    useMemo(
      () => noteTasks({ tasks, folders, instances, todayAll, today }, scope, anchor),
      [tasks, folders, instances, todayAll, today, scope, anchor],
    ),
  );
  const done = useKeptItems(rows.map((task) => rowDoneState(task, instances, today) === true));

  const patch = (change: Record<string, string | null>) => {
    setMenu(null);
    // A refused change leaves the note as it was.
    void actions.patchNote(label, change).catch((error) => console.error('note_patch failed', error));
  };
  const toggle = useCallback(
    (task: Task) => {
      actions.toggle(task).catch((error) => {
        console.error('note toggle failed', error);
        showToast(t('操作失败，请重试'), 'error');
      });
    },
    [actions, showToast, t],
  );
  const open = useCallback(
    (task: Task) => {
      const stored = store.lists.get().tasks.find((candidate) => candidate.id === task.id);
      if (stored) setEditor({ mode: 'edit', task: stored });
      else if (parseOccurrenceId(task.id)) setEditor({ mode: 'occurrence', task });
    },
    [store],
  );

  if (!loaded) return <div className="note note-empty" />;
  const dateLabel = noteDateLabel(anchor, today, t);
  return (
    <div
      className="note"
      onMouseEnter={() => setHovered(true)}
      onMouseLeave={() => {
        setHovered(false);
        setMenu(null);
      }}
    >
      <NoteHead
        hovered={hovered}
        dateLabel={dateLabel}
        showDate={anchor.kind !== 'all'}
        scopeLabel={noteScopeLabel(scope, folders, t)}
        showScope={scope.kind !== 'all'}
        onDrag={() => void lumbrook.noteDrag(label).catch(() => undefined)}
        onDateButton={() => setMenu(menu === 'date' ? null : 'date')}
        onScopeButton={() => setMenu(menu === 'scope' ? null : 'scope')}
        onClose={() => void lumbrook.noteClose(label).catch(() => undefined)}
      />
      {menu === 'date' && <NoteDateMenu anchor={anchor} onPick={(anchorDate) => patch({ anchor_date: anchorDate })} />}
      {menu === 'scope' && <NoteScopeMenu scope={scope} folders={folders} onPick={(text) => patch({ scope: text })} />}
      <div className="note-list" data-testid="note-list" ref={list}>
        {rows.length === 0 ? (
          <div className="note-list-empty">{t(emptyListText(anchor, today))}</div>
        ) : (
          <NoteRows rows={rows} done={done} scroller={list} onToggle={toggle} onOpen={open} />
        )}
      </div>
      <NoteQuickAdd hovered={hovered} inputFor={(title) => quickAddInput(title, scope, anchor, folders, today)} />
      {editor && <TaskEditor state={editor} onClose={() => setEditor(null)} onSaved={() => setEditor(null)} />}
      <ToastView />
    </div>
  );
}

function sameEntry(a: { scope: string; anchor_date: string | null }, b: { scope: string; anchor_date: string | null }) {
  return a.scope === b.scope && a.anchor_date === b.anchor_date;
}

interface NoteRowsProps {
  rows: readonly Task[];
  /** Each row's tick, in the order of the rows. */
  done: readonly boolean[];
  scroller: RefObject<HTMLDivElement | null>;
  onToggle(task: Task): void;
  onOpen(task: Task): void;
}

// A row of one line: its padding and box.
const ROW_ESTIMATE_PX = 30;
const taskKey = (task: Task) => task.id;

/**
 * The note's rows; drawn again only when its tasks or their ticks change,
 * and only those near the screen: a note of every open task can hold
 * thousands.
 */
const NoteRows = memo(function NoteRows({ rows, done, scroller, onToggle, onOpen }: NoteRowsProps) {
  const doneOf = useMemo(() => new Map(rows.map((task, index) => [task.id, done[index]])), [rows, done]);
  return (
    <VirtualRows
      items={rows}
      itemKey={taskKey}
      scroller={scroller}
      estimate={ROW_ESTIMATE_PX}
      renderItem={(task) => (
        <NoteRow task={task} done={doneOf.get(task.id) === true} onToggle={onToggle} onOpen={onOpen} />
      )}
    />
  );
});
