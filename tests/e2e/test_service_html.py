"""Service HTML in the real host: every payload of the three XSS corpora, served by the stand-in
as the help page's content, is shown by /help under the host's content policy without running
script, loading anything but the images it keeps, or leaving active content in the page. Also a
normal document keeps its headings, lists, links and images. Needs the corpora of the shared test
data beside the repository (RVB_TESTDATA overrides); the stand-in answers on HOST_API.
RVB_CORPUS_STRIDE=1 runs every payload (make test-long); the default takes every eighth."""

import json
import os
import time
import unittest

from host import BINARY, ORIGIN, ROOT, HostTest, host_env
from stand_in import SIM, SeededStandIn, sim_control
from webdriver import Session, WebDriverError

CORPUS_STRIDE = max(1, int(os.environ.get("RVB_CORPUS_STRIDE", "8")))
with open(os.path.join(ROOT, "web", "e2e", "xss-survivors.js")) as f:
    SURVIVORS = f.read()

# Armed right after the document loads; the stand-in answers the page's content request late, so
# the hooks are in place before the content arrives (the result says whether they were).
ARM = """
window.__hits = [];
const record = (name) => function () { window.__hits.push(name); };
for (const name of ['alert', 'confirm', 'prompt', 'print', 'open']) window[name] = record(name);
document.write = record('document.write');
document.writeln = record('document.writeln');
addEventListener('securitypolicyviolation', (e) => window.__hits.push('csp:' + e.effectiveDirective + ' ' + e.blockedURI), true);
window.__resourcesBefore = performance.getEntriesByType('resource').length;
return !document.querySelector('.legal-content');
"""

CHECK = SURVIVORS + """
const box = document.querySelector('.legal-content');
const images = [...box.querySelectorAll('img')].map((img) => img.src);
const resources = performance.getEntriesByType('resource').slice(window.__resourcesBefore)
  .map((r) => ({ name: r.name, type: r.initiatorType }));
return { left: survivors(box), hits: window.__hits, images, resources, html: box.innerHTML.slice(0, 300) };
"""


def find_testdata():
    if os.environ.get("RVB_TESTDATA"):
        return os.environ["RVB_TESTDATA"]
    directory = ROOT
    while True:
        candidate = os.path.join(directory, "..", "shared", "testdata")
        if os.path.isdir(os.path.join(candidate, "xss-dompurify-fixtures")):
            return os.path.abspath(candidate)
        parent = os.path.dirname(directory)
        if parent == directory:
            return None
        directory = parent


def load_payloads(testdata):
    def read(path):
        with open(os.path.join(testdata, path)) as f:
            return json.load(f)
    payloads = [(f"dompurify#{i}", c["payload"]) for i, c in enumerate(read("xss-dompurify-fixtures/expect.json"))]
    for v in read("xss-h5sc-html5sec/h5sc-vectors.json"):
        payloads.append((f"h5sc#{v['id']}", v["payload"]))
        if (v.get("attachment") or {}).get("raw"):
            payloads.append((f"h5sc#{v['id']}/attachment", v["attachment"]["raw"]))
    for i, c in enumerate(read("xss-owasp-filter-evasion/owasp-xss-filter-evasion.json")):
        payloads.append((f"owasp#{i}", c["payload"]))
        if c.get("payload_nbsp_to_space"):
            payloads.append((f"owasp#{i}/spaces", c["payload_nbsp_to_space"]))
    return payloads


def unexpected_resources(result):
    kept = set(result["images"])
    api = SIM + "/api/"
    return [r for r in result["resources"]
            if not (r["type"] == "img" and r["name"] in kept) and not (r["type"] in ("fetch", "xmlhttprequest") and r["name"].startswith(api))]


def unexpected_hits(result):
    # The content policy refusing a kept image (http:, another scheme) is the policy at work,
    # not script: only image refusals of kept images are expected.
    kept = set(result["images"])
    return [h for h in result["hits"] if not (h.startswith("csp:img-src ") and h.split(" ", 1)[1] in kept)]


def settle_on_sign_in(session):
    """The start document sends a visitor on to /login once it has asked the vault for a session; a
    navigation the test starts before then is cancelled by that redirect. So go to /login first and
    wait for its form: from there the test's own navigations stand."""
    session.get(ORIGIN + "/login")
    session.wait_for("return document.querySelectorAll('input[type=password]').length > 0", timeout=30)


