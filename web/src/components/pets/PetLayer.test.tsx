import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost, type FakeHost } from '../../bridge/fakeHost';
import { FixedStoreProvider, buildStoreValue, createTaskActions, type ActionContext } from '../../model';
import { findSkin, type PetKind } from '../../theme';
import { PetLayer } from './PetLayer';
import { LEFT_ALONE_MS } from '../useLeftAlone';

let host: FakeHost;

const DECOR = (id: string) => findSkin(id)!.decor!;
const PET_SKINS: Record<PetKind, string> = {
  giraffe: 'pet-giraffe',
  cat: 'pet-mochi-cat',
  whale: 'pet-whale',
  panda: 'pet-panda',
  rabbit: 'pet-rabbit',
  penguin: 'pet-penguin',
};

function layerTree(kind: PetKind, { docked = false, edge = 'left', maximized = false } = {}) {
  const actions = createTaskActions({} as ActionContext);
  const value = buildStoreValue({
    tasks: [],
    today: '2026-05-12',
    mode: 'focus',
    dockHidden: docked,
    settings: { parked_edge: edge },
    actions,
  });
  return (
    <FixedStoreProvider value={value}>
      <PetLayer decor={DECOR(PET_SKINS[kind])} maximized={maximized} />
    </FixedStoreProvider>
  );
}
const renderLayer = (...args: Parameters<typeof layerTree>) => render(layerTree(...args));

const layer = () => screen.queryByTestId('pet-layer');

beforeEach(() => {
  host = installFakeHost(window, {
    label: 'main',
    handlers: { win_hover_expand: () => null, win_undock: () => null },
  });
});
afterEach(cleanup);

describe('the pet layer', () => {
  it('draws every pet in both poses, and nothing while the window is maximised', () => {
    for (const kind of Object.keys(PET_SKINS) as PetKind[]) {
      for (const docked of [false, true]) {
        const { unmount } = renderLayer(kind, { docked });
        expect(layer()?.dataset.pose).toBe(docked ? 'docked' : 'peek');
        expect(layer()?.querySelector('svg')).not.toBeNull();
        unmount();
      }
    }
    renderLayer('panda', { maximized: true });
    expect(layer()).toBeNull();
  });

  it.each([
    ['whale', 'right', true],
    ['rabbit', 'right', true],
    ['whale', 'left', false],
    ['rabbit', 'left', false],
    ['giraffe', 'right', false],
    ['penguin', 'right', false],
  ] as const)('parked, a %s at the %s edge is mirrored: %s', (kind, edge, mirrored) => {
    renderLayer(kind, { docked: true, edge });
    expect(layer()?.classList.contains('mirrored')).toBe(mirrored);
  });

  it('parked, the pet takes the pointer: entering slides the widget out, a click undocks it', async () => {
    renderLayer('giraffe', { docked: true });
    fireEvent.mouseEnter(layer()!);
    expect(layer()?.classList.contains('pet-hovered')).toBe(true);
    fireEvent.click(layer()!);
    await act(() => host.settle());
    expect(host.callsOf('win_hover_expand')).toHaveLength(1);
    expect(host.callsOf('win_undock')).toHaveLength(1);
  });

  it('over the panel, the pet only reacts: the pointer reaches the page and the host hears nothing', async () => {
    renderLayer('cat');
    fireEvent.mouseEnter(layer()!);
    fireEvent.click(layer()!);
    await act(() => host.settle());
    expect(host.calls).toEqual([]);
  });
});

describe('the pet left alone', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });
  const settled = () => layer()!.classList.contains('settled');
  const wait = (ms: number) =>
    act(() => {
      vi.advanceTimersByTime(ms);
    });

  it.each([
    ['a pointer move', () => fireEvent.mouseMove(document.body)],
    ['a press', () => fireEvent.mouseDown(document.body)],
    ['a key', () => fireEvent.keyDown(document.body, { key: 'a' })],
    ['the wheel', () => fireEvent.wheel(document.body)],
    ['the window taking the focus', () => fireEvent.focus(window)],
  ])('settles after a while without input, and %s wakes it', (_, input) => {
    renderLayer('cat');
    wait(LEFT_ALONE_MS - 1);
    expect(settled()).toBe(false);
    wait(1);
    expect(settled()).toBe(true);
    act(() => {
      input();
    });
    expect(settled()).toBe(false);
    wait(LEFT_ALONE_MS - 1);
    expect(settled()).toBe(false);
    wait(1);
    expect(settled()).toBe(true);
  });

  it('parked, the pointer arriving on the pet wakes it; coming out, it starts awake; gone, it waits for nothing', () => {
    const { rerender, unmount } = renderLayer('giraffe', { docked: true });
    wait(LEFT_ALONE_MS);
    expect(settled()).toBe(true);
    fireEvent.mouseMove(layer()!);
    expect(settled()).toBe(false);
    wait(LEFT_ALONE_MS);
    expect(settled()).toBe(true);
    rerender(layerTree('giraffe', { docked: false }));
    expect(layer()?.dataset.pose).toBe('peek');
    expect(settled()).toBe(false);
    wait(LEFT_ALONE_MS);
    expect(settled()).toBe(true);
    unmount();
    expect(vi.getTimerCount()).toBe(0);
  });
});
