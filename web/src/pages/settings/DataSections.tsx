import { useEffect, useState } from 'react';
import { lumbrook } from '../../bridge';
import { Button, ConfirmModal } from '../../components';
import { currentLanguage, labelColon, translateError, useTranslate } from '../../i18n';
import type { ShowToast } from '../../model/store/taskStore';
import { APP_VERSION, readUpdateInfo, type UpdateInfo } from '../main/InfoBoxes';
import { Card } from './SettingsCard';

interface DataInfo {
  current: string;
  default: string;
  isCustom: boolean;
}

function readDataInfo(value: unknown): DataInfo | null {
  if (typeof value !== 'object' || value === null) return null;
  const v = value as Record<string, unknown>;
  if (typeof v.current !== 'string' || typeof v.default !== 'string') return null;
  return { current: v.current, default: v.default, isCustom: v.isCustom === true };
}

const errorText = (error: unknown) => translateError(error);

/** Where the data lives, and moving it (the program restarts into the new folder). */
export function DataFolderSection({ showToast }: { showToast: ShowToast }) {
  const t = useTranslate();
  const [info, setInfo] = useState<DataInfo | null>(null);
  // undefined: no move asked; null: back to the default folder.
  const [target, setTarget] = useState<string | null | undefined>(undefined);
  const [moving, setMoving] = useState(false);

  useEffect(() => {
    lumbrook
      .getDataInfo()
      .then((value) => setInfo(readDataInfo(value)))
      .catch(() => {});
  }, []);

  const pick = () =>
    void lumbrook
      .pickDataDir()
      .then((path) => {
        if (typeof path === 'string') setTarget(path);
      })
      .catch((error: unknown) => showToast(errorText(error), 'error'));

  const move = () => {
    setMoving(true);
    showToast(t('数据迁移中，完成后将自动重启…'));
    lumbrook.changeDataDir(target ?? null).catch((error: unknown) => {
      showToast(errorText(error), 'error');
      setMoving(false);
      setTarget(undefined);
    });
  };

  return (
    <Card title="数据存储">
      <div className="settings-row">
        <div className="settings-row-text">
          <div className="settings-label">{t('存储文件夹')}</div>
          <div className="settings-hint">
            {t(
              '更改后任务、设置、快照与灵感数据自动复制到新文件夹并重启应用；原目录保留一份副本作保险。恢复默认会把数据搬回程序默认位置',
            )}
          </div>
        </div>
        <div className="settings-control">
          <Button onClick={pick}>{t('更改文件夹…')}</Button>
          {info?.isCustom && <Button onClick={() => setTarget(null)}>{t('恢复默认')}</Button>}
        </div>
      </div>
      {info && (
        <div className="settings-path">
          {t('当前位置')}
          {labelColon(currentLanguage())}
          <code>{info.current}</code> {info.isCustom ? t('（自定义）') : t('（默认）')}
        </div>
      )}
      {target !== undefined && (
        <ConfirmModal
          title={target === null ? t('恢复默认数据目录') : t('更改数据存储文件夹')}
          message={
            <>
              {t('将把任务、设置、快照与灵感数据复制到：')}
              <br />
              <b>{target ?? info?.default ?? ''}</b>
              <br />
              {t('迁移完成后应用会自动重启；原目录保留一份副本作保险。')}
            </>
          }
          onClose={() => {
            if (!moving) setTarget(undefined);
          }}
        >
          <Button disabled={moving} onClick={() => setTarget(undefined)}>
            {t('取消')}
          </Button>
          <Button variant="primary" disabled={moving} onClick={move}>
            {moving ? t('正在迁移…') : t('开始迁移并重启')}
          </Button>
        </ConfirmModal>
      )}
    </Card>
  );
}

interface BackupReply {
  ok: boolean;
  path?: string;
  error?: string;
}

