import type { ReactElement } from 'react';
import { MainWidgetPage } from '../pages/main';
import { PageFrame } from '../components/PageFrame';
import { askLibraryListEarly } from '../pages/ideas/earlyList';
import { lazyView, type LazyView } from './lazyView';
import type { PageName, Route } from './routes';

// The widget is the page every start shows; every other window's page comes
// in its own chunk, fetched when that window opens.
const NotePage = lazyView(() => import('../pages/note').then((m) => m.NotePage));
const ReminderToastPage = lazyView(() => import('../pages/toast').then((m) => m.ReminderToastPage));
const SkinStorePage = lazyView(() => import('../pages/skinStore').then((m) => m.SkinStorePage));
const IdeaLibraryPage = lazyView(() => import('../pages/ideas').then((m) => m.IdeaLibraryPage));
const QuickCapturePage = lazyView(() => import('../pages/ideas').then((m) => m.QuickCapturePage));
const CanvasPage = lazyView(() => import('../pages/canvas').then((m) => m.CanvasPage));

const LAZY_PAGES: Partial<Record<PageName, LazyView<{ label: string }>>> = {
  NotePage,
  ReminderToastPage,
  SkinStorePage,
  IdeaLibraryPage,
  CanvasPage,
  QuickCapturePage,
};

/**
 * Starts what a route's page needs first while the start's own calls are
 * answered: its code and, for the library, its list (its first screen).
 */
export function preloadPage(route: Route): void {
  LAZY_PAGES[route.page]?.preload();
  if (route.page === 'IdeaLibraryPage') askLibraryListEarly();
}

/** The component a route shows; each page takes the place of its frame as it is built. */
export function pageForRoute(route: Route, label: string): ReactElement {
  if (route.page === 'MainWidget') return <MainWidgetPage label={label} />;
  const Page = LAZY_PAGES[route.page];
  if (Page) return <Page label={label} />;
  return <PageFrame window={route.window} label={label} />;
}
