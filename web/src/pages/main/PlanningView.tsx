import { useState, type ReactNode } from 'react';
import {
  CalendarIcon,
  ChevronLeftIcon,
  ChevronRightIcon,
  QuadrantIcon,
  MenuIcon,
  type IconProps,
} from '../../components';
import { translateError, useTranslate } from '../../i18n';
import { useSetting, useTaskStore } from '../../model';
import './PlanningView.css';

export type PlannerPage = 'calendar' | 'list' | 'matrix';

const PAGES: readonly { page: PlannerPage; label: string; tip: string; Icon: (props: IconProps) => ReactNode }[] = [
  { page: 'calendar', label: '日历', tip: '月历视图：按日期浏览与改期', Icon: CalendarIcon },
  { page: 'list', label: '清单', tip: '清单视图：文件夹树与任务列表', Icon: MenuIcon },
  { page: 'matrix', label: '四象限', tip: '四象限视图：按重要×紧急浏览任务', Icon: QuadrantIcon },
];

const asPage = (value: unknown): PlannerPage => (value === 'list' || value === 'matrix' ? value : 'calendar');

export interface PlanningViewProps {
  titleBar?: ReactNode;
  /** The page bodies, as they are built; a page without one shows an empty area. */
  pages?: Partial<Record<PlannerPage, ReactNode>>;
}

/** The expanded planner: title bar, navigation rail and the chosen page. */
export function PlanningView({ titleBar, pages = {} }: PlanningViewProps) {
  const navPage = useSetting('nav_page');
  const store = useTaskStore();
  const { actions, showToast } = store;
  // A page chosen here shows at once; a new stored `nav_page` (its save, or another window's) wins again.
  const [chosen, setChosen] = useState<{ page: PlannerPage; over: unknown } | null>(null);
  const page = chosen && chosen.over === navPage ? chosen.page : asPage(navPage);
  const [collapsed, setCollapsed] = useState(() => store.settings.get().nav_collapsed === true);

  const save = (patch: Record<string, unknown>) =>
    actions.updateSettings(patch).catch((error) => showToast(translateError(error), 'error'));
  const choose = (next: PlannerPage) => {
    setChosen({ page: next, over: navPage });
    void save({ nav_page: next });
  };
  const toggleRail = () => {
    const next = !collapsed;
    setCollapsed(next);
    void save({ nav_collapsed: next });
  };

  return (
    <div className="planning-view">
      {titleBar}
      <NavRail page={page} onChoose={choose} collapsed={collapsed} onToggle={toggleRail} />
      <div className={`planning-view-page skin-frosted page-${page}`} data-page={page}>
        {pages[page]}
      </div>
    </div>
  );
}

export function NavRail({
  page,
  onChoose,
  collapsed,
  onToggle,
}: {
  page: PlannerPage;
  onChoose(page: PlannerPage): void;
  collapsed: boolean;
  onToggle(): void;
}) {
  const t = useTranslate();
  return (
    <nav className={collapsed ? 'nav-rail collapsed' : 'nav-rail'}>
      <button
        type="button"
        className="nav-rail-toggle"
        title={collapsed ? t('展开导航栏') : t('收起导航栏')}
        onClick={onToggle}
      >
        {collapsed ? <ChevronRightIcon /> : <ChevronLeftIcon />}
      </button>
      {PAGES.map(({ page: entry, label, tip, Icon }) => (
        <button
          type="button"
          key={entry}
          className={entry === page ? 'nav-rail-entry active' : 'nav-rail-entry'}
          title={collapsed ? t(tip) : t(label)}
          aria-current={entry === page ? 'page' : undefined}
          onClick={() => onChoose(entry)}
        >
          <Icon />
          {!collapsed && <span className="nav-rail-label">{t(label)}</span>}
        </button>
      ))}
    </nav>
  );
}
