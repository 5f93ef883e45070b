import type { ReactElement } from 'react';
import { MainWidgetPage } from '../pages/main';
import { IdeaLibraryPage, QuickCapturePage } from '../pages/ideas';
import { PageFrame } from '../components/PageFrame';
import { lazyView } from './lazyView';
import type { Route } from './routes';

// The widget and the quick-capture page are made at every start. The idea
// library rides with them: a chunk of its own was fetched only once the page
// had loaded, behind the window's showing, about 100 ms of its opening.
// Every other window's page comes in its own chunk, fetched when it opens.
const NotePage = lazyView(() => import('../pages/note').then((m) => m.NotePage));
const ReminderToastPage = lazyView(() => import('../pages/toast').then((m) => m.ReminderToastPage));
const SkinStorePage = lazyView(() => import('../pages/skinStore').then((m) => m.SkinStorePage));
const CanvasPage = lazyView(() => import('../pages/canvas').then((m) => m.CanvasPage));

/** The component a route shows; each page takes the place of its frame as it is built. */
export function pageForRoute(route: Route, label: string): ReactElement {
  if (route.page === 'MainWidget') return <MainWidgetPage label={label} />;
  if (route.page === 'NotePage') return <NotePage label={label} />;
  if (route.page === 'ReminderToastPage') return <ReminderToastPage label={label} />;
  if (route.page === 'SkinStorePage') return <SkinStorePage label={label} />;
  if (route.page === 'IdeaLibraryPage') return <IdeaLibraryPage label={label} />;
  if (route.page === 'CanvasPage') return <CanvasPage label={label} />;
  if (route.page === 'QuickCapturePage') return <QuickCapturePage label={label} />;
  return <PageFrame window={route.window} label={label} />;
}
