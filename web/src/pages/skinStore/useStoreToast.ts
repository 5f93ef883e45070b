import { useCallback, useEffect, useState } from 'react';

export const STORE_TOAST_MS = 2400;

/** One toast at a time: a new text replaces the shown one and restarts its time. */
export function useStoreToast(): [{ text: string; serial: number } | null, (text: string) => void] {
  const [toast, setToast] = useState<{ text: string; serial: number } | null>(null);
  const show = useCallback((text: string) => setToast((current) => ({ text, serial: (current?.serial ?? 0) + 1 })), []);
  useEffect(() => {
    if (!toast) return;
    const timer = setTimeout(() => setToast(null), STORE_TOAST_MS);
    return () => clearTimeout(timer);
  }, [toast]);
  return [toast, show];
}
