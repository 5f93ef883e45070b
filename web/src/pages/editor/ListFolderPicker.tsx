import { useLayoutEffect, useRef, useState, type CSSProperties } from 'react';
import { isImeComposing, PopupPortal, TextInput } from '../../components';
import { placeDropdown } from '../../components/datePlacement';
import { CategoryDot, childFolders, firstLevelFolders, folderTrail, listLabelKey } from '../../components/tasks';
import { translateError, useTranslate } from '../../i18n';
import { CATEGORIES, useFolders, useSetting, useShowToast, useTaskActions, type Folder } from '../../model';
import './ListFolderPicker.css';
import { isBlankTitle, trimTitle } from '../../model/titleText';

export interface ListFolderPickerProps {
  category: string;
  folderId: number | null;
  onChange(category: string, folderId: number | null): void;
  /** One day of a series: its folder follows the series, only the list can change for the day. */
  dayOnly?: boolean;
}

const MENU_MAX_HEIGHT = 260;

interface NewFolderEntry {
  category: string;
  parentId: number | null;
  name: string;
}

/** "归属": the list and folder of a task, chosen from a tree menu that can also make folders. */
export function ListFolderPicker({ category, folderId, onChange, dayOnly = false }: ListFolderPickerProps) {
  const t = useTranslate();
  const focusCategories = useSetting('focus_categories');
  const folders = useFolders();
  const actions = useTaskActions();
  const showToast = useShowToast();
  const [open, setOpen] = useState(false);
  const [entry, setEntry] = useState<NewFolderEntry | null>(null);
  const committing = useRef(false);
  const buttonRef = useRef<HTMLButtonElement>(null);
  // State, not a ref: the menu arrives a render after the portal has found its layer.
  const [menu, setMenu] = useState<HTMLDivElement | null>(null);
  const [menuPlace, setMenuPlace] = useState<CSSProperties | null>(null);

  // Drawn beside the dialog, not in it, where the scrolling dialog would cut it
  // off; placed again when its content changes its size.
  useLayoutEffect(() => {
    const button = buttonRef.current;
    if (!open || !button || !menu) return;
    const place = () => {
      const size = { width: menu.offsetWidth, height: Math.min(menu.scrollHeight + 2, MENU_MAX_HEIGHT) };
      const view = { width: window.innerWidth, height: window.innerHeight };
      const next = placeDropdown(button.getBoundingClientRect(), size, view);
      setMenuPlace((current) =>
        current && current.left === next.left && current.top === next.top && current.maxHeight === next.maxHeight
          ? current
          : next,
      );
    };
    place();
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(place);
    observer.observe(menu);
    return () => observer.disconnect();
  }, [open, menu]);

  const folder = folderId === null ? undefined : folders.find((candidate) => candidate.id === folderId);
  const label = t(listLabelKey(category));
  const path = folder ? [label, ...folderTrail(folder, folders)].join('/') : t('{label}（清单根）', { label });
  const enabled = focusCategories.length > 0 ? focusCategories : CATEGORIES;
  const shown = CATEGORIES.filter((key) => enabled.includes(key) || key === category);

  const close = () => {
    setOpen(false);
    setEntry(null);
    setMenuPlace(null);
  };
  const choose = (nextCategory: string, nextFolder: number | null) => {
    onChange(nextCategory, nextFolder);
    close();
  };

  const commit = async () => {
    if (!entry || committing.current) return;
    committing.current = true;
    const { name, category: list, parentId } = entry;
    setEntry(null);
    try {
      if (isBlankTitle(name)) return;
      const created = await actions.createFolder(trimTitle(name), list, parentId);
      choose(created.category, created.id);
    } catch (error) {
      showToast(translateError(error), 'error');
    } finally {
      committing.current = false;
    }
  };

  const entryInput = (
    <TextInput
      className="lf-new-input"
      autoFocus
      value={entry?.name ?? ''}
      placeholder={t('文件夹名称')}
      ref={(input) => input?.scrollIntoView?.({ block: 'nearest' })}
      onChange={(event) => setEntry((current) => (current ? { ...current, name: event.target.value } : current))}
      onBlur={() => void commit()}
      onKeyDown={(event) => {
        if (isImeComposing(event)) return;
        if (event.key === 'Enter') {
          event.preventDefault();
          void commit();
        } else if (event.key === 'Escape') {
          // Cancels the new folder only, not the dialog.
          event.preventDefault();
          event.stopPropagation();
          committing.current = true;
          setEntry(null);
          setTimeout(() => (committing.current = false), 0);
        }
      }}
    />
  );
  const isEntry = (list: string, parentId: number | null) => entry?.category === list && entry.parentId === parentId;

  const folderRow = (item: Folder, level: 1 | 2) => (
    <div key={item.id} className={`lf-row lf-folder level-${level}`}>
      <button
        type="button"
        className={`lf-choice${folderId === item.id ? ' on' : ''}`}
        disabled={dayOnly}
        title={dayOnly ? t('循环实例的文件夹跟随整个循环，请切到「整个循环」修改') : undefined}
        onClick={() => choose(item.category, item.id)}
      >
        {`📁 ${item.name}`}
      </button>
      {level === 1 && !dayOnly && (
        <button
          type="button"
          className="lf-sub"
          title={t('新建子文件夹')}
          onClick={() => setEntry({ category: item.category, parentId: item.id, name: '' })}
        >
          ＋
        </button>
      )}
    </div>
  );

  return (
    <span className="lf-picker">
      <button
        ref={buttonRef}
        type="button"
        className="lf-button"
        title={t('选择分类或文件夹（树形）')}
        onClick={() => (open ? close() : setOpen(true))}
      >
        <CategoryDot category={category} />
        <span className="lf-path">{path}</span>
        <span className="lf-caret">▾</span>
      </button>
      {open && (
        <PopupPortal anchorRef={buttonRef}>
          <div className="lf-backdrop" onMouseDown={close} />
          <div ref={setMenu} className="lf-menu" role="menu" style={menuPlace ?? { visibility: 'hidden' }}>
            {shown.map((list) => (
              <div key={list} className="lf-list">
                <button
                  type="button"
                  className={`lf-choice lf-category${folderId === null && list === category ? ' on' : ''}`}
                  onClick={() => choose(list, dayOnly ? folderId : null)}
                >
                  <CategoryDot category={list} />
                  {t(listLabelKey(list))}
                </button>
                {firstLevelFolders(folders, list).map((top) => (
                  <div key={top.id}>
                    {folderRow(top, 1)}
                    {childFolders(folders, top.id).map((child) => folderRow(child, 2))}
                    {isEntry(list, top.id) && <div className="lf-row level-2">{entryInput}</div>}
                  </div>
                ))}
                {!dayOnly &&
                  (isEntry(list, null) ? (
                    <div className="lf-row level-1">{entryInput}</div>
                  ) : (
                    <button
                      type="button"
                      className="lf-new level-1"
                      onClick={() => setEntry({ category: list, parentId: null, name: '' })}
                    >
                      {`＋ ${t('新建文件夹')}`}
                    </button>
                  ))}
              </div>
            ))}
          </div>
        </PopupPortal>
      )}
    </span>
  );
}
