import {
  useCallback,
  useEffect,
  useLayoutEffect,
  useRef,
  useState,
  type ClipboardEvent,
  type KeyboardEvent,
} from 'react';
import { inspirationApi } from '../../bridge';
import type { Idea } from '../../bridge';
import { PageFrame, isImeComposing, useLatest } from '../../components';
import { translateError, useTranslate } from '../../i18n';
import { isBlankTitle, trimTitle } from '../../model/titleText';
import { cardTime } from './cardTime';
import { ideaDisplayTitle } from './libraryEntries';
import { ideaTitleFromText } from './naming';
import { useIdeaPageTheme } from './useIdeaPageTheme';
import './QuickCapturePage.css';

export const QUICK_ROW = 54;
export const QUICK_GAP = 7;
const VISIBLE_ROWS = 5;
const PAGE_ROWS = 50;
const SEARCH_DELAY_MS = 150;
const FOCUS_DELAY_MS = 30;
const INPUT_MAX = 2000;

/** The window height for the panel's state. */
export function quickHeight(listOpen: boolean, results: number, error: boolean): number {
  if (listOpen) return QUICK_ROW + QUICK_GAP + Math.max(1, Math.min(results, VISIBLE_ROWS)) * QUICK_ROW;
  return error ? QUICK_ROW + QUICK_GAP + QUICK_ROW : QUICK_ROW;
}

const firstLine = (text: string) =>
  text
    .split('\n')
    .find((line) => line.trim() !== '')
    ?.trim() ?? '';

