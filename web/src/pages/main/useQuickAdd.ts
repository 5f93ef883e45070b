import { useRef, useState, type FormEvent, type KeyboardEvent } from 'react';
import { isImeComposing } from '../../components';

/**
 * A one-line add: Enter creates a task from the trimmed text and clears the
 * field; empty text, or Enter while the last one is still being created, does
 * nothing; a failure keeps the text. Enter inside a composition is the input
 * method's.
 */
export function useQuickAdd(create: (title: string) => Promise<unknown>, onFailure: (error: unknown) => void) {
  const [text, setText] = useState('');
  const pending = useRef(false);

  const submit = async () => {
    const title = text.trim();
    if (!title || pending.current) return;
    pending.current = true;
    try {
      await create(title);
      setText('');
    } catch (error) {
      onFailure(error);
    } finally {
      pending.current = false;
    }
  };

  return {
    text,
    setText,
    onSubmit(event: FormEvent) {
      event.preventDefault();
      void submit();
    },
    onKeyDown(event: KeyboardEvent<HTMLInputElement>) {
      if (event.key === 'Enter' && isImeComposing(event)) event.preventDefault();
    },
  };
}
