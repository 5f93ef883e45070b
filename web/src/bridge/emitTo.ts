import type { Channel } from './channel';
import type { ShellOpName } from './contract.gen';

const EMIT_TO: ShellOpName = 'event|emit_to';

/** Sends an event to the one window with that label, through the host. */
export function emitTo(
  channel: Pick<Channel, 'invoke'>,
  target: string,
  event: string,
  payload: unknown,
): Promise<void> {
  return channel.invoke<null>(`plugin:${EMIT_TO}`, { target, event, payload: payload ?? null }).then(() => undefined);
}
