import { gearPath } from './gear';
import { defineIcon } from './Icon';

// Title-bar buttons of the widget and the idea windows.

const GEAR = gearPath();
const fillIf = (active: boolean) => (active ? 'currentColor' : 'none');

export const PinIcon = defineIcon('PinIcon', (active) => (
  <>
    <path d="M5 2h6" />
    <path d="M6.2 2v3.8L4 9h8L9.8 5.8V2" fill={fillIf(active)} />
    <path d="M8 9v5" />
  </>
));

export const LampIcon = defineIcon('LampIcon', (active) => (
  <>
    <path
      d="M8 1.8a4.2 4.2 0 0 0-2.5 7.6c.5.4.8.9.8 1.5v.6h3.4v-.6c0-.6.3-1.1.8-1.5A4.2 4.2 0 0 0 8 1.8z"
      fill={fillIf(active)}
    />
    <path d="M6.3 13h3.4M6.8 14.6h2.4" />
  </>
));

export const PaletteIcon = defineIcon('PaletteIcon', () => (
  <>
    <path d="M8 1.8a6.2 6.2 0 1 0 0 12.4c.9 0 1.4-.6 1.4-1.3 0-.4-.2-.7-.4-1s-.4-.6-.4-1c0-.7.6-1.3 1.3-1.3h1.5a3 3 0 0 0 3-3C14.4 4.2 11.5 1.8 8 1.8z" />
    <circle cx="4.8" cy="7.4" r="0.9" fill="currentColor" stroke="none" />
    <circle cx="6.4" cy="4.7" r="0.9" fill="currentColor" stroke="none" />
    <circle cx="9.7" cy="4.5" r="0.9" fill="currentColor" stroke="none" />
  </>
));

export const LockIcon = defineIcon('LockIcon', (active) => (
  <>
    <rect x="3" y="7" width="10" height="7" rx="1.6" fill={fillIf(active)} />
    <path d="M5.2 7V5a2.8 2.8 0 0 1 5.6 0v2" />
  </>
));

export const UnlockIcon = defineIcon('UnlockIcon', () => (
  <>
    <rect x="3" y="7" width="10" height="7" rx="1.6" />
    <path d="M5.2 7V5a2.8 2.8 0 0 1 5.4-1" />
  </>
));

export const GearIcon = defineIcon('GearIcon', () => (
  <>
    <path d={GEAR} />
    <circle cx="8" cy="8" r="2" />
  </>
));

export const MinimizeIcon = defineIcon('MinimizeIcon', () => <path d="M3.5 8.5h9" />);

export const MaximizeIcon = defineIcon('MaximizeIcon', () => <rect x="3" y="3" width="10" height="10" rx="1.6" />);

export const RestoreIcon = defineIcon('RestoreIcon', () => (
  <>
    <rect x="3" y="5.5" width="7.5" height="7.5" rx="1.4" />
    <path d="M5.5 3.5c0-.3.3-.5.5-.5h6.4c.3 0 .6.3.6.6V10c0 .3-.2.5-.5.5" />
  </>
));

/** Into the planner: arrows pointing out. */
export const ExpandIcon = defineIcon('ExpandIcon', () => (
  <path d="M9.5 2.5h4v4M13.5 2.5 9.2 6.8M6.5 13.5h-4v-4M2.5 13.5l4.3-4.3" />
));

/** Back to the compact widget: arrows pointing in. */
export const CollapseIcon = defineIcon('CollapseIcon', () => (
  <path d="M13.5 2.5 9.5 6.5M9.5 3v3.5H13M2.5 13.5l4-4M3 9.5h3.5V13" />
));

export const CloseIcon = defineIcon('CloseIcon', () => <path d="M4 4l8 8M12 4l-8 8" />);
