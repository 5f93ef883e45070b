// Widgets shared by the pages: dialogs, month and date/time pickers, badges, icons.
export { Button, type ButtonProps } from './Button';
export { classNames } from './classNames';
export { ConfirmModal, type ConfirmModalProps } from './ConfirmModal';
export { ModalDialog, ModalMask } from './Modal';
export { PageFrame, type PageFrameProps } from './PageFrame';
export { PickerBackdrop, PickerPill, type PickerPillProps } from './Picker';
export { PopupPortal, popupLayer } from './PopupPortal';
export { TextArea, TextInput } from './TextField';
export { MonthPicker, type MonthPickerProps } from './MonthPicker';
export { MonthTitleButton, type MonthTitleButtonProps } from './MonthTitleButton';
export { useWheelMonthStep, wheelMonthStep, WHEEL_STEP_GAP_MS } from './wheelMonthStep';
export { HolidayBadge } from './HolidayBadge';
export { DatePicker, type DatePickerProps } from './DatePicker';
export { TimePicker, type TimePickerProps } from './TimePicker';
export { TimeWheel, type TimeWheelProps } from './TimeWheel';
export { isImeComposing } from './keys';
export { keyStop, isMenuKey, openMenuByKeys } from './keyStop';
export { useLatest, useStableHandler } from './useLatest';
export { useLeftAlone, LEFT_ALONE_MS } from './useLeftAlone';
export { VirtualRows, type VirtualRowsProps } from './VirtualRows';
export { useEscapeFirst, type EscapeFirstOptions } from './useEscapeFirst';
export {
  usePointerDrag,
  DRAG_THRESHOLD_PX,
  type DragPoint,
  type PointerDrag,
  type PointerDragHandlers,
} from './usePointerDrag';
export * from './icons';
