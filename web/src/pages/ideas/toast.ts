export type ToastKind = 'info' | 'error';
export type ShowToast = (message: string, kind?: ToastKind) => void;
