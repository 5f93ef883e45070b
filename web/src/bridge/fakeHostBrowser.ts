import { installFakeHost, type FakeHost, type FakeHostOptions } from './fakeHost';

// Entry of the end-to-end harness: injected before the page's own scripts,
// in place of the real host's injection.
declare global {
  interface Window {
    __fakeHost?: FakeHost;
    __fakeHostOptions?: FakeHostOptions;
  }
}

window.__fakeHost = installFakeHost(window, window.__fakeHostOptions);
