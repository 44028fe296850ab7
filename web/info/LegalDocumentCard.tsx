import { InfoTile, SectionCard } from '../shell/widgets';
import type { Agreement } from '../client';
import { formatAgreementUpdatedDate } from '../shell/agreement';
import { InfoHtml } from './InfoHtml';

/** An agreement in the main shell: its title, the date it was updated, and its cleaned text. */
export function LegalDocumentCard({ agreement }: { agreement: Agreement }) {
  return (
    <SectionCard title={agreement.title} className="legal-card">
      <InfoTile label="Updated" value={formatAgreementUpdatedDate(agreement)} />
      <InfoHtml html={agreement.content} label={agreement.title} />
    </SectionCard>
  );
}
