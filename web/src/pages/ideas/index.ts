// The idea pages, and what the canvas window's pages use of them.
export { QuickCapturePage } from './QuickCapturePage';
export { IdeaLibraryPage } from './IdeaLibraryPage';
export { IdeaLibraryView, type IdeaLibraryViewProps } from './IdeaLibraryView';
export { IdeaToTaskDialog, type TaskProposal } from './IdeaToTaskDialog';
export { PopupMenu, type PopupItem } from './PopupMenu';
export { ConfirmDialog, type ConfirmRequest } from './ConfirmDialog';
export { AssetImage } from './AssetImage';
export { canvasDisplayTitle, canvasEditTitle, ideaDisplayTitle, type CanvasSummary } from './libraryEntries';
export { taskTitleFromText, truncateChars } from './naming';
export { useIdeaDialogs } from './useIdeaDialogs';
export { useIdeaPageTheme } from './useIdeaPageTheme';
