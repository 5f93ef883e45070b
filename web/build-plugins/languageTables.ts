import path from 'node:path';
import { runnerImport, type Plugin } from 'vite';

// Each translated language's texts in a chunk of its own: a page loads the
// one it shows, not all six. The row files under src/i18n/dictionaries stay
// the one source: the build runs them and writes out one language's column.
const LANGUAGE_TABLE_PREFIX = 'virtual:language-table/';

interface RowsModule {
  TRANSLATED_LANGUAGES: readonly string[];
  languageTableData(language: string): unknown;
}

/** The module of one language's table: its data as JSON, which parses quicker than an object literal. */
function languageTableModule(data: unknown): string {
  return `export default JSON.parse(${JSON.stringify(JSON.stringify(data))});\n`;
}

export function languageTables(root: string): Plugin {
  const source = path.join(root, 'src/i18n/dictionaries/index.ts');
  let rows: Promise<{ module: RowsModule; files: string[] }> | null = null;
  const loadRows = () =>
    (rows ??= runnerImport<RowsModule>(source, { root, configFile: false, logLevel: 'error' }).then(
      ({ module, dependencies }) => ({ module, files: dependencies }),
    ));
  return {
    name: 'velquist-language-tables',
    // Resolved to a name that also names the chunk: _texts-en-<hash>.js.
    resolveId(id) {
      return id.startsWith(LANGUAGE_TABLE_PREFIX) ? `\0texts-${id.slice(LANGUAGE_TABLE_PREFIX.length)}` : null;
    },
    async load(id) {
      if (!id.startsWith('\0texts-')) return null;
      const language = id.slice('\0texts-'.length);
      const { module, files } = await loadRows();
      if (!module.TRANSLATED_LANGUAGES.includes(language)) this.error(`no table for the language "${language}"`);
      for (const file of files) this.addWatchFile(file);
      return languageTableModule(module.languageTableData(language));
    },
    watchChange(file) {
      if (file.includes(`${path.sep}i18n${path.sep}`)) rows = null;
    },
  };
}
