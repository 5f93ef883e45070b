import { useEffect, useRef, useState, type Dispatch, type RefObject, type SetStateAction } from 'react';
import { removeTimeEntry, type EditorFields, type SeriesWhen } from './editorModel';

export interface EditorWhenOptions {
  fields: EditorFields;
  setFields: Dispatch<SetStateAction<EditorFields>>;
  /** The series' own start and times, edited while "整个循环" is chosen. */
  when: SeriesWhen;
  setWhen: Dispatch<SetStateAction<SeriesWhen>>;
  seriesScope: boolean;
  /** The repeat box starts open for a series. */
  repeatOpenAtStart: boolean;
  /** The repeat box, scrolled into view when it opens. */
  repeatRef: RefObject<HTMLDivElement>;
}

/**
 * The date, reminder times and repeat box of the editor: which of them is
 * shown (a day's own or its series'), which time picker is open, and the
 * repeat box, which a time picker closes and which scrolls into view when opened.
 */
export function useEditorWhen(options: EditorWhenOptions) {
  const { fields, setFields, when, setWhen, seriesScope, repeatOpenAtStart, repeatRef } = options;
  const [openTime, setOpenTime] = useState<number | null>(null);
  const [repeatOpen, setRepeatOpen] = useState(repeatOpenAtStart);
  const scrollRepeat = useRef(false);

  // A day of a series shows its own date and time; "整个循环" shows the series' start and times.
  const date = seriesScope ? when.date : fields.date;
  const times = seriesScope ? when.times : fields.times;

  const setDate = (value: string) =>
    seriesScope ? setWhen((w) => ({ ...w, date: value })) : setFields((f) => ({ ...f, date: value }));
  const updateTimes = (update: (entries: string[]) => string[]) =>
    seriesScope
      ? setWhen((w) => ({ ...w, times: update(w.times) }))
      : setFields((f) => ({ ...f, times: update(f.times) }));

  useEffect(() => {
    if (!repeatOpen || !scrollRepeat.current) return;
    scrollRepeat.current = false;
    repeatRef.current?.scrollIntoView?.({ behavior: 'smooth', block: 'nearest' });
  }, [repeatOpen, repeatRef]);

  const toggleTime = (index: number) => {
    setRepeatOpen((open) => (openTime === index ? open : false));
    setOpenTime((current) => (current === index ? null : index));
  };
  const removeTime = (index: number) => {
    updateTimes((entries) => removeTimeEntry(entries, index));
    setOpenTime((current) => (current === null || current < index ? current : current === index ? null : current - 1));
  };
  const addTime = () => {
    const index = times.length;
    updateTimes((entries) => [...entries, '']);
    setRepeatOpen(false);
    setOpenTime(index);
  };
  const toggleRepeatBox = () => {
    if (!repeatOpen) {
      setOpenTime(null);
      scrollRepeat.current = true;
    }
    setRepeatOpen(!repeatOpen);
  };

  return {
    date,
    times,
    setDate,
    updateTimes,
    openTime,
    closeTime: () => setOpenTime(null),
    toggleTime,
    removeTime,
    addTime,
    repeatOpen,
    toggleRepeatBox,
  };
}

export type EditorWhen = ReturnType<typeof useEditorWhen>;
