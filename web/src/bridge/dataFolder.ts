import type { Channel } from './channel';
import { commandCaller } from './commands';

// The data folder's absolute path, read once before the first render and kept
// for the life of the page (moving the folder restarts the program).
let dataFolderPath: string | null = null;

export function getDataFolderPath(): string | null {
  return dataFolderPath;
}

export function setDataFolderPath(path: string | null): void {
  dataFolderPath = path;
}

/** Never fails: without an answer the page simply has no data-folder path. */
export async function loadDataFolderPath(channel: Pick<Channel, 'invoke'>): Promise<string | null> {
  try {
    const info = await commandCaller(channel)('get_data_info');
    const current: unknown = info?.current;
    dataFolderPath = typeof current === 'string' && current !== '' ? current : null;
  } catch {
    dataFolderPath = null;
  }
  return dataFolderPath;
}
