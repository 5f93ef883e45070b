import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { lumbrook } from '../../bridge';
import { classNames } from '../../components';
import { translateError, useTranslate } from '../../i18n';
import { useSetting, useShowToast, useTaskActions } from '../../model';
import { findSkin, skinIdOf } from '../../theme';
import type { SkinMenuProps } from './mainViews';
import './SkinMenu.css';

const EDGE_GAP = 8;
const BELOW_BUTTON = 6;

export const PLAIN_THEMES = [
  { value: 'system', label: '跟随系统' },
  { value: 'light', label: '浅色主题' },
  { value: 'dark', label: '深色主题' },
] as const;

/** Where the menu goes: under the button's right end, kept 8 px inside the window. */
export function skinMenuPlace(
  anchor: Pick<DOMRect, 'right' | 'bottom'>,
  menu: { width: number; height: number },
  view: { width: number; height: number },
): { x: number; y: number } {
  return {
    x: Math.max(EDGE_GAP, Math.min(anchor.right - menu.width, view.width - menu.width - EDGE_GAP)),
    y: Math.max(EDGE_GAP, Math.min(anchor.bottom + BELOW_BUTTON, view.height - menu.height - EDGE_GAP)),
  };
}

const inside = (rect: DOMRect, x: number, y: number) =>
  x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom;

/** The popup under the title bar's skin button: the plain themes, the skin in use, and the store. */
export function SkinMenu({ anchor, onClose }: SkinMenuProps) {
  const t = useTranslate();
  const theme = useSetting('theme');
  const actions = useTaskActions();
  const showToast = useShowToast();
  const menu = useRef<HTMLDivElement>(null);
  const [place, setPlace] = useState<{ x: number; y: number } | null>(null);
  const skin = findSkin(skinIdOf(theme));

  // Drawn hidden first, measured, then placed.
  useLayoutEffect(() => {
    const box = menu.current?.getBoundingClientRect();
    if (!box) return;
    setPlace(
      skinMenuPlace(anchor, { width: box.width, height: box.height }, { width: innerWidth, height: innerHeight }),
    );
  }, [anchor]);

  // From the next turn on, a press outside the menu and its button closes it.
  useEffect(() => {
    const onPress = (event: MouseEvent) => {
      const target = event.target as Node | null;
      if (target && menu.current?.contains(target)) return;
      if (inside(anchor, event.clientX, event.clientY)) return;
      onClose();
    };
    const timer = setTimeout(() => document.addEventListener('mousedown', onPress));
    return () => {
      clearTimeout(timer);
      document.removeEventListener('mousedown', onPress);
    };
  }, [anchor, onClose]);

  const choose = (value: string) => {
    onClose();
    actions.updateSettings({ theme: value }).catch((error) => showToast(translateError(error), 'error'));
  };
  const openStore = () => {
    onClose();
    void lumbrook.openSkinStore().catch(() => undefined);
  };

  return (
    <div
      ref={menu}
      className="skin-menu"
      role="menu"
      data-testid="skin-menu"
      style={place ? { left: place.x, top: place.y } : { left: 0, top: 0, visibility: 'hidden' }}
    >
      <div className="skin-menu-heading">{t('皮肤主题')}</div>
      {PLAIN_THEMES.map(({ value, label }) => (
        <button
          key={value}
          type="button"
          role="menuitemradio"
          aria-checked={theme === value}
          className={classNames('skin-menu-item', theme === value && 'on')}
          onClick={() => choose(value)}
        >
          <span className="skin-menu-mark" />
          <span className="skin-menu-label">{t(label)}</span>
          {theme === value && <span className="skin-menu-check">✓</span>}
        </button>
      ))}
      {skin && (
        <div className="skin-menu-item on current" role="menuitemradio" aria-checked="true">
          <span className="skin-menu-dot" style={{ background: skin.preview }} />
          <span className="skin-menu-label">{t('已应用「{name}」皮肤', { name: t(skin.name) })}</span>
          <span className="skin-menu-check">✓</span>
        </div>
      )}
      <div className="skin-menu-separator" role="separator" />
      <button type="button" role="menuitem" className="skin-menu-item more" onClick={openStore}>
        <span className="skin-menu-star">✦</span>
        <span className="skin-menu-label">{t('【更多皮肤主题】')}</span>
      </button>
    </div>
  );
}
