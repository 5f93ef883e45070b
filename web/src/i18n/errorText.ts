import { errorToText } from '../bridge/channel';
import { translate } from './translate';

/** A failed call's error as the user reads it: the host's Chinese texts are keys too. */
export function translateError(error: unknown): string {
  return translate(errorToText(error));
}
