"""The UI inside the real host, signed in as the stand-in's demo account: the sign-in as a user
makes it, and a tab of the main page opened from its navigation."""

import json

from host import ORIGIN

DEMO_EMAIL = "demo@ravelbloom.example"
DEMO_PASSWORD = "ravelbloom-demo"

# React keeps input values in its own state: set them through the native setter.
SIGN_IN = """
const [email, password] = arguments;
const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
const fill = (input, value) => { setter.call(input, value); input.dispatchEvent(new Event('input', { bubbles: true })); };
const inputs = [...document.querySelectorAll('input')];
fill(inputs.find((i) => i.type === 'email' || i.autocomplete === 'email' || /email/i.test(i.id + i.name)), email);
fill(inputs.find((i) => i.type === 'password'), password);
[...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Log In').click();
"""


def sign_in(session, email=DEMO_EMAIL, password=DEMO_PASSWORD):
    """Signs in on the sign-in page and waits for the main page."""
    session.get(ORIGIN + "/login")
    session.wait_for("return document.querySelectorAll('input[type=password]').length > 0")
    session.execute(SIGN_IN, email, password)
    session.wait_for("return location.pathname === '/' && document.readyState === 'complete'")


def open_tab(session, label):
    """Presses the main navigation's button whose text holds the label, once it shows."""
    session.wait_for("const b = [...document.querySelectorAll('nav button')]"
                     f".find((n) => n.textContent.includes({json.dumps(label)})); b?.click(); return !!b;")
