import { Component, type ErrorInfo, type ReactNode } from 'react';
import { translate } from '../i18n/translate';
import './ErrorBoundary.css';

interface State {
  error: Error | null;
}

/** A rendering error replaces the whole page with a box that can reload it. */
interface Props {
  children: ReactNode;
  /** Starts the page again from the beginning. */
  onReload?: () => void;
}

export class ErrorBoundary extends Component<Props, State> {
  state: State = { error: null };

  static getDerivedStateFromError(error: unknown): State {
    return { error: error instanceof Error ? error : new Error(String(error)) };
  }

  componentDidCatch(error: Error, info: ErrorInfo): void {
    console.error('[page] render failed:', error, info.componentStack);
  }

  render() {
    const { error } = this.state;
    if (!error) return this.props.children;
    // Translated once, in the language of the moment: this box is never redrawn.
    return (
      <div className="error-screen" role="alertdialog" aria-labelledby="error-screen-title">
        <div className="error-screen-box">
          <h1 id="error-screen-title">{translate('界面出现异常')}</h1>
          <p className="error-screen-message">{error.message}</p>
          <button
            type="button"
            className="error-screen-reload"
            onClick={this.props.onReload ?? (() => window.location.reload())}
          >
            {translate('重新加载')}
          </button>
        </div>
      </div>
    );
  }
}
