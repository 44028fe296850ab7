// The information documents of new-window links, shown over the page inside the host. Their
// code loads with the first one opened.
import { lazy, Suspense } from 'react';
import { DocumentLinkDialogs, type DocumentDialogRenderer } from '../shell/root/DocumentLinkDialogs';

const InfoDocumentDialog = lazy(() => import('../info').then((module) => ({ default: module.InfoDocumentDialog })));

const renderDialog: DocumentDialogRenderer = (document, onClose) => (
  <Suspense fallback={null}>
    <InfoDocumentDialog document={document} onClose={onClose} />
  </Suspense>
);

export function UiDocumentDialogs() {
  return <DocumentLinkDialogs renderDialog={renderDialog} />;
}
