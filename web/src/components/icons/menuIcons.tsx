import { defineIcon } from './Icon';

// Small icons of menus, rows and fields.

export const ChevronLeftIcon = defineIcon('ChevronLeftIcon', () => <path d="M10 3.5 5.5 8l4.5 4.5" />);
export const ChevronRightIcon = defineIcon('ChevronRightIcon', () => <path d="M6 3.5 10.5 8 6 12.5" />);
export const ChevronDownIcon = defineIcon('ChevronDownIcon', () => <path d="M3.5 6 8 10.5 12.5 6" />);

export const SearchIcon = defineIcon('SearchIcon', () => (
  <>
    <circle cx="7" cy="7" r="4.3" />
    <path d="m10.2 10.2 3.3 3.3" />
  </>
));

export const PlusIcon = defineIcon('PlusIcon', () => <path d="M8 3v10M3 8h10" />);

export const CheckIcon = defineIcon('CheckIcon', () => <path d="m3 8.5 3.2 3L13 4.5" />);

export const BellIcon = defineIcon('BellIcon', () => (
  <>
    <path d="M4 11V7.5a4 4 0 0 1 8 0V11l1.2 1.5H2.8z" />
    <path d="M6.6 14.1a1.5 1.5 0 0 0 2.8 0" />
  </>
));

export const CalendarIcon = defineIcon('CalendarIcon', () => (
  <>
    <rect x="2.5" y="3.5" width="11" height="10" rx="1.6" />
    <path d="M2.5 6.8h11M5.5 2v3M10.5 2v3" />
  </>
));

export const FilterIcon = defineIcon('FilterIcon', () => <path d="M2.5 3h11L9.3 8v4.6l-2.6 1.2V8z" />);

export const LinkIcon = defineIcon('LinkIcon', () => (
  <>
    <path d="M7 9.2a2.8 2.8 0 0 0 4 0l2-2a2.8 2.8 0 0 0-4-4l-.8.8" />
    <path d="M9 6.8a2.8 2.8 0 0 0-4 0l-2 2a2.8 2.8 0 0 0 4 4l.8-.8" />
  </>
));

export const FileIcon = defineIcon('FileIcon', () => (
  <>
    <path d="M4 1.8h5l3 3v9.4H4z" />
    <path d="M9 1.8v3h3" />
  </>
));

export const FolderIcon = defineIcon('FolderIcon', () => (
  <path d="M2 4.2C2 3.5 2.5 3 3.2 3h3l1.5 1.6h4.9c.7 0 1.2.5 1.2 1.2v6.2c0 .7-.5 1.2-1.2 1.2H3.2c-.7 0-1.2-.5-1.2-1.2z" />
));

export const InfoIcon = defineIcon('InfoIcon', () => (
  <>
    <circle cx="8" cy="8" r="6" />
    <path d="M8 7.2v4" />
    <circle cx="8" cy="4.9" r="0.8" fill="currentColor" stroke="none" />
  </>
));

export const PowerIcon = defineIcon('PowerIcon', () => (
  <>
    <path d="M8 2v5.5" />
    <path d="M4.7 4.3a5 5 0 1 0 6.6 0" />
  </>
));

export const CopyIcon = defineIcon('CopyIcon', () => (
  <>
    <rect x="5.5" y="5.5" width="8" height="8" rx="1.4" />
    <path d="M10.5 5.5v-2a1 1 0 0 0-1-1h-6a1 1 0 0 0-1 1v6a1 1 0 0 0 1 1h2" />
  </>
));

export const CanvasIcon = defineIcon('CanvasIcon', () => (
  <>
    <rect x="2" y="2.5" width="12" height="9" rx="1.4" />
    <path d="M5 14h6M4.6 8.6c1.1-2 2.3-2 2.9 0s1.9 2 3-1" />
  </>
));

export const TrashIcon = defineIcon('TrashIcon', () => <path d="M3 4.5h10M6.5 4.5V3h3v1.5M4.5 4.5l.7 9h5.6l.7-9" />);

export const EditIcon = defineIcon('EditIcon', () => <path d="m10.8 2.7 2.5 2.5L6 12.5l-3.2.7.7-3.2z" />);

export const MenuIcon = defineIcon('MenuIcon', () => <path d="M3 4.5h10M3 8h10M3 11.5h10" />);

export const QuadrantIcon = defineIcon('QuadrantIcon', () => (
  <>
    <rect x="2.5" y="2.5" width="4.6" height="4.6" rx="1" />
    <rect x="8.9" y="2.5" width="4.6" height="4.6" rx="1" />
    <rect x="2.5" y="8.9" width="4.6" height="4.6" rx="1" />
    <rect x="8.9" y="8.9" width="4.6" height="4.6" rx="1" />
  </>
));

export const EyeIcon = defineIcon('EyeIcon', () => (
  <>
    <path d="M1.8 8s2.3-4.2 6.2-4.2S14.2 8 14.2 8s-2.3 4.2-6.2 4.2S1.8 8 1.8 8z" />
    <circle cx="8" cy="8" r="1.9" />
  </>
));

export const EyeOffIcon = defineIcon('EyeOffIcon', () => (
  <>
    <path d="M6.2 4.1A6.6 6.6 0 0 1 8 3.8c3.9 0 6.2 4.2 6.2 4.2a11 11 0 0 1-1.7 2.2M9.9 11.9a6.3 6.3 0 0 1-1.9.3C4.1 12.2 1.8 8 1.8 8a10.8 10.8 0 0 1 2.3-2.8" />
    <path d="M2.5 2.5l11 11" />
  </>
));
