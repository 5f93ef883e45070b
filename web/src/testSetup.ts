// Every test starts as a page does once its language table is in: tests
// switch languages synchronously and read the texts at once.
import { languageReady } from './i18n/translate';

await languageReady();
