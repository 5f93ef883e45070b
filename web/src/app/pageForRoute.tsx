import type { ReactElement } from 'react';
import { MainWidgetPage } from '../pages/main';
import { NotePage } from '../pages/note';
import { SkinStorePage } from '../pages/skinStore';
import { ReminderToastPage } from '../pages/toast';
import { PageFrame } from '../components/PageFrame';
import type { Route } from './routes';

/** The component a route shows; each page takes the place of its frame as it is built. */
export function pageForRoute(route: Route, label: string): ReactElement {
  if (route.page === 'MainWidget') return <MainWidgetPage label={label} />;
  if (route.page === 'NotePage') return <NotePage label={label} />;
  if (route.page === 'ReminderToastPage') return <ReminderToastPage label={label} />;
  if (route.page === 'SkinStorePage') return <SkinStorePage label={label} />;
  return <PageFrame window={route.window} label={label} />;
}
