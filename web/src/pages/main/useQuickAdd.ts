import { useRef, useState, type FormEvent, type KeyboardEvent } from 'react';
import { isImeComposing } from '../../components';
import { trimTitle } from '../../model/titleText';

/**
 * A one-line add: Enter clears the field at once and creates a task from the
 * trimmed text; Enters pressed while earlier ones are still being created
 * queue up and create in order. A failure puts its text back when the field
 * is empty, and otherwise leaves what was typed since (the failure is shown by
 * `onFailure` either way). Empty text does nothing; Enter inside a composition
 * is the input method's.
 */
export function useQuickAdd(create: (title: string) => Promise<unknown>, onFailure: (error: unknown) => void) {
  const [text, setText] = useState('');
  const queue = useRef<Promise<void>>(Promise.resolve());

  const restore = (title: string) => setText((current) => (current === '' ? title : current));

  const submit = () => {
    const title = trimTitle(text);
    if (!title) return;
    setText('');
    // The create of this render: the task goes where the Enter was pressed (the day picked then).
    queue.current = queue.current.then(() =>
      create(title).then(
        () => undefined,
        (error: unknown) => {
          restore(title);
          onFailure(error);
        },
      ),
    );
  };

  return {
    text,
    setText,
    onSubmit(event: FormEvent) {
      event.preventDefault();
      submit();
    },
    onKeyDown(event: KeyboardEvent<HTMLInputElement>) {
      if (event.key === 'Enter' && isImeComposing(event)) event.preventDefault();
    },
  };
}
