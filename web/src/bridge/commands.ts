// The commands the pages may call, typed from the host's own contract
// (contract.gen.ts, generated from `velquist-invoke --commands`). Written here
// by hand, once each: the replies the host sends as JSON it does not describe,
// and the commands the pages call that the host does not have yet.
import type { Channel, CommandArgs } from './channel';
import type { Folder, HostCommandName, HostCommands, Task, TaskException } from './contract.gen';

export interface TasksPayload {
  tasks: Task[];
  exceptions: TaskException[];
}

export interface FoldersPayload {
  folders: Folder[];
}

export interface DataDirInfo {
  current: string;
  default: string;
  isCustom: boolean;
}

/** Replies the host answers as JSON it does not describe ("unknown" in the contract). */
interface DescribedReplies {
  list_tasks: TasksPayload;
  list_folders: FoldersPayload;
  get_data_info: DataDirInfo;
}

export type { LinkInput } from './contract.gen';

/**
 * Commands the pages call that the host does not have yet, as the pages send
 * them. When the host gains one, the generated contract describes it and the
 * entry here must go (the check below fails until it does).
 */
type PendingCommands = Record<never, { args: unknown; reply: unknown }>;

// A command the host has now must leave the pending list.
type NowOnTheHost = Extract<keyof PendingCommands, HostCommandName>;
const pendingListIsCurrent: [NowOnTheHost] extends [never] ? true : NowOnTheHost = true;
void pendingListIsCurrent;

type HostCommandTypes = {
  [C in HostCommandName]: {
    args: HostCommands[C]['args'];
    reply: C extends keyof DescribedReplies ? DescribedReplies[C] : HostCommands[C]['reply'];
  };
};

type Commands = HostCommandTypes & PendingCommands;

export type CommandName = keyof Commands;
export type CommandArgsOf<C extends CommandName> = Commands[C]['args'];
export type CommandReply<C extends CommandName> = Commands[C]['reply'];

type ArgsParam<C extends CommandName> = keyof CommandArgsOf<C> extends never ? [] : [args: CommandArgsOf<C>];

/** A call by name: its arguments are checked against the host's, its reply typed. */
export type CommandCall = <C extends CommandName>(cmd: C, ...args: ArgsParam<C>) => Promise<CommandReply<C>>;

export function commandCaller(channel: Pick<Channel, 'invoke'>): CommandCall {
  return function call<C extends CommandName>(cmd: C, ...args: ArgsParam<C>): Promise<CommandReply<C>> {
    const sent: CommandArgs = args[0] ?? {};
    return channel.invoke<CommandReply<C>>(cmd, sent);
  };
}
