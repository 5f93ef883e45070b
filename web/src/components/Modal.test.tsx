import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useRef, useState, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { afterEach, describe, expect, it } from 'vitest';
import { ModalDialog, ModalMask } from './Modal';
import { PopupPortal } from './PopupPortal';

afterEach(cleanup);

const tab = (shiftKey = false) => fireEvent.keyDown(document.activeElement ?? document.body, { key: 'Tab', shiftKey });
const focused = () => (document.activeElement as HTMLElement | null)?.dataset.name ?? document.activeElement?.tagName;

function Dialog({ children, ownFocus }: { children: ReactNode; ownFocus?: boolean }) {
  return createPortal(
    <ModalMask>
      <ModalDialog ownFocus={ownFocus}>{children}</ModalDialog>
    </ModalMask>,
    document.body,
  );
}

/** A page with a button that opens a dialog, and a control behind it. */
function Page({ dialog }: { dialog: (close: () => void) => ReactNode }) {
  const [open, setOpen] = useState(false);
  return (
    <div>
      <button type="button" data-name="behind">
        behind
      </button>
      <button type="button" data-name="opener" onClick={() => setOpen(true)}>
        open
      </button>
      {open && dialog(() => setOpen(false))}
    </div>
  );
}

function open(dialog: (close: () => void) => ReactNode) {
  render(<Page dialog={dialog} />);
  const opener = screen.getByText('open');
  opener.focus();
  fireEvent.click(opener);
}

const fields = (close: () => void) => (
  <Dialog>
    <h3>title</h3>
    <input data-name="first" />
    <button type="button" data-name="disabled" disabled>
      x
    </button>
    <div style={{ display: 'none' }}>
      <button type="button" data-name="hidden">
        x
      </button>
    </div>
    <span tabIndex={-1} data-name="unreachable" />
    <button type="button" data-name="last" onClick={close}>
      close
    </button>
  </Dialog>
);

describe('a dialog holds the focus', () => {
  it('takes it on its first control, goes round its controls both ways, and gives it back when it closes', () => {
    open(fields);
    expect(focused()).toBe('first');
    const forward = [1, 2, 3].map(() => (tab(), focused()));
    expect(forward).toEqual(['last', 'first', 'last']);
    const back = [1, 2, 3].map(() => (tab(true), focused()));
    expect(back).toEqual(['first', 'last', 'first']);
    fireEvent.click(screen.getByText('close'));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(focused()).toBe('opener');
  });

  it('pulls a focus that got behind the mask back in, and counts a popup drawn in its mask', () => {
    function WithPopup() {
      const anchor = useRef<HTMLInputElement>(null);
      return (
        <Dialog>
          <input data-name="first" ref={anchor} />
          <PopupPortal anchorRef={anchor}>
            <button type="button" data-name="popup" />
          </PopupPortal>
        </Dialog>
      );
    }
    open(() => <WithPopup />);
    expect(screen.getByRole('dialog').contains(document.querySelector('[data-name="popup"]'))).toBe(false);
    screen.getByText('behind').focus();
    tab();
    expect(focused()).toBe('first');
    tab();
    expect(focused()).toBe('popup');
    tab();
    expect(focused()).toBe('first');
  });

  it('gives the focus to a [data-autofocus] control first, or to the panel when it has no control', () => {
    open(() => (
      <Dialog>
        <button type="button" data-name="danger" />
        <button type="button" data-name="cancel" data-autofocus />
      </Dialog>
    ));
    expect(focused()).toBe('cancel');
    cleanup();
    open(() => (
      <Dialog>
        <p>nothing to press</p>
      </Dialog>
    ));
    expect(document.activeElement).toBe(screen.getByRole('dialog'));
    tab();
    expect(document.activeElement).toBe(screen.getByRole('dialog'));
  });

  it('leaves the focus where it is when the dialog focuses its own field later', () => {
    open(() => (
      <Dialog ownFocus>
        <input data-name="first" />
      </Dialog>
    ));
    expect(focused()).toBe('opener');
    tab();
    expect(focused()).toBe('first');
  });

  it('of two open dialogs, the later holds the focus, and closing it gives the focus back into the first', () => {
    function Confirm({ close }: { close(): void }) {
      const [asking, setAsking] = useState(false);
      return (
        <Dialog>
          <input data-name="editor-field" />
          <button type="button" data-name="ask" onClick={() => setAsking(true)}>
            ask
          </button>
          {asking && (
            <Dialog>
              <button type="button" data-name="no" onClick={() => setAsking(false)}>
                no
              </button>
              <button type="button" data-name="yes" onClick={close}>
                yes
              </button>
            </Dialog>
          )}
        </Dialog>
      );
    }
    open((close) => <Confirm close={close} />);
    tab();
    expect(focused()).toBe('ask');
    fireEvent.click(screen.getByText('ask'));
    expect(focused()).toBe('no');
    expect([1, 2].map(() => (tab(), focused()))).toEqual(['yes', 'no']);
    fireEvent.click(screen.getByText('no'));
    expect(focused()).toBe('ask');
    fireEvent.click(screen.getByText('ask'));
    fireEvent.click(screen.getByText('yes'));
    expect(focused()).toBe('opener');
  });

  it('keeps a focus moved elsewhere on closing, and lets Tab alone once every dialog is closed', () => {
    open((close) => (
      <Dialog>
        <button
          type="button"
          onClick={() => {
            screen.getByText('behind').focus();
            close();
          }}
        >
          elsewhere
        </button>
      </Dialog>
    ));
    fireEvent.click(screen.getByText('elsewhere'));
    expect(focused()).toBe('behind');
    const event = new KeyboardEvent('keydown', { key: 'Tab', bubbles: true, cancelable: true });
    document.activeElement!.dispatchEvent(event);
    expect(event.defaultPrevented).toBe(false);
  });
});
