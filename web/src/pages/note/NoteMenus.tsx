import { useEffect, useRef, type ReactNode } from 'react';
import { classNames } from '../../components';
import { CategoryDot, childFolders, firstLevelFolders, LIST_LABELS } from '../../components/tasks';
import { useTranslate } from '../../i18n';
import { CATEGORIES, scopeToText, type Folder, type Scope } from '../../model';
import type { NoteAnchor } from './noteModel';
import './NoteMenus.css';

interface MenuItemProps {
  marked: boolean;
  indent?: number;
  onPick(): void;
  children: ReactNode;
}

function MenuItem({ marked, indent = 0, onPick, children }: MenuItemProps) {
  return (
    <button
      type="button"
      className={classNames('note-menu-item', marked && 'marked')}
      style={indent ? { paddingLeft: indent } : undefined}
      onClick={onPick}
    >
      <span className="note-menu-item-text">{children}</span>
      {marked && <span className="note-menu-check">✓</span>}
    </button>
  );
}

export interface NoteDateMenuProps {
  anchor: NoteAnchor;
  /** null: today; "all": every date; else a date. */
  onPick(anchorDate: string | null): void;
}

/** Today, every date, or a date from the native picker (opened with the menu). */
export function NoteDateMenu({ anchor, onPick }: NoteDateMenuProps) {
  const t = useTranslate();
  const input = useRef<HTMLInputElement>(null);
  useEffect(() => {
    try {
      input.current?.showPicker?.();
    } catch {
      // Browsers open the picker only after a user gesture; the field stays usable.
    }
  }, []);
  return (
    <div className="note-menu" role="menu" data-testid="note-date-menu">
      <MenuItem marked={anchor.kind === 'today'} onPick={() => onPick(null)}>
        {t('今天')}
      </MenuItem>
      <MenuItem marked={anchor.kind === 'all'} onPick={() => onPick('all')}>
        {t('全部日期')}
      </MenuItem>
      <label className="note-menu-date">
        <span>{t('指定日期')}</span>
        <input
          ref={input}
          type="date"
          value={anchor.kind === 'date' ? anchor.date : ''}
          data-testid="note-date-input"
          onChange={(event) => {
            if (event.target.value) onPick(event.target.value);
          }}
        />
      </label>
    </div>
  );
}

export interface NoteScopeMenuProps {
  scope: Scope;
  folders: readonly Folder[];
  onPick(scope: string): void;
}

/** Every task, a list, or a folder of a list (two levels). */
export function NoteScopeMenu({ scope, folders, onPick }: NoteScopeMenuProps) {
  const t = useTranslate();
  const current = scopeToText(scope);
  const folderItem = (folder: Folder, indent: number) => (
    <MenuItem
      key={folder.id}
      indent={indent}
      marked={current === `folder:${folder.id}`}
      onPick={() => onPick(`folder:${folder.id}`)}
    >
      {`📁 ${folder.name}`}
    </MenuItem>
  );
  return (
    <div className="note-menu" role="menu" data-testid="note-scope-menu">
      <MenuItem marked={current === 'all'} onPick={() => onPick('all')}>
        {t('全部任务')}
      </MenuItem>
      {CATEGORIES.map((category) => (
        <div key={category}>
          <MenuItem marked={current === `cat:${category}`} onPick={() => onPick(`cat:${category}`)}>
            <CategoryDot category={category} /> {t(LIST_LABELS[category])}
          </MenuItem>
          {firstLevelFolders(folders, category).map((folder) => [
            folderItem(folder, 18),
            ...childFolders(folders, folder.id).map((child) => folderItem(child, 30)),
          ])}
        </div>
      ))}
    </div>
  );
}
