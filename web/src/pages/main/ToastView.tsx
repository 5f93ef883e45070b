import { useToast } from '../../model';
import './ToastView.css';

/** The store's toast at the bottom centre, one line. */
export function ToastView() {
  const toast = useToast();
  if (!toast) return null;
  return (
    <div key={toast.serial} className={`toast-view ${toast.kind}`} role="status" data-testid="toast">
      {toast.text}
    </div>
  );
}
