import { useEffect, useRef, useState, type MouseEvent, type ReactNode } from 'react';
import { ideaWindowLink, inspirationApi, lumbrook } from '../../bridge';
import { findSkin, skinIdOf } from '../../theme';
import { translateError, useTranslate } from '../../i18n';
import { useMode, useSetting, useSettings, useShowToast, useTaskActions } from '../../model';
import {
  CollapseIcon,
  ExpandIcon,
  GearIcon,
  LampIcon,
  LockIcon,
  MaximizeIcon,
  MinimizeIcon,
  PaletteIcon,
  PinIcon,
  RestoreIcon,
  UnlockIcon,
  type IconProps,
} from '../../components';
import './TitleBar.css';

type IconComponent = (props: IconProps) => ReactNode;

export interface TitleBarProps {
  maximized: boolean;
  onToggleMaximize(): void;
  /** Absent while there is no settings panel: the gear is then disabled. */
  onOpenSettings?: () => void;
  /** Opens or closes the skin menu under the given button rectangle; absent while there is none. */
  onSkinButton?: (anchor: DOMRect) => void;
}

function BarButton(props: {
  icon: IconComponent;
  title: string;
  lit?: boolean;
  onClick(event: MouseEvent<HTMLButtonElement>): void;
  disabled?: boolean;
  testId?: string;
}) {
  return (
    <button
      type="button"
      className={props.lit ? 'title-bar-button lit' : 'title-bar-button'}
      title={props.title}
      aria-label={props.title}
      aria-pressed={props.lit}
      disabled={props.disabled}
      data-testid={props.testId}
      onClick={props.onClick}
    >
      <props.icon active={props.lit} />
    </button>
  );
}

const quietly = (promise: Promise<unknown>) => void promise.catch(() => undefined);

/** The row over the top of the frame: product name, window and mode buttons; drags the window. */
export function TitleBar({ maximized, onToggleMaximize, onOpenSettings, onSkinButton }: TitleBarProps): ReactNode {
  const t = useTranslate();
  const mode = useMode();
  const locked = useSettings((settings) => settings.locked === true);
  const pinned = useSettings((settings) => settings.win_pinned === true);
  const theme = useSetting('theme');
  const actions = useTaskActions();
  const showToast = useShowToast();
  const [libraryVisible, setLibraryVisible] = useState(false);
  const heardEvent = useRef(false);
  const expanded = mode === 'expanded';
  const skin = findSkin(skinIdOf(theme));

  useEffect(() => {
    const stop = ideaWindowLink.onIdeaLibraryVisibility((visible) => {
      heardEvent.current = true;
      setLibraryVisible(visible);
    });
    ideaWindowLink.isIdeaLibraryVisible().then(
      (visible) => {
        if (!heardEvent.current) setLibraryVisible(visible);
      },
      () => undefined,
    );
    return stop;
  }, []);

  const outsideButtons = (event: MouseEvent) => !(event.target as Element).closest('button');
  const onPress = (event: MouseEvent) => {
    if (event.button === 0 && !locked && outsideButtons(event)) quietly(lumbrook.startDrag());
  };
  const onDoubleClick = (event: MouseEvent) => {
    if (expanded && outsideButtons(event)) onToggleMaximize();
  };

  return (
    <div className={locked ? 'title-bar' : 'title-bar grab'} onMouseDown={onPress} onDoubleClick={onDoubleClick}>
      <span className="title-bar-name">{t('Velquist')}</span>
      <div className="title-bar-buttons">
        <BarButton
          icon={PinIcon}
          lit={pinned}
          title={pinned ? t('窗口置顶：已开启（点击取消）') : t('窗口置顶：关闭（点击开启）')}
          onClick={() => quietly(lumbrook.togglePin())}
        />
        <BarButton
          icon={LampIcon}
          lit={libraryVisible}
          title={libraryVisible ? t('灵感库：已打开（点击聚焦）') : t('灵感库')}
          onClick={() => quietly(inspirationApi.openMain())}
        />
        <BarButton
          icon={PaletteIcon}
          lit={!!skin}
          title={skin ? t('皮肤主题：已应用「{name}」', { name: t(skin.name) }) : t('皮肤主题')}
          disabled={!onSkinButton}
          onClick={(event) => onSkinButton?.(event.currentTarget.getBoundingClientRect())}
        />
        <BarButton
          icon={locked ? LockIcon : UnlockIcon}
          lit={locked}
          title={locked ? t('已锁定位置：不可拖动、不泊边（点击解锁）') : t('锁定位置：不可拖动、不泊边')}
          onClick={() =>
            void actions.updateSettings({ locked: !locked }).catch((error) => showToast(translateError(error), 'error'))
          }
        />
        <BarButton
          icon={GearIcon}
          title={t('打开设置')}
          disabled={!onOpenSettings}
          onClick={() => onOpenSettings?.()}
        />
        {expanded && (
          <BarButton icon={MinimizeIcon} title={t('最小化窗口')} onClick={() => quietly(lumbrook.minimizeWindow())} />
        )}
        {expanded && (
          <BarButton
            icon={maximized ? RestoreIcon : MaximizeIcon}
            title={maximized ? t('还原窗口大小') : t('最大化窗口')}
            onClick={onToggleMaximize}
          />
        )}
        <BarButton
          icon={expanded ? CollapseIcon : ExpandIcon}
          testId="mode-toggle"
          title={expanded ? t('收起回专注态挂件') : t('切换到规划态大月历')}
          onClick={() => void actions.setMode(expanded ? 'focus' : 'expanded')}
        />
      </div>
    </div>
  );
}
