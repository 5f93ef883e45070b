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
import { startsWithWindows } from './platform';
import type { DictionaryRows, LanguageTableData, Translations } from './rows';
import { settingsRows } from './settings';
import { skinRows } from './skins';
import { skinStoreRows } from './skinStore';
import { taskEditingRows } from './taskEditing';
import { taskModelRows } from './taskModel';
import { whiteboardRows } from './whiteboard';
import { widgetRows } from './widgets';

export type { DictionaryRows, LanguageTableData, Translations } from './rows';
export { TRANSLATED_LANGUAGES } from '../languages';

export function autostartWording(platform: string): Translations {
  return startsWithWindows(platform) ? autostartWindows : autostartLogin;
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

function rowsOfAllTables(): DictionaryRows {
  return Object.assign({}, ...rowTables) as DictionaryRows;
}

export function allRows(platform: string): DictionaryRows {
  return { ...rowsOfAllTables(), [AUTOSTART_KEY]: autostartWording(platform) };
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

/**
 * What the build writes into the chunk of one language: its texts, and the
 * autostart switch's in both wordings, chosen by the page on its platform.
 */
export function languageTableData(language: TranslatedLanguage): LanguageTableData {
  const texts = Object.fromEntries(buildDictionaries(rowsOfAllTables())[language]);
  return {
    texts,
    autostart: { key: AUTOSTART_KEY, windows: autostartWindows[language], login: autostartLogin[language] },
  };
}