/** The quick-capture panel: Enter stores an idea, Tab browses the library. */
export function QuickCapturePage({ label }: { label: string }) {
  const t = useTranslate();
  useIdeaPageTheme();
  const input = useRef<HTMLInputElement>(null);
  const panel = useRef<HTMLDivElement>(null);
  const [text, setText] = useState('');
  const [listOpen, setListOpen] = useState(false);
  const [results, setResults] = useState<Idea[]>([]);
  const [shown, setShown] = useState(PAGE_ROWS);
  const [error, setError] = useState('');
  const saving = useRef(false);
  const searchNumber = useRef(0);
  const searchTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const textRef = useLatest(text);

  const search = useCallback((query: string) => {
    const number = ++searchNumber.current;
    // New results start again from the first page of rows.
    const showResults = (ideas: Idea[]) => {
      if (number !== searchNumber.current) return;
      setResults(ideas);
      setShown(PAGE_ROWS);
    };
    inspirationApi.ideaList(query).then(
      (ideas) => showResults(ideas),
      () => showResults([]),
    );
  }, []);

  const cancelSearch = () => {
    if (searchTimer.current !== null) clearTimeout(searchTimer.current);
    searchTimer.current = null;
    searchNumber.current += 1;
  };

  const reset = useCallback(() => {
    cancelSearch();
    setText('');
    setListOpen(false);
    setResults([]);
    saving.current = false;
    setError('');
    inspirationApi.quickResize(QUICK_ROW).catch(() => undefined);
  }, []);

  const focusSoon = () => setTimeout(() => input.current?.focus(), FOCUS_DELAY_MS);

  useEffect(() => {
    focusSoon();
    const stopShow = inspirationApi.onQuickShow(() => {
      reset();
      const element = panel.current;
      if (element) {
        element.classList.remove('qc-enter');
        void element.offsetWidth;
        element.classList.add('qc-enter');
      }
      focusSoon();
    });
    return stopShow;
  }, [reset]);

  useEffect(() => {
    if (!listOpen) return undefined;
    return inspirationApi.onStoreChanged((kind) => {
      if (kind !== 'canvas') search(textRef.current);
    });
  }, [listOpen, search, textRef]);

  // The window follows the list and the error line; only the changes are sent.
  const height = quickHeight(listOpen, results.length, error !== '');
  const sentHeight = useRef(QUICK_ROW);
  useLayoutEffect(() => {
    if (!listOpen && error === '') return;
    if (sentHeight.current === height) return;
    sentHeight.current = height;
    inspirationApi.quickResize(height).catch(() => undefined);
  }, [height, listOpen, error]);
  const resize = (value: number) => {
    sentHeight.current = value;
    inspirationApi.quickResize(value).catch(() => undefined);
  };

  useEffect(() => {
    const onKey = (event: globalThis.KeyboardEvent) => {
      if (event.key !== 'Escape' || isImeComposing(event)) return;
      // Taken, or the engine hands the key back to the window after the host
      // has hidden it, and then swallows the first key of the next summon.
      event.preventDefault();
      reset();
      inspirationApi.quickCancel().catch(() => undefined);
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [reset]);

  const save = () => {
    // The title rule: a text that draws nothing is no idea; a byte order mark
    // or joiner beside visible text stays as typed.
    const kept = trimTitle(text);
    if (kept === '' || saving.current) return;
    saving.current = true;
    setError('');
    inspirationApi.ideaCreate(ideaTitleFromText(kept), kept).then(
      () => {
        reset();
        inspirationApi.quickCancel().catch(() => undefined);
      },
      (failure: unknown) => {
        saving.current = false;
        setError(translateError(failure));
      },
    );
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (isImeComposing(event)) return;
    if (event.key === 'Enter') {
      event.preventDefault();
      save();
    } else if (event.key === 'Tab') {
      event.preventDefault();
      if (listOpen) {
        setListOpen(false);
        resize(QUICK_ROW);
      } else {
        setListOpen(true);
        search(text);
      }
    }
  };

  const onChange = (value: string) => {
    setText(value);
    if (!listOpen) return;
    if (searchTimer.current !== null) clearTimeout(searchTimer.current);
    searchTimer.current = setTimeout(() => {
      searchTimer.current = null;
      search(value);
    }, SEARCH_DELAY_MS);
  };

  const onPaste = (event: ClipboardEvent<HTMLInputElement>) => {
    if ((event.clipboardData?.files?.length ?? 0) === 0) return;
    event.preventDefault();
    setError(t('速记仅支持纯文本，图片 / 文件请在灵感库中添加'));
  };

  const open = (idea: Idea) => {
    reset();
    inspirationApi.ideaOpenInMain(idea.id).catch(() => undefined);
  };

  const errorLine = error !== '' && (
    <div className="qc-error" role="alert">
      {t('保存失败：{err}', { err: error })}
    </div>
  );
  const query = text.trim();
  return (
    <PageFrame window="inspiration-quick" label={label} className="qc-page">
      <div className="qc-panel qc-enter" ref={panel}>
        <div className="qc-head">
          <span className="qc-badge">✨</span>
          <input
            ref={input}
            className="qc-input"
            value={text}
            maxLength={INPUT_MAX}
            spellCheck={false}
            placeholder={t('记录一瞬灵感，回车保存 · Tab 浏览灵感库')}
            title={text === '' ? t('记录一瞬灵感，回车保存 · Tab 浏览灵感库') : undefined}
            onChange={(event) => onChange(event.target.value)}
            onKeyDown={onKeyDown}
            onPaste={onPaste}
          />
        </div>
        {!listOpen && errorLine}
        {listOpen && (
          <div
            className="qc-list"
            data-testid="quick-list"
            onScroll={(event) => {
              const list = event.currentTarget;
              if (list.scrollHeight - list.scrollTop - list.clientHeight <= 2 * QUICK_ROW && shown < results.length) {
                setShown((count) => count + PAGE_ROWS);
              }
            }}
          >
            {errorLine ||
              (results.length > 0 ? (
                results.slice(0, shown).map((idea) => {
                  const label = !isBlankTitle(idea.title) ? ideaDisplayTitle(idea.title) : firstLine(idea.content);
                  const second = !isBlankTitle(idea.title) && idea.content.trim() ? firstLine(idea.content) : '';
                  return (
                    <button key={idea.id} type="button" className="qc-row" onMouseDown={() => open(idea)}>
                      <span className="qc-row-text">
                        <span className="qc-row-title">{label}</span>
                        {second && <span className="qc-row-sub">{second}</span>}
                      </span>
                      <span className="qc-row-time">{cardTime(idea.created_at)}</span>
                    </button>
                  );
                })
              ) : (
                <div className="qc-empty">
                  {query ? t('没有匹配「{q}」的灵感', { q: query }) : t('灵感库还是空的，输入文字回车即保存')}
                </div>
              ))}
          </div>
        )}
      </div>
    </PageFrame>
  );
}
