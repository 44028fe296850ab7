// The packages and boosts screen, for the app layer's tab table.
export { CatalogScreen, type CatalogSection } from './CatalogScreen';
