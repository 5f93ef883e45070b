import { createSlice, type ReadableSlice } from './slice';

/** One value at a time that goes away on its own: a new one replaces it and restarts the time. */
export function createTransient<T>(ms: number) {
  const slice = createSlice<T | null>(null);
  let timer: ReturnType<typeof setTimeout> | null = null;
  const stopTimer = () => {
    if (timer) clearTimeout(timer);
    timer = null;
  };
  return {
    slice: slice as ReadableSlice<T | null>,
    show(value: T) {
      stopTimer();
      slice.set(value);
      timer = setTimeout(() => {
        timer = null;
        slice.set(null);
      }, ms);
    },
    clear() {
      stopTimer();
      slice.set(null);
    },
  };
}
