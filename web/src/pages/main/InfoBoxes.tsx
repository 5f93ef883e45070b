import type { ReactNode } from 'react';
import { lumbrook } from '../../bridge';
import { useTranslate } from '../../i18n';
import { sameItems, useSettings } from '../../model';
import { formatCombo } from './formatCombo';

export const APP_VERSION = '1.4.0';

export interface UpdateInfo {
  version: string;
  current: string;
  notes: string;
  url: string;
}

/** The payload of "update:available"; null when it is not one. */
export function readUpdateInfo(payload: unknown): UpdateInfo | null {
  if (typeof payload !== 'object' || payload === null) return null;
  const { version, current, notes, url } = payload as Record<string, unknown>;
  if (typeof version !== 'string' || typeof url !== 'string') return null;
  return {
    version,
    current: typeof current === 'string' ? current : '',
    notes: typeof notes === 'string' ? notes : '',
    url,
  };
}

// The page's own Escape order closes these, so the box itself does not listen for it.
function ModalBox({ className, onClose, children }: { className: string; onClose(): void; children: ReactNode }) {
  return (
    <div
      className="modal-mask"
      onClick={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <div className={`modal ${className}`} role="dialog" aria-modal="true">
        {children}
      </div>
    </div>
  );
}

export function AboutBox({ onClose }: { onClose(): void }) {
  const t = useTranslate();
  const hotkeys = useSettings(
    (settings) => [settings.hotkey_toggle, settings.hotkey_new, settings.hotkey_search] as const,
    sameItems,
  );
  return (
    <ModalBox className="about-box" onClose={onClose}>
      <h3>{t('关于')}</h3>
      <div className="about-name">{t('Velquist')}</div>
      <p>{t('版本 {ver} · 本地优先 · 数据存储在本机 SQLite', { ver: APP_VERSION })}</p>
      <p>{t('循环任务 · 跨天事件 · 自由拖动 · 悬停泊边 · 法定假期 · 安静时段 · 全局搜索')}</p>
      <p className="about-keys">
        {t('快捷键：{toggle} 大月历 · {new} 新建 · {search} 搜索 · ESC 收起（可在设置中改键）', {
          toggle: formatCombo(hotkeys[0]),
          new: formatCombo(hotkeys[1]),
          search: formatCombo(hotkeys[2]),
        })}
      </p>
      <div className="confirm-actions">
        <button type="button" className="btn primary" onClick={onClose}>
          {t('好的')}
        </button>
      </div>
    </ModalBox>
  );
}

export function UpdateBox({ info, onClose }: { info: UpdateInfo; onClose(): void }) {
  const t = useTranslate();
  const download = () => {
    onClose();
    void lumbrook.openPath(info.url).catch(() => undefined);
  };
  return (
    <ModalBox className="update-box" onClose={onClose}>
      <h3>{t('发现新版本')}</h3>
      <p>{t('最新版本 {ver}（当前 {cur}）', { ver: info.version, cur: info.current })}</p>
      {info.notes && <p className="update-notes">{info.notes}</p>}
      <div className="confirm-actions">
        <button type="button" className="btn" onClick={onClose}>
          {t('稍后')}
        </button>
        <button type="button" className="btn primary" onClick={download}>
          {t('前往下载')}
        </button>
      </div>
    </ModalBox>
  );
}
