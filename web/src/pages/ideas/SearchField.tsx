import { useTranslate } from '../../i18n';
import { SEARCH_MAX_CHARS } from './libraryEntries';
import './SearchField.css';

/** The library's search box with its clear button. */
export function SearchField({
  value,
  placeholder,
  onChange,
}: {
  value: string;
  placeholder: string;
  onChange(value: string): void;
}) {
  const t = useTranslate();
  return (
    <div className="sf-box">
      <input
        className="sf-input"
        value={value}
        maxLength={SEARCH_MAX_CHARS}
        placeholder={placeholder}
        spellCheck={false}
        onChange={(event) => onChange(event.target.value)}
      />
      {value !== '' && (
        <button type="button" className="sf-clear" title={t('清空搜索')} onClick={() => onChange('')}>
          ×
        </button>
      )}
    </div>
  );
}
