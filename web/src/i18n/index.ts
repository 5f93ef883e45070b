export { LANGUAGES, detectLanguage, documentTag, isLanguage, type Language } from './languages';
export {
  translate,
  currentLanguage,
  applyLanguageSetting,
  subscribeLanguage,
  type Translate,
  type TranslateValues,
} from './translate';
export { useTranslate } from './useTranslate';
export { translateError } from './errorText';
export { labelColon } from './punctuation';
export { followLanguageSetting } from './followSettings';
export * from './dates';
