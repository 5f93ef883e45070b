import type { ReactNode } from 'react';
import { lumbrook } from '../../bridge';
import { Button, ModalDialog, ModalMask } from '../../components';
import { useTranslate } from '../../i18n';
import { sameItems, useSettings } from '../../model';
import { formatCombo } from './formatCombo';
import './InfoBoxes.css';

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
function InfoBox({ kind, onClose, children }: { kind: 'about' | 'update'; onClose(): void; children: ReactNode }) {
  return (
    <ModalMask
      onClick={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <ModalDialog className={`info-box ${kind}`}>{children}</ModalDialog>
    </ModalMask>
  );
}

export function AboutBox({ onClose }: { onClose(): void }) {
  const t = useTranslate();
  const hotkeys = useSettings(
    (settings) => [settings.hotkey_toggle, settings.hotkey_new, settings.hotkey_search] as const,
    sameItems,
  );
  return (
    <InfoBox kind="about" onClose={onClose}>
      <h3>{t('关于')}</h3>
      <div className="info-box-name">{t('Velquist')}</div>
      <p>{t('版本 {ver} · 本地优先 · 数据存储在本机 SQLite', { ver: APP_VERSION })}</p>
      <p>{t('循环任务 · 跨天事件 · 自由拖动 · 悬停泊边 · 法定假期 · 安静时段 · 全局搜索')}</p>
      <p className="info-box-keys">
        {t('快捷键：{toggle} 大月历 · {new} 新建 · {search} 搜索 · ESC 收起（可在设置中改键）', {
          toggle: formatCombo(hotkeys[0]),
          new: formatCombo(hotkeys[1]),
          search: formatCombo(hotkeys[2]),
        })}
      </p>
      <div className="info-box-actions">
        <Button variant="primary" onClick={onClose}>
          {t('好的')}
        </Button>
      </div>
    </InfoBox>
  );
}

export function UpdateBox({ info, onClose }: { info: UpdateInfo; onClose(): void }) {
  const t = useTranslate();
  const download = () => {
    onClose();
    void lumbrook.openPath(info.url).catch(() => undefined);
  };
  return (
    <InfoBox kind="update" onClose={onClose}>
      <h3>{t('发现新版本')}</h3>
      <p>{t('最新版本 {ver}（当前 {cur}）', { ver: info.version, cur: info.current })}</p>
      {info.notes && <p className="info-box-notes">{info.notes}</p>}
      <div className="info-box-actions">
        <Button onClick={onClose}>{t('稍后')}</Button>
        <Button variant="primary" onClick={download}>
          {t('前往下载')}
        </Button>
      </div>
    </InfoBox>
  );
}
