import { useCallback, useMemo, useRef, useState, type MouseEvent } from 'react';
import {
  Button,
  ConfirmModal,
  useEscapeFirst,
  usePointerDrag,
  useStableHandler,
  VirtualRows,
  type DragPoint,
} from '../../../components';
import {
  seriesPart,
  TASK_ROW_ESTIMATE_PX,
  taskRowKey,
  useLocateFlash,
  useTaskRowMenu,
} from '../../../components/tasks';
import { translateError, useTranslate } from '../../../i18n';
import {
  filterByScope,
  isSeries,
  useFolders,
  useShowToast,
  useTaskActions,
  useTasks,
  useToday,
  type Folder,
  type Scope,
  type Task,
} from '../../../model';
import { DragGhost } from '../DragGhost';
import type { PlannerPageProps } from '../mainViews';
import { PlannerQuickBar } from '../PlannerQuickBar';
import { FolderTree } from './FolderTree';
import { ListHead } from './ListHead';
import {
  BUCKET_TITLES,
  dropTargetOf,
  folderAccepts,
  listGroups,
  scopeDefaults,
  scopeTitle,
  taskDropPatch,
  type DropTarget,
} from './listModel';
import { ListRow } from './ListRow';
import './ListPage.css';

type Dragged = { kind: 'task'; task: Task } | { kind: 'folder'; folder: Folder };

interface DragState {
  item: Dragged;
  point: DragPoint;
  target: DropTarget | null;
}

