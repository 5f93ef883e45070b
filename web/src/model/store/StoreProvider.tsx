import { useEffect, useState, type ReactNode } from 'react';
import { lumbrook } from '../../bridge';
import { CelebrationOverlay } from '../CelebrationOverlay';
import { TaskStoreContext } from './hooks';
import { createLiveTaskStore, type LiveTaskStore, type StoreApi } from './liveStore';
import { useSelect } from './useSelect';

const whole = <T,>(value: T) => value;

/** The task store of a page: loads from the host and follows it while the page lives. */
export function StoreProvider({ children, api = lumbrook }: { children: ReactNode; api?: StoreApi }) {
  // Made once: the host's channel does not change under a page.
  const [store] = useState(() => createLiveTaskStore(api));
  useEffect(() => store.start(), [store]);
  return (
    <TaskStoreContext.Provider value={store}>
      {children}
      <Celebrations store={store} />
    </TaskStoreContext.Provider>
  );
}

function Celebrations({ store }: { store: LiveTaskStore }) {
  const celebration = useSelect(store.celebration, whole);
  return celebration && <CelebrationOverlay key={celebration.serial} celebration={celebration} />;
}
