import { Button } from '../../components';
import { shortDate, useTranslate, weekdayLabel } from '../../i18n';

export interface EditorFooterProps {
  mode: 'new' | 'edit' | 'occurrence';
  dayScope: boolean;
  /** The delete button was clicked once and asks to be confirmed. */
  armed: boolean;
  saving: boolean;
  /** The day being edited, for the note under a day of a series. */
  date: string;
  onRemoveOrSkip(): void;
  onClose(): void;
  onSave(): void;
}

/** Delete or skip, cancel and save; under a day of a series, what its changes touch. */
export function EditorFooter({
  mode,
  dayScope,
  armed,
  saving,
  date,
  onRemoveOrSkip,
  onClose,
  onSave,
}: EditorFooterProps) {
  const t = useTranslate();
  return (
    <>
      <div className="task-editor-footer">
        <span className="task-editor-footer-left">
          {mode !== 'new' && (
            <Button className={`task-editor-delete${armed && !dayScope ? ' armed' : ''}`} onClick={onRemoveOrSkip}>
              {dayScope
                ? t('跳过本次')
                : mode === 'occurrence'
                  ? armed
                    ? t('确认删除整个循环？')
                    : t('删除循环')
                  : armed
                    ? t('确认删除？')
                    : t('删除任务')}
            </Button>
          )}
        </span>
        <Button onClick={onClose}>{t('取消')}</Button>
        <Button variant="primary" data-testid="editor-save" disabled={saving} onClick={onSave}>
          {t('保存')}
        </Button>
      </div>
      {dayScope && (
        <div className="task-editor-footnote">
          {t('修改仅影响 {d}（{w}）这一次，循环模板和其他次数不变', {
            d: date ? shortDate(date) : t('本次'),
            w: date ? weekdayLabel(date) : '',
          })}
        </div>
      )}
    </>
  );
}
