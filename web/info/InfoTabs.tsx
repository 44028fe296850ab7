// The help, about, terms and privacy tabs of the main shell.
import { MutedText, SectionCard } from '../shell/widgets';
import { InfoHtml } from './InfoHtml';
import { LegalDocumentCard } from './LegalDocumentCard';
import { agreementTitle, builtInTitle, cmsDocumentView, LOADING_TEXT, UNAVAILABLE_TEXT, type AgreementDocument, type CmsDocument } from './infoDocuments';
import { useAgreementDocument, useCmsDocument } from './useInfoDocuments';
import './info.css';

export function CmsDocumentTab({ document }: { document: CmsDocument }) {
  const query = useCmsDocument(document);
  const view = cmsDocumentView(document, 'tab', query.data);
  return (
    <SectionCard title={view.title} className="legal-card">
      {query.isPending ? <MutedText>{LOADING_TEXT[document]}</MutedText> : <InfoHtml html={view.html} label={view.title} />}
    </SectionCard>
  );
}

export function AgreementDocumentTab({ document }: { document: AgreementDocument }) {
  const query = useAgreementDocument(document);
  const agreement = query.data?.agreement;
  if (agreement && !query.isPending) {
    return <LegalDocumentCard agreement={{ ...agreement, title: agreementTitle(document, 'tab', agreement) }} />;
  }
  return (
    <SectionCard title={builtInTitle(document, 'tab')} className="legal-card">
      <MutedText>{query.isPending ? LOADING_TEXT[document] : UNAVAILABLE_TEXT[document]}</MutedText>
    </SectionCard>
  );
}
