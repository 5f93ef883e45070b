import { TRANSLATED_LANGUAGES, type TranslatedLanguage } from '../languages';
import { AUTOSTART_KEY, autostartLogin, autostartWindows, frameRows } from './frame';
import { hostErrorsIdeas } from './hostErrorsIdeas';
import { ideaPageRows } from './ideaPages';
import { hostErrorHeads } from './hostErrorHeads';
import { hostErrorsTasks } from './hostErrorsTasks';
import { mainWidgetRows } from './mainWidget';
import { noteWindowRows } from './noteWindow';
import { plannerRows } from './planner';
import { reminderToastRows } from './reminderToast';
import type { DictionaryRows, Translations } from './rows';
import { settingsRows } from './settings';
import { skinRows } from './skins';
import { skinStoreRows } from './skinStore';
import { taskEditingRows } from './taskEditing';
import { taskModelRows } from './taskModel';
import { whiteboardRows } from './whiteboard';
import { widgetRows } from './widgets';

export type { DictionaryRows, Translations } from './rows';

/** The platform text the wording of the autostart switch depends on. */
export function platformText(nav: { platform?: string; userAgent?: string } = navigator): string {
  return `${nav.platform ?? ''} ${nav.userAgent ?? ''}`;
}

// Only Windows starts programs "with Windows"; every other desktop has login items.
export function autostartWording(platform: string): Translations {
  return /Win/.test(platform) ? autostartWindows : autostartLogin;
}

// The tables in one list, so that a key defined in two of them can be found.
export const rowTables: readonly DictionaryRows[] = [
  frameRows,
  hostErrorsTasks,
  hostErrorHeads,
  hostErrorsIdeas,
  widgetRows,
  whiteboardRows,
  skinRows,
  skinStoreRows,
  taskModelRows,
  mainWidgetRows,
  plannerRows,
  noteWindowRows,
  reminderToastRows,
  taskEditingRows,
  settingsRows,
  ideaPageRows,
];

export function allRows(platform: string): DictionaryRows {
  return Object.assign({}, ...rowTables, { [AUTOSTART_KEY]: autostartWording(platform) }) as DictionaryRows;
}

export type Dictionaries = Record<TranslatedLanguage, ReadonlyMap<string, string>>;

export function buildDictionaries(rows: DictionaryRows): Dictionaries {
  const tables = Object.fromEntries(
    TRANSLATED_LANGUAGES.map((language) => [language, new Map<string, string>()]),
  ) as Record<TranslatedLanguage, Map<string, string>>;
  for (const [key, translations] of Object.entries(rows)) {
    for (const language of TRANSLATED_LANGUAGES) {
      const text = translations[language];
      if (typeof text === 'string' && text !== '') tables[language].set(key, text);
    }
  }
  return tables;
}

// The wording is chosen once, when the script loads.
export const dictionaries: Dictionaries = buildDictionaries(allRows(platformText()));
