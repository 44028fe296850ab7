// The public information pages and tabs.
export { PublicCmsPage, PublicAgreementPage } from './PublicInfoPage';
export { InfoDocumentDialog } from './InfoDocumentDialog';
export { CmsDocumentTab, AgreementDocumentTab } from './InfoTabs';
export { LegalDocumentCard } from './LegalDocumentCard';
export { infoKeys, cmsEntryQueryOptions } from './keys';
