import { lazyView } from '../../app/lazyView';
import { PageFrame } from '../../components';
import { StoreProvider } from '../../model';
// Straight from its file: the idea pages' index would bring their styles into the first bundle.
import { MainWidget } from './MainWidget';
import type { MainWidgetViews } from './mainViews';
import './MainWidgetPage.css';

// The dialogs and planner pages built so far; each is added here as it arrives.
// None shows at start, so each comes in its own chunk when first opened.
const VIEWS: MainWidgetViews = {
  TaskEditor: lazyView(() => import('../editor').then((m) => m.TaskEditor)),
  SearchDialog: lazyView(() => import('./search/SearchDialog').then((m) => m.SearchDialog)),
  SkinMenu: lazyView(() => import('./SkinMenu').then((m) => m.SkinMenu)),
  SettingsPanel: lazyView(() => import('../settings').then((m) => m.SettingsPanel)),
  plannerPages: {
    calendar: lazyView(() => import('./calendar/CalendarPage').then((m) => m.CalendarPage)),
    list: lazyView(() => import('./list/ListPage').then((m) => m.ListPage)),
    matrix: lazyView(() => import('./matrix/MatrixPage').then((m) => m.MatrixPage)),
  },
  noteWindows: true,
};

/** The widget window's page with its own task store. */
export function MainWidgetPage({ label }: { label: string }) {
  return (
    <PageFrame window="main" label={label} className="main-widget-page">
      <StoreProvider>
        <MainWidget views={VIEWS} />
      </StoreProvider>
    </PageFrame>
  );
}
