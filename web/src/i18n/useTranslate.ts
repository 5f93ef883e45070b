import { useSyncExternalStore } from 'react';
import { currentLanguage, subscribeLanguage, translate, type Translate } from './translate';

/** translate, with a redraw of the calling component whenever the language changes. */
export function useTranslate(): Translate {
  useSyncExternalStore(subscribeLanguage, currentLanguage);
  return translate;
}
