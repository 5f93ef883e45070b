// One translated language's texts, written out by the build (build-plugins/languageTables.ts).
declare module 'virtual:language-table/*' {
  const data: import('./dictionaries/rows').LanguageTableData;
  export default data;
}