/** The planner's lists: the folder tree, the scope's tasks by bucket, drags onto folders, batch delete. */
export function ListPage({ onOpenTask, onNewTask, onOpenFolderNote }: PlannerPageProps) {
  const t = useTranslate();
  const tasks = useTasks();
  const folders = useFolders();
  const today = useToday();
  const actions = useTaskActions();
  const showToast = useShowToast();
  const [scope, setScopeState] = useState<Scope>({ kind: 'all' });
  const [showDone, setShowDone] = useState(false);
  const [batch, setBatch] = useState(false);
  const [selected, setSelected] = useState<ReadonlySet<string>>(() => new Set());
  const [confirming, setConfirming] = useState(false);
  const [drag, setDrag] = useState<DragState | null>(null);
  const pageRef = useRef<HTMLDivElement>(null);
  const rowsRef = useRef<HTMLDivElement>(null);
  const [reveal, setReveal] = useState<{ key: string } | null>(null);
  const menu = useTaskRowMenu('list', onOpenTask);
  const fail = (error: unknown) => showToast(translateError(error), 'error');

  const setScope = (next: Scope) => {
    setScopeState(next);
    setSelected(new Set());
  };
  const setBatchMode = (on: boolean) => {
    setBatch(on);
    setSelected(new Set());
  };

  const shown = useMemo(() => filterByScope(tasks, folders, scope), [tasks, folders, scope]);
  const groups = useMemo(() => listGroups(shown, today, showDone), [shown, today, showDone]);
  const visibleIds = groups.flatMap((group) => group.tasks.map((task) => task.id));
  const existing = new Set(tasks.map((task) => task.id));
  const chosen = [...selected].filter((id) => existing.has(id));
  const allSelected = visibleIds.length > 0 && visibleIds.every((id) => selected.has(id));
  const defaults = scopeDefaults(scope, folders);
  const title = scopeTitle(scope, folders, t);

  const targetAt = (item: Dragged, point: DragPoint): DropTarget | null => {
    const target = dropTargetOf(document.elementFromPoint(point.x, point.y));
    if (!target) return null;
    if (item.kind === 'task') return taskDropPatch(item.task, target, folders) ? target : null;
    return folderAccepts(item.folder, target, folders) ? target : null;
  };
  const dragging = usePointerDrag<Dragged>({
    onStart: (item, point) => setDrag({ item, point, target: targetAt(item, point) }),
    onMove: (item, point) => setDrag({ item, point, target: targetAt(item, point) }),
    onDrop(item, point) {
      setDrag(null);
      const target = targetAt(item, point);
      if (!target) return;
      if (item.kind === 'task') {
        const patch = taskDropPatch(item.task, target, folders);
        if (patch) actions.update(item.task.id, patch).catch(fail);
      } else {
        const parent = target.kind === 'folder' ? target.id : null;
        const category = target.kind === 'list' ? target.category : null;
        actions.moveFolder(item.folder.id, parent, category).catch(fail);
      }
    },
    onCancel: () => setDrag(null),
  });

  useEscapeFirst(batch, () => setBatchMode(false));

  // A located row may be far down, not drawn yet: scrolled to first, then flashed.
  useLocateFlash('list', pageRef, (taskId) => {
    setScopeState({ kind: 'all' });
    setReveal({ key: seriesPart(taskId) });
  });

  const openRow = useStableHandler(onOpenTask);
  const pressRow = useStableHandler((task: Task, event: MouseEvent) => dragging.begin(event, { kind: 'task', task }));
  const toggleSelected = useCallback(
    (id: string) =>
      setSelected((current) => {
        const next = new Set(current);
        if (!next.delete(id)) next.add(id);
        return next;
      }),
    [],
  );
  const renderRow = (task: Task) => (
    <ListRow
      task={task}
      batch={batch}
      selected={selected.has(task.id)}
      onOpen={openRow}
      onToggleSelected={toggleSelected}
      onPress={pressRow}
      onMenu={menu.open}
    />
  );

  const deleteChosen = () => {
    setConfirming(false);
    setBatchMode(false);
    actions.removeMany(chosen).then(
      () => showToast(t('已删除 {n} 项任务', { n: chosen.length })),
      (error: unknown) => showToast(t('删除失败：{err}', { err: translateError(error) }), 'error'),
    );
  };

  const onRowsDoubleClick = (event: MouseEvent) => {
    if (batch || (event.target as Element).closest('.list-row, button, input, textarea, a')) return;
    onNewTask({
      due_date: today,
      category: defaults.category,
      ...(defaults.folder_id === null ? {} : { folder_id: defaults.folder_id }),
    });
  };

  const draggedFolder = drag?.item.kind === 'folder' ? drag.item.folder : null;
  return (
    <div className={drag ? 'list-view dragging' : 'list-view'} ref={pageRef}>
      <FolderTree
        scope={scope}
        onScope={setScope}
        dropTarget={drag?.target ?? null}
        draggingFolderId={draggedFolder?.id ?? null}
        onFolderPress={(folder, event) => dragging.begin(event, { kind: 'folder', folder })}
        onNewTask={onNewTask}
        onOpenNote={onOpenFolderNote}
      />
      <div className="list-view-main">
        <ListHead
          title={title}
          openCount={shown.filter((task) => !task.is_completed).length}
          showDone={showDone}
          onShowDone={setShowDone}
          batch={batch}
          onBatch={setBatchMode}
          selectedCount={chosen.length}
          allSelected={allSelected}
          onSelectAll={(all) => setSelected(all ? new Set(visibleIds) : new Set())}
          onDeleteSelected={() => setConfirming(true)}
        />
        <div className="list-rows" ref={rowsRef} onDoubleClick={onRowsDoubleClick}>
          {groups.length === 0 && <div className="list-rows-empty">{t('这里还没有任务，双击空白处或从下方添加')}</div>}
          {groups.map((group) => (
            <section key={group.bucket} className={`list-rows-group ${group.bucket}`}>
              <div className="list-rows-group-head">
                <span>{t(BUCKET_TITLES[group.bucket])}</span>
                <span className="list-rows-count">{t('{n} 项', { n: group.tasks.length })}</span>
              </div>
              <VirtualRows
                items={group.tasks}
                itemKey={taskRowKey}
                renderItem={renderRow}
                scroller={rowsRef}
                estimate={TASK_ROW_ESTIMATE_PX}
                reveal={reveal}
              />
            </section>
          ))}
          <div className="list-rows-hint">{t('双击空白处新建任务')}</div>
        </div>
        <PlannerQuickBar
          placeholder={
            scope.kind === 'folder' ? t('添加任务到「{name}」…', { name: title }) : t('添加任务（默认今天）…')
          }
          onCreate={(text) => actions.create({ title: text, due_date: today, remind_enabled: false, ...defaults })}
        />
      </div>
      {drag && (
        <DragGhost point={drag.point}>
          {drag.item.kind === 'task' ? drag.item.task.title : `📁 ${drag.item.folder.name}`}
        </DragGhost>
      )}
      {confirming && (
        <ConfirmModal
          title={t('批量删除')}
          message={
            <>
              {t('将删除选中的 {n} 项任务，且不可恢复。', { n: chosen.length })}
              {tasks.some((task) => selected.has(task.id) && isSeries(task)) && (
                <span className="confirm-warn">
                  {t('所选任务中包含循环任务，将删除整个循环系列（含未来所有出现）。')}
                </span>
              )}
            </>
          }
          onClose={() => setConfirming(false)}
        >
          <Button onClick={() => setConfirming(false)}>{t('取消')}</Button>
          <Button variant="danger" data-testid="confirm-delete" onClick={deleteChosen}>
            {t('删除')}
          </Button>
        </ConfirmModal>
      )}
      {menu.element}
    </div>
  );
}
