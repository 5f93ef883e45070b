import type { Channel } from './channel';

/** Sends an event to the one window with that label, through the host. */
export function emitTo(
  channel: Pick<Channel, 'invoke'>,
  target: string,
  event: string,
  payload: unknown,
): Promise<void> {
  return channel
    .invoke<null>('plugin:event|emit_to', { target, event, payload: payload ?? null })
    .then(() => undefined);
}
