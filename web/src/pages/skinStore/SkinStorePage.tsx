import { useState } from 'react';
import { lumbrook } from '../../bridge';
import { PageFrame } from '../../components';
import { currentLanguage, useTranslate } from '../../i18n';
import { settingsOpacity, settingsStoreOf, useSettings, useSettingsHeard } from '../../model';
import { findSkin, useAppliedTheme, type Skin } from '../../theme';
import { SERIES_GROUPS, selectedGroupName, skinInUse } from './seriesGroups';
import { SeriesTabs } from './SeriesTabs';
import { SkinCard } from './SkinCard';
import { SkinPreview } from './SkinPreview';
import { useStoreToast } from './useStoreToast';
import './SkinStorePage.css';

/** The skin store window: every skin by series, a full preview of each, and apply. */
export function SkinStorePage({ label }: { label: string }) {
  const t = useTranslate();
  const settings = useSettings();
  const heard = useSettingsHeard();
  const [picked, setPicked] = useState<string | null>(null);
  const [previewId, setPreviewId] = useState<string | null>(null);
  const [toast, showToast] = useStoreToast();
  const opacity = settingsOpacity(settings);
  // "system" is settled when the settings change, not while the page stays open.
  useAppliedTheme(heard ? settings.theme : null, opacity, { followSystem: false });

  const inUse = skinInUse(settings.theme);
  const groupName = selectedGroupName(picked, settings.theme, SERIES_GROUPS);
  const group = SERIES_GROUPS.find((candidate) => candidate.name === groupName) ?? SERIES_GROUPS[0];
  const previewed = findSkin(previewId);

  const apply = (skin: Skin) => {
    lumbrook.updateSettings({ theme: `skin:${skin.id}` }).then(
      (reply) => {
        settingsStoreOf(lumbrook).apply(reply);
        showToast(t('已应用「{name}」', { name: t(skin.name) }));
      },
      // A refused change leaves everything as it was, unannounced.
      () => undefined,
    );
  };

  return (
    <PageFrame window="skin-store" label={label} className="skin-store-page skin-scene">
      {previewed ? (
        <SkinPreview
          // Made anew in another language: its made-up tasks are titled in the shown one.
          key={currentLanguage()}
          skin={previewed}
          opacity={opacity}
          inUse={previewed === inUse}
          onBack={() => setPreviewId(null)}
          onApply={() => apply(previewed)}
        />
      ) : (
        <div className="skin-store-list">
          <header className="skin-store-head">
            <h1 className="skin-store-title">{t('皮肤商店')}</h1>
            <SeriesTabs groups={SERIES_GROUPS} selected={group.name} onSelect={setPicked} />
          </header>
          <div className="skin-store-grid" role="tabpanel">
            {group.skins.map((skin) => (
              <SkinCard
                key={skin.id}
                skin={skin}
                inUse={skin === inUse}
                onPreview={() => setPreviewId(skin.id)}
                onApply={() => apply(skin)}
              />
            ))}
          </div>
          <footer className="skin-store-foot">{t('应用后可在挂件标题栏「皮肤」按钮中随时切回浅色 / 深色')}</footer>
        </div>
      )}
      {toast && (
        <div key={toast.serial} className="skin-store-toast" role="status">
          {toast.text}
        </div>
      )}
    </PageFrame>
  );
}
