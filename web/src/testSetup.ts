// Every test starts with every language's table in: tests switch languages
// synchronously and read the texts at once.
// The page model's benches run without a document, which the translations
// mark with the page's language: they skip this.
if (typeof document !== 'undefined') {
  const { loadLanguageTables } = await import('./i18n/translate');
  await loadLanguageTables();
}

export {};
