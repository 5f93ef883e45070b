import { useEffect, useMemo, useRef, useState, type KeyboardEvent } from 'react';
import { isImeComposing, ModalDialog, ModalMask, SearchIcon } from '../../../components';
import { CategoryDot } from '../../../components/tasks';
import { useTranslate } from '../../../i18n';
import {
  indexExceptions,
  isOverdue,
  isSeries,
  mmdd,
  useInstances,
  useLists,
  useToday,
  type Task,
} from '../../../model';
import type { SearchDialogProps } from '../mainViews';
import { jumpDate, markMatches, searchHits, SEARCH_QUERY_MAX } from './searchModel';
import './SearchDialog.css';

const FOCUS_DELAY_MS = 60;

function Marked({ text, query }: { text: string; query: string }) {
  return (
    <>{markMatches(text, query).map((piece, i) => (piece.hit ? <mark key={i}>{piece.text}</mark> : piece.text))}</>
  );
}

/** The date column of a hit: its day, its span, or none; a series is marked. */
function hitDate(task: Task, noDate: string): string {
  const mark = isSeries(task) ? '↻' : '';
  if (!task.due_date) return mark + noDate;
  if (!isSeries(task) && task.end_date && task.end_date > task.due_date) {
    return `${mark}${mmdd(task.due_date)}–${mmdd(task.end_date)}`;
  }
  return mark + mmdd(task.due_date);
}

/** The task search: title and note, nearest to today first; a hit opens the planner at its day. */
export function SearchDialog({ onClose, onJump }: SearchDialogProps) {
  const t = useTranslate();
  const today = useToday();
  const { tasks, exceptions } = useLists((lists) => lists);
  const instances = useInstances();
  const [query, setQuery] = useState('');
  const inputRef = useRef<HTMLInputElement>(null);
  const hits = useMemo(() => searchHits(tasks, query, today), [tasks, query, today]);
  const exceptionIndex = useMemo(() => indexExceptions(exceptions), [exceptions]);

  useEffect(() => {
    const timer = setTimeout(() => inputRef.current?.focus(), FOCUS_DELAY_MS);
    return () => clearTimeout(timer);
  }, []);

  const jump = (task: Task) => onJump(task, jumpDate(task, instances, exceptionIndex, today));
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== 'Enter' || isImeComposing(event)) return;
    event.preventDefault();
    if (hits.length > 0) jump(hits[0]);
  };

  return (
    <ModalMask
      className="search-mask"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <ModalDialog className="search-modal" data-testid="search-dialog" ownFocus>
        <div className="search-modal-bar">
          <SearchIcon className="search-modal-icon" />
          <input
            ref={inputRef}
            data-testid="search-input"
            value={query}
            maxLength={SEARCH_QUERY_MAX}
            placeholder={t('搜索任务标题 / 备注…')}
            onChange={(event) => setQuery(event.target.value)}
            onKeyDown={onKeyDown}
          />
          <kbd className="search-modal-key">ESC</kbd>
        </div>
        <div className="search-modal-results">
          {query.trim() === '' && <div className="search-modal-empty">{t('输入关键词，回车跳到最近的一条')}</div>}
          {query.trim() !== '' && hits.length === 0 && <div className="search-modal-empty">{t('没有匹配的任务')}</div>}
          {hits.map((task) => {
            const classes = ['search-row'];
            if (task.is_completed) classes.push('done');
            if (!isSeries(task) && isOverdue(task, today)) classes.push('overdue');
            return (
              <button
                type="button"
                key={task.id}
                className={classes.join(' ')}
                data-task-id={task.id}
                onClick={() => jump(task)}
              >
                <span className="search-row-date">{hitDate(task, t('无日期'))}</span>
                <span className="search-row-main">
                  <span className="search-row-title">
                    <CategoryDot category={task.category} />
                    <span className="search-row-title-text">
                      <Marked text={task.title} query={query} />
                    </span>
                  </span>
                  {task.note && (
                    <span className="search-row-note">
                      <Marked text={task.note} query={query} />
                    </span>
                  )}
                </span>
                {task.is_completed && <span className="search-row-tag">{t('已完成')}</span>}
              </button>
            );
          })}
        </div>
      </ModalDialog>
    </ModalMask>
  );
}
