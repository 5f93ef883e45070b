import type { Channel, Unlisten } from './channel';
import { commandCaller } from './commands';
import { HostEvents } from './eventNames';

export const IDEA_LIBRARY_LABEL = 'inspiration-main';

/** What the widget window uses of the idea library outside the facades. */
export function createIdeaWindowLink(channel: Pick<Channel, 'invoke' | 'onEvent'>) {
  const call = commandCaller(channel);
  return {
    isIdeaLibraryVisible: (): Promise<boolean> => call('inspiration_main_visible').then((visible) => visible === true),
    onIdeaLibraryVisibility: (callback: (visible: boolean) => void): Unlisten =>
      channel.onEvent<{ visible?: unknown } | null>(HostEvents.inspirationMainVisibility, ({ payload }) =>
        callback(payload?.visible === true),
      ),
  };
}

export type IdeaWindowLink = ReturnType<typeof createIdeaWindowLink>;
