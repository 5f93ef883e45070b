import type { Route } from './routes';

/** The bare container of a window's page, classed by its window. */
export function PageFrame({ route, label }: { route: Route; label: string }) {
  return <div className={`page-frame window-${route.window}`} data-window-label={label} />;
}
