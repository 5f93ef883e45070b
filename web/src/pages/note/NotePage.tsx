import { PageFrame } from '../../components';
import { StoreProvider } from '../../model';
import { Note } from './Note';
import './NotePage.css';

/** A sticky-note window's page with its own task store. */
export function NotePage({ label }: { label: string }) {
  return (
    <PageFrame window="note" label={label} className="note-page">
      <StoreProvider>
        <Note label={label} />
      </StoreProvider>
    </PageFrame>
  );
}
