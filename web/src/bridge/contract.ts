import { createChannel, type JsonObject } from './channel';
import { createInspirationApi } from './inspirationApi';
import { createIdeaWindowLink } from './ideaWindowLink';
import { createLumbrook } from './lumbrook';

export interface SentCall {
  cmd: string;
  args: JsonObject;
}

/** Program commands the pages send: command name → sorted argument keys. */
export type CommandContract = Record<string, string[]>;

function isSubscription(name: string): boolean {
  return /^on[A-Z]/.test(name);
}

/**
 * Calls every facade method once against a recording channel and collects
 * what reaches the host. Shell operations ("plugin:...") are not program
 * commands and are left out.
 */
export function recordFacadeContract(): CommandContract {
  const sent: SentCall[] = [];
  const channel = createChannel({
    post: (message) => sent.push(JSON.parse(message) as SentCall),
    token: () => 'contract',
    label: () => 'main',
  });
  const facades: Record<string, Record<string, unknown>> = {
    lumbrook: createLumbrook(channel),
    inspirationApi: createInspirationApi(channel),
    ideaWindowLink: createIdeaWindowLink(channel),
  };

  const contract: CommandContract = {};
  for (const [facadeName, facade] of Object.entries(facades)) {
    for (const [method, fn] of Object.entries(facade)) {
      if (typeof fn !== 'function' || isSubscription(method)) continue;
      const before = sent.length;
      const args = Array.from({ length: fn.length }, () => 'x');
      const reply = (fn as (...a: unknown[]) => unknown)(...args);
      // Nothing answers here; the calls stay pending.
      if (reply instanceof Promise) reply.catch(() => undefined);
      if (sent.length !== before + 1) {
        throw new Error(`${facadeName}.${method} sent ${sent.length - before} calls instead of one`);
      }
      const { cmd, args: sentArgs } = sent[sent.length - 1];
      if (cmd.startsWith('plugin:')) continue;
      const keys = Object.keys(sentArgs).sort();
      const known = contract[cmd];
      if (known && known.join() !== keys.join()) {
        throw new Error(`${cmd} is sent with [${known.join()}] and with [${keys.join()}] (${facadeName}.${method})`);
      }
      contract[cmd] = keys;
    }
  }
  return Object.fromEntries(
    Object.keys(contract)
      .sort()
      .map((cmd) => [cmd, contract[cmd]]),
  );
}
