import { useCallback, useEffect, useRef, useState, type ReactNode } from 'react';
import { lumbrook } from '../../bridge';
import { ModalDialog, ModalMask } from '../../components';
import { translateError, useTranslate } from '../../i18n';
import { SETTINGS_DEFAULTS, useSettings, useTaskStore, type AppSettings } from '../../model';
import { findSkin, skinIdOf } from '../../theme';
import { formatCombo } from '../main/formatCombo';
import type { SettingsPanelProps } from '../main/mainViews';
import { PLAIN_THEMES } from '../main/SkinMenu';
import { AboutSection, BackupSection, DataFolderSection } from './DataSections';
import { HotkeyField } from './HotkeyField';
import { Card } from './SettingsCard';
import { parseHotkeyError } from './hotkeyKeys';
import './SettingsPanel.css';

type HotkeyKey = 'hotkey_toggle' | 'hotkey_new' | 'hotkey_quick' | 'hotkey_fragments' | 'hotkey_search';

export const HOTKEY_ITEMS: { key: HotkeyKey; label: string; hint: string }[] = [
  {
    key: 'hotkey_toggle',
    label: '唤起 / 收起挂件',
    hint: '挂件隐藏时唤起（Quick 唤起 · 切 Qiè）；规划态再按收回',
  },
  { key: 'hotkey_new', label: '全局新建任务', hint: '唤起挂件并打开新建弹窗（Task 任务）' },
  {
    key: 'hotkey_quick',
    label: '灵感速记',
    hint: '在鼠标位置弹出速记面板，回车即存（Capture 捕捉 · 采 Cǎi）',
  },
  {
    key: 'hotkey_fragments',
    label: '灵感库窗口',
    hint: '打开 / 聚焦灵感库独立窗口（素材 + 画布 · Gallery 画廊）',
  },
  {
    key: 'hotkey_search',
    label: '全局搜索',
    hint: '唤起挂件并打开搜索弹窗（Find 查找），窗口内 Ctrl+F 同效',
  },
];

// These labels stay in their own language.
const LANGUAGES: [string, string][] = [
  ['zh', '中文'],
  ['en', 'English'],
  ['de', 'Deutsch'],
  ['ja', '日本語'],
  ['fr', 'Français'],
  ['es', 'Español'],
  ['ko', '한국어'],
];
const CATEGORIES: [string, string][] = [
  ['work', '工作'],
  ['personal', '个人'],
  ['other', '其他'],
];
const OPACITY_WRITE_MS = 80;

function Row({ label, hint, children, dim }: { label: string; hint?: string; children?: ReactNode; dim?: boolean }) {
  const t = useTranslate();
  return (
    <div className={`settings-row${dim ? ' dim' : ''}`}>
      <div className="settings-row-text">
        <div className="settings-label">{t(label)}</div>
        {hint && <div className="settings-hint">{t(hint)}</div>}
      </div>
      <div className="settings-control">{children}</div>
    </div>
  );
}

function Switch({ on, onFlip, label }: { on: boolean; onFlip(): void; label: string }) {
  return (
    <button
      type="button"
      role="switch"
      aria-checked={on}
      aria-label={label}
      className="settings-switch"
      onClick={onFlip}
    >
      <span className="knob" />
    </button>
  );
}

