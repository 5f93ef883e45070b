import { useEffect, useState } from 'react';
import { lumbrook } from '../../bridge';
import { Button, useLatest } from '../../components';
import { useTranslate } from '../../i18n';
import { formatCombo } from '../main/formatCombo';
import { comboFromKeyEvent } from './hotkeyKeys';

export interface HotkeyFieldProps {
  label: string;
  hint: string;
  value: string;
  defaultValue: string;
  /** Another program holds this shortcut. */
  conflict: boolean;
  error: string | null;
  recording: boolean;
  /** Another row records: this one waits. */
  locked: boolean;
  onRecord(on: boolean): void;
  onError(text: string | null): void;
  onSave(combo: string): void;
}

/** One global shortcut: its key button records the next combination pressed. */
export function HotkeyField(props: HotkeyFieldProps) {
  const t = useTranslate();
  const { recording, onRecord, onError, onSave } = props;
  const [refusal, setRefusal] = useState<string | null>(null);

  // The latest callbacks, so a redraw of the panel while recording neither
  // re-adds the listener nor releases and retakes the host's shortcuts.
  const handlers = useLatest({ onRecord, onSave });

  useEffect(() => {
    if (!recording) return undefined;
    // The host ignores its own shortcuts while one is being chosen: they
    // reach this page like any other keys.
    void lumbrook.hotkeySuspend(true).catch(() => {});
    const onKey = (e: KeyboardEvent) => {
      e.preventDefault();
      e.stopPropagation();
      if (e.key === 'Escape' && !e.ctrlKey && !e.altKey && !e.shiftKey && !e.metaKey) {
        handlers.current.onRecord(false);
        return;
      }
      const result = comboFromKeyEvent(e);
      if (result.kind === 'refuse') setRefusal(result.reason);
      if (result.kind !== 'combo') return;
      setRefusal(null);
      handlers.current.onRecord(false);
      handlers.current.onSave(result.combo);
    };
    window.addEventListener('keydown', onKey, true);
    return () => {
      window.removeEventListener('keydown', onKey, true);
      void lumbrook.hotkeySuspend(false).catch(() => {});
    };
  }, [recording, handlers]);

  const shownError = recording ? refusal : props.error;
  return (
    <div className="settings-row hotkey-row">
      <div className="settings-row-text">
        <div className="settings-label">{t(props.label)}</div>
        <div className="settings-hint">{t(props.hint)}</div>
        {props.conflict && !recording && (
          <div className="settings-error">
            {t('{combo} 已被其他软件占用，按键暂不生效，请点击按键框改键', { combo: formatCombo(props.value) })}
          </div>
        )}
        {shownError && <div className="settings-error">{t(shownError)}</div>}
      </div>
      <div className="hotkey-buttons">
        {props.value !== props.defaultValue && (
          <Button
            title={t('恢复默认快捷键')}
            onClick={() => {
              onError(null);
              onSave(props.defaultValue);
            }}
          >
            ↺ {t('默认')}
          </Button>
        )}
        <button
          type="button"
          className={`hotkey-key${recording ? ' recording' : ''}`}
          title={t('点击后按下新组合')}
          disabled={props.locked}
          onClick={() => {
            onError(null);
            setRefusal(null);
            onRecord(true);
          }}
        >
          {recording ? t('按下新组合，Esc 取消') : formatCombo(props.value)}
        </button>
      </div>
    </div>
  );
}
