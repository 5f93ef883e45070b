import { PageFrame } from '../../components';
import { StoreProvider } from '../../model';
import { TaskEditor } from '../editor';
import { MainWidget } from './MainWidget';
import type { MainWidgetViews } from './mainViews';
import './MainWidgetPage.css';

// The dialogs and planner pages built so far; each is added here as it arrives.
const VIEWS: MainWidgetViews = { TaskEditor };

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