/** The settings dialog of the widget: every change is written at once. */
export function SettingsPanel({ onClose, showToast }: SettingsPanelProps) {
  const t = useTranslate();
  const { actions } = useTaskStore();
  const settings = useSettings();
  const [percent, setPercent] = useState(() => Math.round(settings.opacity * 100));
  const latest = useRef(percent);
  const pending = useRef(false);
  const [recording, setRecording] = useState<HotkeyKey | null>(null);
  const [rowErrors, setRowErrors] = useState<Partial<Record<HotkeyKey, string | null>>>({});
  const [conflicts, setConflicts] = useState<{ combo: string; action: string }[]>([]);

  const readConflicts = useCallback(() => {
    lumbrook
      .hotkeyConflicts()
      .then((list) => setConflicts(Array.isArray(list) ? list : []))
      .catch(() => {});
  }, []);
  useEffect(readConflicts, [readConflicts]);

  // A write the host refuses is shown: the switch stays as stored.
  const write = useCallback(
    (patch: Partial<AppSettings>) => {
      actions.updateSettings(patch).catch((error: unknown) => showToast(translateError(error), 'error'));
    },
    [actions, showToast],
  );
  const flip = (key: keyof AppSettings) => write({ [key]: !settings[key] });

  const moveOpacity = (value: number) => {
    setPercent(value);
    latest.current = value;
    if (pending.current) return;
    pending.current = true;
    window.setTimeout(() => {
      pending.current = false;
      write({ opacity: latest.current / 100 });
    }, OPACITY_WRITE_MS);
  };

  const saveHotkey = useCallback(
    (key: HotkeyKey, combo: string) => {
      actions
        .updateSettings({ [key]: combo })
        .then(() => {
          showToast(t('已生效：{combo}', { combo: formatCombo(combo) }));
          setRowErrors((e) => ({ ...e, [key]: null }));
        })
        .catch((error: unknown) => {
          const text = parseHotkeyError(error instanceof Error ? error.message : String(error), t);
          showToast(text, 'error');
          setRowErrors((e) => ({ ...e, [key]: text }));
        })
        .finally(readConflicts);
    },
    [actions, showToast, t, readConflicts],
  );

  const categories = settings.focus_categories;
  const toggleCategory = (id: string) => {
    const next = categories.includes(id) ? categories.filter((c) => c !== id) : [...categories, id];
    write({ focus_categories: next.length === 0 ? CATEGORIES.map(([c]) => c) : next });
  };
  const language = settings.language || 'system';
  const skin = findSkin(skinIdOf(settings.theme));

  return (
    <ModalMask
      className="settings-mask"
      onMouseDown={(e) => {
        if (e.target === e.currentTarget) onClose();
      }}
    >
      <ModalDialog className="settings-panel" role="dialog" aria-label={t('设置')}>
        <header className="settings-head">
          <h2>{t('设置')}</h2>
          <button type="button" className="settings-close" title={t('关闭')} onClick={onClose}>
            ×
          </button>
        </header>
        <div className="settings-body">
          <Card title="常规">
            <Row label="界面语言" hint="「跟随系统」时随系统语言自动切换" />
            <div className="settings-segments">
              {[['system', t('跟随系统')] as [string, string], ...LANGUAGES].map(([id, label]) => (
                <button
                  key={id}
                  type="button"
                  className={language === id ? 'active' : ''}
                  onClick={() => write({ language: id })}
                >
                  {label}
                </button>
              ))}
            </div>
            <Row label="主题" hint={skin ? t('已应用「{name}」皮肤', { name: t(skin.name) }) : undefined}>
              <div className="settings-segments small">
                {PLAIN_THEMES.map(({ value, label }) => (
                  <button
                    key={value}
                    type="button"
                    className={settings.theme === value ? 'active' : ''}
                    onClick={() => write({ theme: value })}
                  >
                    {t(label)}
                  </button>
                ))}
                <button type="button" onClick={() => void lumbrook.openSkinStore().catch(() => undefined)}>
                  {t('皮肤商店')}
                </button>
              </div>
            </Row>
            <Row
              label="挂件位置"
              hint="解锁时拖动月历标题行可自由移动；拖到屏幕左/右边缘自动泊边，悬停痕迹条即弹出（悬停挂件时不收回）；锁定后位置固定"
            >
              <div className="settings-segments small">
                <button
                  type="button"
                  className={settings.dock !== 'left' ? 'active' : ''}
                  onClick={() => write({ dock: 'right' })}
                >
                  {t('贴右')}
                </button>
                <button
                  type="button"
                  className={settings.dock === 'left' ? 'active' : ''}
                  onClick={() => write({ dock: 'left' })}
                >
                  {t('贴左')}
                </button>
              </div>
            </Row>
            <Row label="挂件透明度" hint="含月历卡片与皮肤场景背景；10% 档仍保留最低可用底色">
              <input
                type="range"
                min={10}
                max={100}
                value={percent}
                title={t('10% 为最低可用透明度（保留底色，避免窗口点击穿透）')}
                aria-label={t('挂件透明度')}
                onChange={(e) => moveOpacity(Number(e.target.value))}
              />
              <span className="settings-value">{percent}%</span>
            </Row>
            <Row label="开机自动启动">
              <Switch label={t('开机自动启动')} on={settings.autostart} onFlip={() => flip('autostart')} />
            </Row>
          </Card>

          <Card title="全局快捷键">
            <Row
              label="改键规避冲突"
              hint="与输入法或其他软件的快捷键冲突时，点击按键框后直接按下新组合即可，立即生效并记住"
            />
            {HOTKEY_ITEMS.map((item) => (
              <HotkeyField
                key={item.key}
                label={item.label}
                hint={item.hint}
                value={settings[item.key]}
                defaultValue={SETTINGS_DEFAULTS[item.key]}
                conflict={conflicts.some((c) => c.combo === String(settings[item.key]).toLowerCase())}
                error={rowErrors[item.key] ?? null}
                recording={recording === item.key}
                locked={recording !== null && recording !== item.key}
                onRecord={(on) => setRecording(on ? item.key : null)}
                onError={(text) => setRowErrors((e) => ({ ...e, [item.key]: text }))}
                onSave={(combo) => saveHotkey(item.key, combo)}
              />
            ))}
          </Card>

          <Card title="灵感库">
            <Row
              label="系统右键菜单"
              hint="资源管理器中右键文件「添加到灵感池」（支持多选）；图片仅存缩略预览与原路径，不复制文件。关闭即删除系统菜单项"
            >
              <Switch label={t('系统右键菜单')} on={settings.shell_menu} onFlip={() => flip('shell_menu')} />
            </Row>
          </Card>

          <Card title="通知与免打扰">
            <Row label="允许桌面通知">
              <Switch
                label={t('允许桌面通知')}
                on={settings.notifications_enabled}
                onFlip={() => flip('notifications_enabled')}
              />
            </Row>
            <Row label="提醒提示音" hint="任务到期时响铃（安静时段内不响），关掉桌面通知也可单独保留">
              <Switch label={t('提醒提示音')} on={settings.sound_enabled} onFlip={() => flip('sound_enabled')} />
            </Row>
            <Row label="错过任务唤醒时弹窗">
              <Switch
                label={t('错过任务唤醒时弹窗')}
                on={settings.wake_missed_alert}
                onFlip={() => flip('wake_missed_alert')}
              />
            </Row>
            <Row label="安静时段" hint="时段内不弹通知，提醒标记保留，结束后补一条汇总">
              <Switch label={t('安静时段')} on={settings.dnd_enabled} onFlip={() => flip('dnd_enabled')} />
            </Row>
            <Row label="时段" dim={!settings.dnd_enabled}>
              <input
                type="time"
                aria-label="dnd_start"
                value={settings.dnd_start}
                onChange={(e) => e.target.value && write({ dnd_start: e.target.value })}
              />
              <span>{t('至')}</span>
              <input
                type="time"
                aria-label="dnd_end"
                value={settings.dnd_end}
                onChange={(e) => e.target.value && write({ dnd_end: e.target.value })}
              />
            </Row>
          </Card>

          <Card title="挂件显示">
            <Row label="只看高优先级" hint="专注态今日列表仅显示高优先级任务">
              <Switch label={t('只看高优先级')} on={settings.focus_high_only} onFlip={() => flip('focus_high_only')} />
            </Row>
            <Row label="启用分类" hint="新建任务与挂件仅显示启用的分类">
              {CATEGORIES.map(([id, label]) => (
                <button
                  key={id}
                  type="button"
                  className={`settings-chip ${id}${categories.includes(id) ? ' on' : ''}`}
                  onClick={() => toggleCategory(id)}
                >
                  <i className="dot" />
                  {t(label)}
                </button>
              ))}
            </Row>
            <Row label="折叠过期任务" hint="过期任务收起为一行，点击展开查看">
              <Switch
                label={t('折叠过期任务')}
                on={settings.collapse_overdue}
                onFlip={() => flip('collapse_overdue')}
              />
            </Row>
          </Card>

          <DataFolderSection showToast={showToast} />
          <BackupSection showToast={showToast} />
          <AboutSection showToast={showToast} />
        </div>
      </ModalDialog>
    </ModalMask>
  );
}
