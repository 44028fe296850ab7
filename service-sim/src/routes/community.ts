// Community posts (announcements): public and signed-in feeds, pinned post, reads, reactions.
import { badRequest, notFound, text } from '../http.js';
import type { Context, Router } from '../router.js';
import type { Sim } from '../sim.js';
import type { Announcement } from '../state.js';
import { announcementView, page } from '../views.js';

/** Newest first: the order pages and the pinned post's `position` refer to. */
function ordered(sim: Sim): Announcement[] {
  return [...sim.state.announcements]
    .filter((a) => Date.parse(a.publishedAt) <= sim.now())
    .sort((a, b) => Date.parse(b.publishedAt) - Date.parse(a.publishedAt) || b.id.localeCompare(a.id));
}

function findPost(sim: Sim, id: string): Announcement {
  const post = ordered(sim).find((a) => a.id === id);
  if (!post) throw notFound('Post not found.');
  return post;
}

function feed(ctx: Context, viewerId: string | null) {
  const result = page(ordered(ctx.sim), ctx.query, 12);
  return { ...result, items: result.items.map((post) => announcementView(ctx.sim, post, viewerId, ctx.publicOrigin)) };
}

function pinned(ctx: Context, viewerId: string | null) {
  const all = ordered(ctx.sim);
  const position = all.findIndex((a) => a.isPinned);
  if (position < 0) return null;
  return { ...announcementView(ctx.sim, all[position], viewerId, ctx.publicOrigin), position };
}

function openPost(ctx: Context, viewerId: string | null) {
  const post = findPost(ctx.sim, ctx.params.announcementId);
  post.views += 1;
  return announcementView(ctx.sim, post, viewerId, ctx.publicOrigin);
}

export function registerCommunityRoutes(router: Router) {
  router.add('GET', '/public/announcements', {}, (ctx) => feed(ctx, null));
  router.add('GET', '/public/announcements/pinned', {}, (ctx) => pinned(ctx, null));
  router.add('GET', '/public/announcements/{announcementId}', {}, (ctx) => openPost(ctx, null));

  router.add('GET', '/announcements', { auth: true }, (ctx) => feed(ctx, ctx.user.id));
  router.add('GET', '/announcements/pinned', { auth: true }, (ctx) => pinned(ctx, ctx.user.id));
  router.add('GET', '/announcements/unread-count', { auth: true }, ({ sim, user }) => ({
    count: ordered(sim).filter((a) => !a.readBy.has(user.id)).length,
  }));
  router.add('GET', '/announcements/{announcementId}', { auth: true }, (ctx) => openPost(ctx, ctx.user.id));

  router.add('POST', '/announcements/{announcementId}/read', { auth: true }, ({ sim, user, params }) => {
    const post = findPost(sim, params.announcementId);
    post.readBy.add(user.id);
    // Reading the post also settles the notification that announced it.
    for (const n of sim.state.notifications) {
      if (n.userId === user.id && n.announcementId === post.id && !n.readAt) n.readAt = sim.iso();
    }
    return { announcementId: post.id, isRead: true };
  });

  router.add('PUT', '/announcements/{announcementId}/reaction', { auth: true }, ({ sim, user, params, body }) => {
    const post = findPost(sim, params.announcementId);
    const reaction = text(body, 'reaction');
    const allowed = post.reactionOptions.length ? post.reactionOptions.map((o) => o.key) : ['like', 'dislike', 'love'];
    if (!allowed.includes(reaction)) throw badRequest('Unknown reaction.', 'invalid_reaction');
    post.reactions.set(user.id, reaction);
    return reactionResult(sim, post, user.id);
  });

  router.add('DELETE', '/announcements/{announcementId}/reaction', { auth: true }, ({ sim, user, params }) => {
    const post = findPost(sim, params.announcementId);
    post.reactions.delete(user.id);
    return reactionResult(sim, post, user.id);
  });

  router.add('POST', '/announcements/{announcementId}/action-click', { auth: true }, ({ sim, params }) => {
    const post = findPost(sim, params.announcementId);
    post.actionClicks += 1;
    return { announcementId: post.id, actionClicks: post.actionClicks };
  });
}

function reactionResult(sim: Sim, post: Announcement, userId: string) {
  const view = announcementView(sim, post, userId);
  return {
    announcementId: post.id,
    viewerReaction: view.viewerReaction,
    reactionCounts: view.reactionCounts,
    likeCount: view.likeCount,
    dislikeCount: view.dislikeCount,
  };
}
