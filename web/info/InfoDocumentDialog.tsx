// An information document read in a dialog over another page, as its public page shows it:
// the same title, date line, content and loading and failure texts.
import { DocumentDialog } from '../shell/widgets/DocumentDialog';
import type { UiDocument } from '../shell/uiDocuments';
import { PublicAgreementDocument, PublicCmsDocument, type DocumentFrame } from './PublicInfoPage';

export function InfoDocumentDialog({ document, onClose }: { document: UiDocument; onClose(): void }) {
  const frame: DocumentFrame = (title, body) => (
    <DocumentDialog title={title} onClose={onClose}>
      {body}
    </DocumentDialog>
  );
  return document === 'help' || document === 'about' ? (
    <PublicCmsDocument document={document} frame={frame} />
  ) : (
    <PublicAgreementDocument document={document} frame={frame} />
  );
}
