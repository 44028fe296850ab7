// The public /help, /about, /terms and /privacy pages: a centred card with a way back to the
// public website, the title as the page's heading, and the cleaned document. The same title and
// content also show in a dialog over another page (InfoDocumentDialog).
import type { ReactNode } from 'react';
import { buildSettings } from '../client/settings';
import { formatAgreementUpdatedDate } from '../shell/agreement';
import { InfoHtml } from './InfoHtml';
import { agreementTitle, cmsDocumentView, LOADING_TEXT, UNAVAILABLE_TEXT, type AgreementDocument, type CmsDocument } from './infoDocuments';
import { useAgreementDocument, useCmsDocument } from './useInfoDocuments';
import './info.css';

/** Puts a document's title and body into what shows them (the page's card, a dialog). */
export type DocumentFrame = (title: string, body: ReactNode) => ReactNode;

function PublicInfoFrame({ title, children }: { title: string; children: ReactNode }) {
  return (
    <main className="info-page">
      <article className="card info-page__card">
        <a className="info-page__back" href={buildSettings.publicWebsite}>
          ← Back to Ravelbloom
        </a>
        <h1 className="info-page__title">{title}</h1>
        {children}
      </article>
    </main>
  );
}

const pageFrame: DocumentFrame = (title, body) => <PublicInfoFrame title={title}>{body}</PublicInfoFrame>;

function LoadingLine({ text }: { text: string }) {
  return (
    <p className="info-page__loading" role="status">
      {text}
    </p>
  );
}

export function PublicCmsDocument({ document, frame }: { document: CmsDocument; frame: DocumentFrame }) {
  const query = useCmsDocument(document);
  const view = cmsDocumentView(document, 'page', query.data);
  return frame(view.title, query.isPending ? <LoadingLine text={LOADING_TEXT[document]} /> : <InfoHtml html={view.html} label={view.title} />);
}

export function PublicAgreementDocument({ document, frame }: { document: AgreementDocument; frame: DocumentFrame }) {
  const query = useAgreementDocument(document);
  const agreement = query.data?.agreement ?? null;
  const title = agreementTitle(document, 'page', agreement);
  return frame(
    title,
    <>
      {agreement && <p className="info-page__date">Last updated: {formatAgreementUpdatedDate(agreement)}</p>}
      {query.isPending ? (
        <LoadingLine text={LOADING_TEXT[document]} />
      ) : agreement ? (
        <InfoHtml html={agreement.content} label={title} />
      ) : (
        <p className="info-page__unavailable">{UNAVAILABLE_TEXT[document]}</p>
      )}
    </>,
  );
}

export function PublicCmsPage({ document }: { document: CmsDocument }) {
  return <PublicCmsDocument document={document} frame={pageFrame} />;
}

export function PublicAgreementPage({ document }: { document: AgreementDocument }) {
  return <PublicAgreementDocument document={document} frame={pageFrame} />;
}
