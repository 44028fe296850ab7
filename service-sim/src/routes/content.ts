// Public content: agreements, the content store, maintenance, settings and community figures.
import { notFound } from '../http.js';
import type { Router } from '../router.js';
import type { Sim } from '../sim.js';

function agreementView(sim: Sim, key: string) {
  const agreement = sim.state.agreements.get(key);
  if (!agreement) throw notFound('Agreement not found.');
  return { agreement: { ...agreement } };
}

export function registerContentRoutes(router: Router) {
  router.add('GET', '/public/agreement/current', {}, ({ sim }) => agreementView(sim, sim.state.currentAgreementKey));

  router.add('GET', '/public/agreement/{key}', {}, ({ sim, params }) => agreementView(sim, params.key));

  router.add('GET', '/public/cms', {}, ({ sim, query }) => {
    const locale = query.get('locale') || 'en';
    const keys = (query.get('keys') ?? '').split(',').map((k) => k.trim()).filter(Boolean);
    const pick = (key: string) =>
      sim.state.contentEntries.find((e) => e.key === key && e.locale === locale) ??
      sim.state.contentEntries.find((e) => e.key === key && e.locale === 'en');
    const entries = keys.length
      ? keys.map(pick).filter((e) => e !== undefined)
      : sim.state.contentEntries.filter((e) => e.locale === locale);
    return entries.map((e) => ({ key: e.key, locale: e.locale, title: e.title, content: e.content, updatedAt: e.updatedAt }));
  });

  router.add('GET', '/public/maintenance', {}, ({ sim }) => ({
    enabled: sim.state.maintenance.enabled,
    message: sim.state.maintenance.enabled ? sim.state.maintenance.message : '',
  }));

  router.add('GET', '/public/settings', {}, ({ sim }) => sim.state.publicSettings.map((s) => ({ key: s.key, valueJson: s.valueJson })));

  router.add('GET', '/public/community/stats', {}, ({ sim }) => ({ ...sim.state.community }));
}
