import { queryOptions } from '@tanstack/react-query';
import type { RavelbloomClient } from '../../client/RavelbloomClient';
import { entriesToTexts } from '../texts/placeholders';
import { buildSettings } from '../../client/settings';

export interface UpdateSettings {
  latestVersion: string;
  updateUrl: string;
  forceTitle: string;
  forceBody: string;
  forceButton: string;
  toastMessage: string;
}

const ENTRY_KEYS: Record<keyof UpdateSettings, string> = {
  latestVersion: 'desktop.update.latest_version',
  updateUrl: 'desktop.update.url',
  forceTitle: 'desktop.update.force.title',
  forceBody: 'desktop.update.force.body',
  forceButton: 'desktop.update.force.button',
  toastMessage: 'desktop.update.toast.message',
};

export const UPDATE_ENTRY_KEYS: string[] = Object.values(ENTRY_KEYS);

export function updateSettingDefaults(): UpdateSettings {
  return {
    latestVersion: '4.0.0',
    updateUrl: buildSettings.publicWebsite,
    forceTitle: 'New version available',
    forceBody: 'A new version of Ravelbloom for Windows is available. Please update to continue.',
    forceButton: 'Update now',
    toastMessage: 'A new Windows version is available. Click to update.',
  };
}

/** Each setting is the entry's trimmed content when not empty, else its default. */
export function readUpdateSettings(entries: Record<string, string>, defaults = updateSettingDefaults()): UpdateSettings {
  const settings = { ...defaults };
  for (const name of Object.keys(ENTRY_KEYS) as (keyof UpdateSettings)[]) {
    const content = entries[ENTRY_KEYS[name]];
    const trimmed = typeof content === 'string' ? content.trim() : '';
    settings[name] = trimmed || defaults[name] || '';
  }
  return settings;
}

type CmsClient = Pick<RavelbloomClient, 'publicCmsEntries'>;

export function desktopUpdateQueryOptions(client: CmsClient, enabled: boolean) {
  return queryOptions({
    queryKey: ['public-cms', 'desktop-app-update'],
    queryFn: async () => entriesToTexts(await client.publicCmsEntries({ locale: 'en', keys: UPDATE_ENTRY_KEYS })),
    enabled,
    staleTime: 120_000,
    gcTime: 600_000,
    refetchInterval: 120_000,
    refetchOnWindowFocus: true,
    retry: 1,
  });
}
