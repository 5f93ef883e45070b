import { useEffect, useLayoutEffect, useRef, useState, type ReactNode } from 'react';
import { lumbrook } from '../../bridge';
import { PowerIcon, useLatest } from '../../components';
import { translateError, useTranslate } from '../../i18n';
import { sameItems, useSetting, useSettings, useShowToast, useTaskActions } from '../../model';
import { findSkin, skinIdOf } from '../../theme';
import { formatCombo } from './formatCombo';
import './WidgetMenu.css';

export interface WidgetMenuProps {
  x: number;
  y: number;
  onClose(): void;
  /** Absent while there is no settings panel: its entry is then disabled. */
  onOpenSettings?: () => void;
  onTogglePlanner(): void;
  onNewTask(): void;
  onOpenSearch?: () => void;
  onOpenAbout(): void;
}

const THEMES = [
  { theme: 'system', icon: '◐', label: '跟随系统' },
  { theme: 'light', icon: '☀', label: '浅色模式' },
  { theme: 'dark', icon: '☾', label: '深色模式' },
] as const;

/** The widget's right-click menu, kept inside the window. */
export function WidgetMenu({
  x,
  y,
  onClose,
  onOpenSettings,
  onTogglePlanner,
  onNewTask,
  onOpenSearch,
  onOpenAbout,
}: WidgetMenuProps) {
  const t = useTranslate();
  const themeSetting = useSetting('theme');
  const hotkeys = useSettings(
    (settings) => [settings.hotkey_toggle, settings.hotkey_new, settings.hotkey_search] as const,
    sameItems,
  );
  const actions = useTaskActions();
  const showToast = useShowToast();
  const menuRef = useRef<HTMLDivElement>(null);
  const [place, setPlace] = useState({ x, y });
  const closeRef = useLatest(onClose);

  const skin = findSkin(skinIdOf(themeSetting));

  // Kept inside the window, also when what it lists or the window's size
  // changes while it is open (a skin's row comes or goes; leaving a pet skin
  // narrows the window).
  useLayoutEffect(() => {
    const fit = () => {
      const menu = menuRef.current;
      if (!menu) return;
      const { width, height } = menu.getBoundingClientRect();
      setPlace({
        x: Math.max(0, Math.min(x, window.innerWidth - width - 8)),
        y: Math.max(0, Math.min(y, window.innerHeight - height - 8)),
      });
    };
    fit();
    window.addEventListener('resize', fit);
    return () => window.removeEventListener('resize', fit);
  }, [x, y, skin]);

  useEffect(() => {
    const onPress = (event: MouseEvent) => {
      if (!menuRef.current?.contains(event.target as Node)) closeRef.current();
    };
    // From the next turn on: the right-click that opened the menu must not close it.
    const timer = setTimeout(() => document.addEventListener('mousedown', onPress), 0);
    return () => {
      clearTimeout(timer);
      document.removeEventListener('mousedown', onPress);
    };
  }, [closeRef]);

  const then = (action: () => void) => () => {
    onClose();
    action();
  };
  const setTheme = (theme: string) =>
    actions.updateSettings({ theme }).catch((error) => showToast(translateError(error), 'error'));

  return (
    <div ref={menuRef} className="widget-menu" role="menu" style={{ left: place.x, top: place.y }}>
      <MenuItem icon="⚙" label={t('打开设置')} disabled={!onOpenSettings} onSelect={then(() => onOpenSettings?.())} />
      <MenuItem icon="⇔" label={t('切换到规划态')} hint={formatCombo(hotkeys[0])} onSelect={then(onTogglePlanner)} />
      <MenuItem icon="＋" label={t('新建任务')} hint={formatCombo(hotkeys[1])} onSelect={then(onNewTask)} />
      <MenuItem
        icon="🔍"
        label={t('搜索任务')}
        hint={formatCombo(hotkeys[2])}
        disabled={!onOpenSearch}
        onSelect={then(() => onOpenSearch?.())}
      />
      <div className="widget-menu-separator" role="separator" />
      {THEMES.map(({ theme, icon, label }) => (
        <MenuItem
          key={theme}
          icon={icon}
          label={t(label)}
          checked={themeSetting === theme}
          onSelect={() => void setTheme(theme)}
        />
      ))}
      {skin && (
        <div className="widget-menu-item inert" role="menuitem" aria-disabled="true">
          <span className="widget-menu-icon widget-menu-swatch" style={{ background: skin.preview }} />
          <span className="widget-menu-label">{t('已应用「{name}」皮肤', { name: t(skin.name) })}</span>
          <span className="widget-menu-check">✓</span>
        </div>
      )}
      <div className="widget-menu-separator" role="separator" />
      <MenuItem icon="ⓘ" label={t('关于')} onSelect={then(onOpenAbout)} />
      <MenuItem
        icon={<PowerIcon size={13} />}
        label={t('退出')}
        onSelect={then(() => void lumbrook.exitApp().catch(() => undefined))}
      />
    </div>
  );
}

function MenuItem(props: {
  icon: ReactNode;
  label: string;
  hint?: string;
  checked?: boolean;
  disabled?: boolean;
  onSelect(): void;
}) {
  return (
    <button
      type="button"
      className="widget-menu-item"
      role="menuitem"
      disabled={props.disabled}
      onClick={props.onSelect}
    >
      <span className="widget-menu-icon">{props.icon}</span>
      <span className="widget-menu-label">{props.label}</span>
      {props.hint && <span className="widget-menu-hint">{props.hint}</span>}
      {props.checked && <span className="widget-menu-check">✓</span>}
    </button>
  );
}
