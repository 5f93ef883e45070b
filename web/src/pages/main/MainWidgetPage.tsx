import { StoreProvider } from '../../model';
import { TaskEditor } from '../editor';
import { MainWidget } from './MainWidget';
import type { MainWidgetViews } from './mainViews';

// The dialogs and planner pages built so far; each is added here as it arrives.
const VIEWS: MainWidgetViews = { TaskEditor };

/** The widget window's page with its own task store. */
export function MainWidgetPage({ label }: { label: string }) {
  return (
    <div className="page-frame window-main" data-window-label={label}>
      <StoreProvider>
        <MainWidget views={VIEWS} />
      </StoreProvider>
    </div>
  );
}
