"""Community posts inside the real host: a post's video cover plays through WebKitGTK's media
stack (its playback position advances), and a post's external link goes to the desktop's default
URL handler (a recording script in the throw-away home folder) while the window stays on the UI.
Needs the GStreamer plugins of scripts/install-deps and the Secret Service for the vault."""

import time
import unittest

from host import BINARY, ORIGIN, HostTest, host_env, install_stand_in_launcher, read_lines, read_lines_now
from webdriver import Session
from stand_in import SeededStandIn, sim_control
from signed_in import open_tab, sign_in

STATUS_LINK = "https://ravelbloom.example/status"
VIDEO = "[data-post-id=ann_clip] video[data-community-video]"

# Marks a button of one post by its visible text so that WebDriver can click it like a user would.
MARK_POST_BUTTON = """
const card = document.querySelector(`[data-post-id="${arguments[0]}"]`);
const button = card && [...card.querySelectorAll('button')].find((b) => b.textContent.trim() === arguments[1] && !b.disabled);
if (!button) return false;
button.setAttribute('data-e2e', arguments[2]);
return true;
"""


# Resolves once the feed's scroll area has not moved for 600 ms (longer than its 350 ms settling scroll).
SCROLL_QUIET = """
const done = arguments[arguments.length - 1];
const area = document.querySelector('.updates-feed__scroll');
let last = performance.now();
area.addEventListener('scroll', () => { last = performance.now(); });
const check = () => (performance.now() - last > 600 ? done(true) : setTimeout(check, 100));
check();
"""


class CommunityHostTest(SeededStandIn, HostTest):
    def setUp(self):
        super().setUp()
        self.record = install_stand_in_launcher(self.home)

    def open_community(self, session):
        sign_in(session)
        open_tab(session, "Community")
        session.wait_for("return document.querySelectorAll('[data-post-id]').length > 0")

    def test_a_video_cover_plays_and_its_position_advances(self):
        session = Session(BINARY, host_env(self.home))
        try:
            self.open_community(session)
            session.wait_for(f"return document.querySelector('{VIDEO}')?.readyState >= 1", timeout=30)
            duration = session.execute(f"return document.querySelector('{VIDEO}').duration;")
            self.assertAlmostEqual(duration, 2.0, delta=0.2)
            # The feed scrolls itself to the newest post while it settles; scroll up to the clip after that,
            # as a reader would. WebKit holds a video that is mostly out of view, so it must stay in view.
            session.execute_async(SCROLL_QUIET)
            session.execute(f"document.querySelector('{VIDEO}').scrollIntoView({{block: 'center'}});")
            session.click("[data-post-id=ann_clip] button[aria-label='Play video']")
            session.wait_for(f"return document.querySelector('{VIDEO}').currentTime > 0.5", timeout=30)
            self.assertTrue(session.execute(
                "return !!document.querySelector(\"[data-post-id=ann_clip] button[aria-label='Pause video']\")"
                f" || document.querySelector('{VIDEO}').ended;"))
            self.assertIsNone(session.execute("return document.querySelector('.community-video__error')?.textContent ?? null;"))
        finally:
            session.close()

    def test_an_image_cover_from_the_service_loads_under_the_content_policy(self):
        session = Session(BINARY, host_env(self.home))
        try:
            self.open_community(session)
            session.execute("document.querySelector('[data-post-id=ann_cover] img[loading=lazy]').scrollIntoView({block: 'center'});")
            session.wait_for("const img = document.querySelector('[data-post-id=ann_cover] img[loading=lazy]');"
                             "return img.complete && img.src.startsWith('http://');", timeout=30)
            self.assertEqual(session.execute(
                "return document.querySelector('[data-post-id=ann_cover] img[loading=lazy]').naturalWidth;"), 480)
        finally:
            session.close()

    def test_an_external_post_link_opens_in_the_default_handler_and_the_window_stays(self):
        session = Session(BINARY, host_env(self.home))
        try:
            self.open_community(session)
            session.wait_for("return (function () {" + MARK_POST_BUTTON + "}).apply(null, "
                             "['ann_maintenance', 'Read Post', 'read-post']);")
            session.click("[data-e2e=read-post]")
            session.wait_for("return (function () {" + MARK_POST_BUTTON + "}).apply(null, "
                             "['ann_maintenance', 'Status page', 'post-link']);")
            handles = session._call("GET", f"/session/{session.id}/window/handles")
            session.click("[data-e2e=post-link]")

            self.assertEqual(read_lines(self.record, 1), [STATUS_LINK])
            self.assertEqual(session.url(), ORIGIN + "/#updates")
            self.assertEqual(session._call("GET", f"/session/{session.id}/window/handles"), handles)
            clicks = [r for r in sim_control("GET", "/requests")["items"]
                      if r["path"] == "/announcements/ann_maintenance/action-click"]
            self.assertEqual(len(clicks), 1, "the click is recorded once before the link opens")
            time.sleep(1)
            self.assertEqual(read_lines_now(self.record), [STATUS_LINK], "the link is opened once")
        finally:
            session.close()


if __name__ == "__main__":
    unittest.main()
