import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { channel, loadDataFolderPath, lumbrook } from '../bridge';
import { followLanguageSetting } from '../i18n/followSettings';
import { settingsStoreOf } from '../model/store/settingsStore';
import { languageReady } from '../i18n/translate';
import { ErrorBoundary } from './ErrorBoundary';
import { pageForRoute } from './pageForRoute';
import { selectRoute, windowLabelOf } from './routes';

/**
 * Starts the page of this window: language, route, data folder and language
 * table, then the first render. Answers what takes the page down again (a
 * window's page lives as long as the window; tests start several).
 */
export async function startPage(root: HTMLElement, hash: string = window.location.hash): Promise<() => void> {
  const stopLanguage = followLanguageSetting(settingsStoreOf(lumbrook));
  // Right-click menus are the program's own; the web view's never shows.
  document.addEventListener('contextmenu', (event) => event.preventDefault());
  const route = selectRoute(hash);
  const label = windowLabelOf(route, hash);
  // Nothing is drawn before these have settled, either way: the data folder,
  // and the table of a language other than Chinese (its own chunk).
  await Promise.all([loadDataFolderPath(channel), languageReady()]);
  const reactRoot = createRoot(root);
  reactRoot.render(
    <StrictMode>
      <ErrorBoundary>{pageForRoute(route, label)}</ErrorBoundary>
    </StrictMode>,
  );
  return () => {
    reactRoot.unmount();
    stopLanguage();
  };
}
