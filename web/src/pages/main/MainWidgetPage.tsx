import { PageFrame } from '../../components';
import { StoreProvider } from '../../model';
import { TaskEditor } from '../editor';
import { CalendarPage } from './calendar/CalendarPage';
import { ListPage } from './list/ListPage';
import { MainWidget } from './MainWidget';
import { MatrixPage } from './matrix/MatrixPage';
import { SearchDialog } from './search/SearchDialog';
import { SkinMenu } from './SkinMenu';
import type { MainWidgetViews } from './mainViews';
import './MainWidgetPage.css';

// The dialogs and planner pages built so far; each is added here as it arrives.
const VIEWS: MainWidgetViews = {
  TaskEditor,
  SearchDialog,
  SkinMenu,
  plannerPages: { calendar: CalendarPage, list: ListPage, matrix: MatrixPage },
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
