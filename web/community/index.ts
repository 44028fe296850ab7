// The community feed for the app layer: the tab's panel, the public page, and the way another
// screen asks the feed to open one post.
export { UpdatesPanel } from './UpdatesPanel';
export { PublicUpdatesPage } from './PublicUpdatesPage';
export { CommunityVideoPlayer } from './CommunityVideoPlayer';
export { isCommunityVideoUrl } from './communityRules';
export { storeAnnouncementToOpen } from './openAnnouncement';
