// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { screen } from '@testing-library/react';
import { usePrivacyAgreement, useTermsAgreement } from '../shell/agreement';
import { installFakeService } from './testing/fakeService';
import { renderPage } from './testing/renderPage';

afterEach(() => vi.unstubAllGlobals());

function Agreements() {
  const terms = useTermsAgreement();
  const privacy = usePrivacyAgreement();
  return (
    <p>
      {terms.data?.agreement.key ?? '…'} / {privacy.data?.agreement.key ?? '…'}
    </p>
  );
}

describe('agreement lookups', () => {
  it('read the current agreement and the privacy policy, each once for two readers', async () => {
    const service = installFakeService();
    service.route('GET /public/agreement/current', { json: { agreement: { key: 'ua-3', title: 'T', content: '' } } });
    service.route('GET /public/agreement/privacy_policy', { json: { agreement: { key: 'privacy-7', title: 'P', content: '' } } });
    renderPage(
      <>
        <Agreements />
        <Agreements />
      </>,
    );
    expect(await screen.findAllByText('ua-3 / privacy-7')).toHaveLength(2);
    expect(service.requests.map((r) => r.path)).toEqual(['/public/agreement/current', '/public/agreement/privacy_policy']);
  });
});