class ServiceHtmlTest(SeededStandIn, HostTest):
    @classmethod
    def setUpClass(cls):
        cls.testdata = find_testdata()
        if cls.testdata is None:
            raise RuntimeError("the XSS corpora of shared/testdata were not found beside the repository (set RVB_TESTDATA)")
        super().setUpClass()

    def setUp(self):
        super().setUp()
        sim_control("POST", "/failures", {"rules": [{"method": "GET", "path": "/public/cms", "delayMs": 150}]})

    def show(self, session, html):
        sim_control("POST", "/content", {"entries": [{"key": "help_page", "locale": "en", "title": "Corpus", "content": html}]})
        session.get(ORIGIN + "/help")
        self.assertEqual(session.url(), ORIGIN + "/help")
        armed = session.execute(ARM)
        session.wait_for("return !!document.querySelector('.legal-content')", timeout=20)
        # Let image loads and their error handlers settle before reading what happened.
        session.execute_async("const done = arguments[arguments.length - 1];"
                              "Promise.all([...document.images].map((i) => i.complete ? 0 : new Promise((r) => { i.onload = r; i.onerror = r; })))"
                              ".then(() => requestAnimationFrame(() => setTimeout(done, 0)));")
        result = session.execute(CHECK)
        result["armed"] = armed
        return result

    def test_no_corpus_payload_runs_script_or_loads_more_than_kept_images(self):
        payloads = load_payloads(self.testdata)
        self.assertGreaterEqual(len(payloads), 223 + 149 + 218)
        # One page load per payload makes the whole corpus a long run (`make test-long`);
        # the default suite takes every CORPUS_STRIDE-th payload of each corpus in turn.
        payloads = payloads[::CORPUS_STRIDE]
        session = Session(BINARY, host_env(self.home))
        settle_on_sign_in(session)
        failures, unarmed = [], []
        started = time.time()
        try:
            for payload_id, html in payloads:
                try:
                    result = self.show(session, html)
                except WebDriverError as error:
                    # A payload's alert() shows a dialog that turns the next command into this error.
                    if "alert" in str(error).lower():
                        failures.append((payload_id, "a dialog opened"))
                        session.get(ORIGIN + "/help")
                        continue
                    raise
                if not result["armed"]:
                    unarmed.append(payload_id)
                problems = {"left": result["left"], "hits": unexpected_hits(result), "requests": unexpected_resources(result)}
                if any(problems.values()):
                    failures.append((payload_id, problems, result["html"]))
        finally:
            session.close()
        print(f"\nxss corpora in the host: {len(payloads)} payloads in {time.time() - started:.0f} s; "
              f"hooks armed before the content for {len(payloads) - len(unarmed)}")
        self.assertEqual(failures, [])
        self.assertLessEqual(len(unarmed), len(payloads) // 20, f"content arrived before the hooks: {unarmed[:20]}")

    def test_a_normal_document_keeps_headings_lists_links_and_images(self):
        document = ("<h1>Help</h1><p>Intro <strong>text</strong>.</p><h2>Tapping</h2><ul><li>one</li><li>two</li></ul>"
                    "<ol><li>first</li></ol><p><a href=\"https://ravelbloom.example/faq\" target=\"_blank\">FAQ</a></p>"
                    "<p><img src=\"data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==\" alt=\"dot\"></p>")
        session = Session(BINARY, host_env(self.home))
        try:
            settle_on_sign_in(session)
            result = self.show(session, document)
            shown = session.execute("""
                const box = document.querySelector('.legal-content');
                const link = box.querySelector('a');
                return { tags: [...box.querySelectorAll('*')].map((e) => e.localName),
                         link: [link.getAttribute('href'), link.getAttribute('target'), link.getAttribute('rel')],
                         alt: box.querySelector('img').alt, loaded: box.querySelector('img').naturalWidth };""")
        finally:
            session.close()
        self.assertEqual(shown["tags"], ["h1", "p", "strong", "h2", "ul", "li", "li", "ol", "li", "p", "a", "p", "img"])
        self.assertEqual(shown["link"], ["https://ravelbloom.example/faq", "_blank", "noopener noreferrer"])
        self.assertEqual([shown["alt"], shown["loaded"]], ["dot", 1])
        self.assertEqual(unexpected_hits(result), [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
