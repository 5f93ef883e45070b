// The commands the pages may call, typed from the host's own contract
// (contract.gen.ts, generated from `velquist-invoke --commands`). Written here
// by hand, once each: the replies the host sends as JSON it does not describe,
// and the commands the pages call that the host does not have yet.
import type { Channel, CommandArgs } from './channel';
import type { Folder, HostCommandName, HostCommands, Task, TaskException } from './contract.gen';

type NoArgs = Record<never, never>;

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
interface PendingCommands {
  backup_export: { args: NoArgs; reply: unknown };
  backup_import: { args: NoArgs; reply: unknown };
  change_data_dir: { args: { path: string | null }; reply: unknown };
  idea_external_route: { args: NoArgs; reply: string | null };
  idea_open_in_main: { args: { id: string }; reply: unknown };
  idea_report_selection: { args: { id: string | null }; reply: unknown };
  inspiration_drop_install: { args: { label: string | null }; reply: unknown };
  inspiration_main_visible: { args: NoArgs; reply: unknown };
  inspiration_open_canvas: { args: { id: string }; reply: unknown };
  inspiration_open_main: { args: NoArgs; reply: unknown };
  inspiration_pin_state: { args: NoArgs; reply: boolean };
  inspiration_quick_cancel: { args: NoArgs; reply: unknown };
  inspiration_quick_resize: { args: { height: number }; reply: unknown };
  inspiration_take_pending_canvas: { args: NoArgs; reply: string | null };
  inspiration_toggle_pin: { args: NoArgs; reply: boolean };
  pick_data_dir: { args: NoArgs; reply: string | null };
  update_check: { args: NoArgs; reply: unknown };
}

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
