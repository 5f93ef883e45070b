import { lazy, Suspense, type ComponentType } from 'react';

/** A component whose code comes in its own chunk; `preload` starts fetching it before it is drawn. */
export type LazyView<P> = ComponentType<P> & { preload(): void };

/**
 * A component whose code is fetched the first time it is drawn, so a page's
 * first bundle holds only what its first screen shows. It draws nothing until
 * its code is in (a local fetch from the host, a few milliseconds).
 */
export function lazyView<P extends object>(load: () => Promise<ComponentType<P>>): LazyView<P> {
  let loading: Promise<{ default: ComponentType<P> }> | null = null;
  const start = () => (loading ??= load().then((component) => ({ default: component })));
  // lazy() wraps the props in ref types a plain component never takes.
  const Loaded = lazy(start) as unknown as ComponentType<P>;
  function LazyView(props: P) {
    return (
      <Suspense fallback={null}>
        <Loaded {...props} />
      </Suspense>
    );
  }
  // A failed fetch is shown when the view is drawn, as without the preload.
  LazyView.preload = () => void start().catch(() => undefined);
  return LazyView;
}