function readBackupReply(value: unknown): BackupReply {
  const v = (typeof value === 'object' && value !== null ? value : {}) as Record<string, unknown>;
  return {
    ok: v.ok === true,
    path: typeof v.path === 'string' ? v.path : undefined,
    error: typeof v.error === 'string' ? v.error : undefined,
  };
}

/** Export and import of the whole data set, and the daily snapshots' folder. */
export function BackupSection({ showToast }: { showToast: ShowToast }) {
  const t = useTranslate();
  const run = (call: () => Promise<unknown>, done: (r: BackupReply) => string, failed: string) =>
    void call()
      .then((value) => {
        const reply = readBackupReply(value);
        if (reply.ok) showToast(done(reply));
        else if (reply.error !== 'canceled') showToast(t(failed, { err: errorText(reply.error ?? '') }), 'error');
      })
      .catch((error: unknown) => showToast(t(failed, { err: errorText(error) }), 'error'));

  return (
    <Card title="备份数据">
      <div className="settings-row">
        <div className="settings-row-text">
          <div className="settings-label">{t('导出 / 导入备份')}</div>
          <div className="settings-hint">{t('压缩包含任务 / 灵感 / 画布 / 设置与附件文件')}</div>
        </div>
        <div className="settings-control">
          <Button
            onClick={() =>
              run(
                () => lumbrook.exportBackup(),
                (r) => t('已导出到 {path}', { path: r.path ?? '' }),
                '导出失败：{err}',
              )
            }
          >
            {t('导出备份')}
          </Button>
          <Button
            onClick={() =>
              run(
                () => lumbrook.importBackup(),
                () => t('备份已导入'),
                '导入失败：{err}',
              )
            }
          >
            {t('导入备份')}
          </Button>
        </div>
      </div>
      <div className="settings-row">
        <div className="settings-row-text">
          <div className="settings-label">{t('自动快照')}</div>
          <div className="settings-hint">
            {t('每日一份（任务 / 灵感 / 画布 / 设置）· 保留最近 7 份 · 导入前自动保底')}
          </div>
        </div>
        <div className="settings-control">
          <Button
            onClick={() =>
              void lumbrook.openBackupDir().catch((error: unknown) => showToast(errorText(error), 'error'))
            }
          >
            {t('打开备份文件夹')}
          </Button>
        </div>
      </div>
    </Card>
  );
}

/** The version, the manual update check and its offer. */
export function AboutSection({ showToast }: { showToast: ShowToast }) {
  const t = useTranslate();
  const [checking, setChecking] = useState(false);
  const [result, setResult] = useState('');
  const [update, setUpdate] = useState<UpdateInfo | null>(null);

  const check = () => {
    if (checking) return;
    setChecking(true);
    setResult('');
    setUpdate(null);
    lumbrook
      .updateCheck()
      .then((value) => {
        const info = readUpdateInfo(value);
        setUpdate(info);
        setResult(
          info ? t('发现新版本 {ver}（当前 {cur}）', { ver: info.version, cur: info.current }) : t('已是最新版本'),
        );
      })
      .catch((error: unknown) =>
        setResult(
          /network/.test(String(error instanceof Error ? error.message : error))
            ? t('检查失败，请检查网络后重试')
            : t('检查失败，请稍后再试'),
        ),
      )
      .finally(() => setChecking(false));
  };

  return (
    <Card title="关于">
      <div className="settings-row">
        <div className="settings-row-text">
          <div className="settings-label">Velquist V{APP_VERSION}</div>
          {result && <div className="settings-hint update-result">{result}</div>}
        </div>
        <div className="settings-control">
          <Button disabled={checking} onClick={check}>
            {checking ? t('检查中…') : t('检查更新')}
          </Button>
          {update && (
            <Button
              variant="primary"
              onClick={() => void lumbrook.openPath(update.url).catch(() => showToast(t('打开链接失败'), 'error'))}
            >
              {t('前往下载')}
            </Button>
          )}
        </div>
      </div>
      <div className="settings-hint">{t('本地优先 · 数据存于本机')}</div>
    </Card>
  );
}
