import { useMemo, type CSSProperties, type ReactNode } from 'react';
import { PetLayer } from '../../components/pets';
import { useTranslate } from '../../i18n';
import { FixedStoreProvider, todayText } from '../../model';
import { petColourProperties, type DecorMargins, type Skin } from '../../theme';
import { CalendarPage } from '../main/calendar/CalendarPage';
import { DockSliver } from '../main/DockSliver';
import { FocusView } from '../main/FocusView';
import { PlanningView } from '../main/PlanningView';
import { TitleBar } from '../main/TitleBar';
import { usePlannerNavigation } from '../main/usePlannerNavigation';
import { ApplyButton } from './ApplyButton';
import { previewStoreValue } from './previewStore';
import './SkinPreview.css';

export interface SkinPreviewProps {
  skin: Skin;
  opacity: number;
  inUse: boolean;
  onBack(): void;
  onApply(): void;
}

const NO_MARGINS: DecorMargins = [0, 0, 0, 0];
const ignore = () => undefined;

/** The previewed skin's look, carried by the preview's own container; the document keeps its theme. */
export function previewScopeStyle(skin: Skin, opacity: number): CSSProperties {
  const margins = skin.decor?.margins ?? NO_MARGINS;
  const properties: Record<string, string> = {
    ...skin.vars,
    '--widget-alpha': String(opacity),
    '--skin-scene': skin.vars['--skin-scene'] ?? 'none',
    '--decor-mt': `${margins[0]}px`,
    '--decor-mr': `${margins[1]}px`,
    '--decor-mb': `${margins[2]}px`,
    '--decor-ml': `${margins[3]}px`,
    ...(skin.decor ? petColourProperties(skin.decor.palette) : {}),
  };
  return properties;
}

/** A window drawn at its real size plus the pet's room, shown scaled. */
function Frame(props: {
  width: number;
  height: number;
  scale: number;
  margins: DecorMargins;
  caption: string;
  title?: string;
  kind: string;
  children: ReactNode;
}) {
  const [top, right, bottom, left] = props.margins;
  const width = props.width + left + right;
  const height = props.height + top + bottom;
  return (
    <figure className={`skin-preview-figure ${props.kind}`}>
      <div
        className="skin-preview-frame"
        style={{ width: width * props.scale, height: height * props.scale }}
        title={props.title}
        data-testid={`preview-${props.kind}`}
      >
        <div className="skin-preview-window" style={{ width, height, transform: `scale(${props.scale})` }}>
          {props.children}
        </div>
      </div>
      <figcaption className="skin-preview-caption">{props.caption}</figcaption>
    </figure>
  );
}

/** A window's panel as the real window draws it, with the skin's pet beside it. */
function Panel({ skin, kind, children }: { skin: Skin; kind: 'expanded' | 'focus' | 'docked'; children: ReactNode }) {
  const classes = kind === 'docked' ? 'focus docked' : kind;
  return (
    <>
      <div className={`shell skin-scene ${classes} dock-right`}>{children}</div>
      {skin.decor && (
        <PetLayer
          decor={skin.decor}
          maximized={false}
          pose={kind === 'docked' ? 'docked' : 'peek'}
          interactive={false}
        />
      )}
    </>
  );
}

const previewTitleBar = <TitleBar maximized={false} onToggleMaximize={ignore} />;

function PreviewPlanner({ skin }: { skin: Skin }) {
  const navigation = usePlannerNavigation(ignore);
  const calendar = <CalendarPage navigation={navigation} onOpenTask={ignore} onNewTaskAt={ignore} onNewTask={ignore} />;
  return (
    <Panel skin={skin} kind="expanded">
      <PlanningView titleBar={previewTitleBar} pages={{ calendar }} />
    </Panel>
  );
}

/** The whole look of one skin: the planner, the widget and the parked sliver, on made-up tasks. */
export function SkinPreview({ skin, opacity, inUse, onBack, onApply }: SkinPreviewProps) {
  const t = useTranslate();
  const today = todayText();
  const store = useMemo(() => previewStoreValue(today, opacity), [today, opacity]);
  const margins = skin.decor?.margins ?? NO_MARGINS;
  const pet = !!skin.decor;
  const scope = {
    'data-skin': skin.id,
    'data-theme': skin.base,
    ...(skin.decor ? { 'data-pet': '1', 'data-pet-kind': skin.decor.kind } : {}),
  };
  return (
    <div
      className="skin-preview theme-scope"
      style={previewScopeStyle(skin, opacity)}
      {...scope}
      data-testid="skin-preview"
    >
      <header className="skin-preview-head">
        <button type="button" className="skin-preview-back" onClick={onBack}>
          ← {t('返回')}
        </button>
        <h2 className="skin-preview-title">
          {t('效果预览')} · {t(skin.name)}
        </h2>
      </header>
      <div className="skin-preview-desk">
        <FixedStoreProvider value={store}>
          <Frame kind="planner" width={940} height={680} scale={0.5} margins={margins} caption={t('规划态 · 主窗口')}>
            <PreviewPlanner skin={skin} />
          </Frame>
          <div className="skin-preview-row">
            <Frame
              kind="widget"
              width={320}
              height={620}
              scale={0.6}
              margins={margins}
              caption={t('专注态 · 桌面挂件')}
            >
              <Panel skin={skin} kind="focus">
                <FocusView
                  titleBar={previewTitleBar}
                  onOpenPlanner={ignore}
                  onNewTaskAt={ignore}
                  onOpenTask={ignore}
                  onOpenMenu={ignore}
                />
              </Panel>
            </Frame>
            <div className="skin-preview-sliver-column">
              <Frame
                kind="sliver"
                width={14}
                height={pet ? 200 : 110}
                scale={pet ? 0.9 : 1}
                margins={margins}
                caption={t('收起 · 泊边痕迹条')}
                title={t('悬停展开挂件')}
              >
                <Panel skin={skin} kind="docked">
                  <DockSliver petDrawn={pet} />
                </Panel>
              </Frame>
              {pet && <p className="skin-preview-hint">{t('悬停看彩蛋 · 实机悬停即展开')}</p>}
            </div>
          </div>
        </FixedStoreProvider>
        <p className="skin-preview-note">{t('预览为模拟数据 · 悬停可看到部分彩蛋')}</p>
      </div>
      <footer className="skin-preview-foot">
        <span className="skin-preview-foot-note">{t('预览按当前挂件透明度渲染')}</span>
        <ApplyButton inUse={inUse} onApply={onApply} />
      </footer>
    </div>
  );
}
