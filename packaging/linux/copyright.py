#!/usr/bin/env python3
"""Writes the package's machine-readable copyright file to standard output:
the program itself, the UI fonts, and every npm package the UI build can
bundle into the program (the production dependencies of web/package.json and
theirs, as installed in web/node_modules).

    copyright.py <repository root> <product name> <contact> <website> <year>
"""

import json
import os
import re
import sys
import textwrap

FORMAT = "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"

# The project publishes no licence of its own: no rights are granted beyond using the program.
PROPRIETARY = "All rights reserved."

MIT = """\
Permission is hereby granted, free of charge, to any person obtaining a copy
of this software and associated documentation files (the "Software"), to deal
in the Software without restriction, including without limitation the rights
to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
copies of the Software, and to permit persons to whom the Software is
furnished to do so, subject to the following conditions:

The above copyright notice and this permission notice shall be included in all
copies or substantial portions of the Software.

THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE
AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER
LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,
OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE
SOFTWARE."""

ISC = """\
Permission to use, copy, modify, and/or distribute this software for any
purpose with or without fee is hereby granted, provided that the above
copyright notice and this permission notice appear in all copies.

THE SOFTWARE IS PROVIDED "AS IS" AND THE AUTHOR DISCLAIMS ALL WARRANTIES
WITH REGARD TO THIS SOFTWARE INCLUDING ALL IMPLIED WARRANTIES OF
MERCHANTABILITY AND FITNESS. IN NO EVENT SHALL THE AUTHOR BE LIABLE FOR
ANY SPECIAL, DIRECT, INDIRECT, OR CONSEQUENTIAL DAMAGES OR ANY DAMAGES
WHATSOEVER RESULTING FROM LOSS OF USE, DATA OR PROFITS, WHETHER IN AN
ACTION OF CONTRACT, NEGLIGENCE OR OTHER TORTIOUS ACTION, ARISING OUT OF
OR IN CONNECTION WITH THE USE OR PERFORMANCE OF THIS SOFTWARE."""

BSD_CONDITIONS = """\
Redistribution and use in source and binary forms, with or without
modification, are permitted provided that the following conditions are met:

1. Redistributions of source code must retain the above copyright notice,
   this list of conditions and the following disclaimer.

2. Redistributions in binary form must reproduce the above copyright notice,
   this list of conditions and the following disclaimer in the documentation
   and/or other materials provided with the distribution.
"""

BSD_ENDORSEMENT = """
3. Neither the name of the copyright holder nor the names of its contributors
   may be used to endorse or promote products derived from this software
   without specific prior written permission.
"""

BSD_DISCLAIMER = """
THIS SOFTWARE IS PROVIDED BY THE COPYRIGHT HOLDERS AND CONTRIBUTORS "AS IS"
AND ANY EXPRESS OR IMPLIED WARRANTIES, INCLUDING, BUT NOT LIMITED TO, THE
IMPLIED WARRANTIES OF MERCHANTABILITY AND FITNESS FOR A PARTICULAR PURPOSE
ARE DISCLAIMED. IN NO EVENT SHALL THE COPYRIGHT HOLDER OR CONTRIBUTORS BE
LIABLE FOR ANY DIRECT, INDIRECT, INCIDENTAL, SPECIAL, EXEMPLARY, OR
CONSEQUENTIAL DAMAGES (INCLUDING, BUT NOT LIMITED TO, PROCUREMENT OF
SUBSTITUTE GOODS OR SERVICES; LOSS OF USE, DATA, OR PROFITS; OR BUSINESS
INTERRUPTION) HOWEVER CAUSED AND ON ANY THEORY OF LIABILITY, WHETHER IN
CONTRACT, STRICT LIABILITY, OR TORT (INCLUDING NEGLIGENCE OR OTHERWISE)
ARISING IN ANY WAY OUT OF THE USE OF THIS SOFTWARE, EVEN IF ADVISED OF THE
POSSIBILITY OF SUCH DAMAGE."""

BSD_2_CLAUSE = BSD_CONDITIONS + BSD_DISCLAIMER
BSD_3_CLAUSE = BSD_CONDITIONS + BSD_ENDORSEMENT + BSD_DISCLAIMER

ZERO_BSD = """\
Permission to use, copy, modify, and/or distribute this software for any
purpose with or without fee is hereby granted.

THE SOFTWARE IS PROVIDED "AS IS" AND THE AUTHOR DISCLAIMS ALL WARRANTIES WITH
REGARD TO THIS SOFTWARE INCLUDING ALL IMPLIED WARRANTIES OF MERCHANTABILITY
AND FITNESS. IN NO EVENT SHALL THE AUTHOR BE LIABLE FOR ANY SPECIAL, DIRECT,
INDIRECT, OR CONSEQUENTIAL DAMAGES OR ANY DAMAGES WHATSOEVER RESULTING FROM
LOSS OF USE, DATA OR PROFITS, WHETHER IN AN ACTION OF CONTRACT, NEGLIGENCE OR
OTHER TORTIOUS ACTION, ARISING OUT OF OR IN CONNECTION WITH THE USE OR
PERFORMANCE OF THIS SOFTWARE."""

# Licences Debian ships in full; the copyright file points at them.
COMMON = {
    "Apache-2.0": "/usr/share/common-licenses/Apache-2.0",
    "MPL-2.0": "/usr/share/common-licenses/MPL-2.0",
}
TEXTS = {"MIT": MIT, "ISC": ISC, "BSD-3-Clause": BSD_3_CLAUSE, "BSD-2-Clause": BSD_2_CLAUSE, "0BSD": ZERO_BSD}

# "Copyright (c) holder", "Copyright © holder" or "Copyright 2020 holder"; not the licence's own prose.
COPYRIGHT_LINE = re.compile(r"^\s*Copyright\s+(?:(?:\([cC]\)|©)\s*(.+\S)|(\d.*\S))\s*$")


def field_text(text):
    """A multi-line field value: each line indented, blank lines as " ."."""
    return "\n".join(" " + line if line.strip() else " ." for line in text.rstrip().splitlines())


def bundled_packages(web):
    """(name, version, licence, folder) of the production dependency tree, resolved as Node does."""
    seen = {}

    def find(name, start):
        folder = start
        while True:
            candidate = os.path.join(folder, "node_modules", name)
            if os.path.isfile(os.path.join(candidate, "package.json")):
                return candidate
            parent = os.path.dirname(folder)
            if parent == folder:
                return None
            folder = parent

    def walk(name, start):
        folder = find(name, start)
        if folder is None:
            return  # an optional dependency that is not installed is not bundled either
        folder = os.path.realpath(folder)
        if folder in seen:
            return
        with open(os.path.join(folder, "package.json")) as f:
            manifest = json.load(f)
        seen[folder] = (manifest["name"], manifest.get("version", ""), manifest.get("license", ""), folder)
        optional_peers = manifest.get("peerDependenciesMeta", {})
        for dependency in manifest.get("dependencies", {}):
            walk(dependency, folder)
        for dependency in manifest.get("peerDependencies", {}):
            if not optional_peers.get(dependency, {}).get("optional"):
                walk(dependency, folder)

    with open(os.path.join(web, "package.json")) as f:
        for dependency in json.load(f).get("dependencies", {}):
            walk(dependency, web)
    return sorted(seen.values())


def copyright_holders(folder, name):
    holders = []
    for entry in sorted(os.listdir(folder)):
        if not re.match(r"(licen[cs]e|copying)", entry, re.IGNORECASE):
            continue
        with open(os.path.join(folder, entry), errors="replace") as f:
            for line in f:
                match = COPYRIGHT_LINE.match(line)
                # The Apache licence's appendix template is no holder.
                holder = match and (match.group(1) or match.group(2))
                if holder and "[" not in holder and holder not in holders:
                    holders.append(holder)
    return holders or [f"the {name} authors"]


def licence_file_text(folder):
    """The text of the licence file a package ships, if it ships one."""
    for entry in sorted(os.listdir(folder)):
        if entry.upper().startswith(("LICENSE", "LICENCE")) and os.path.isfile(os.path.join(folder, entry)):
            with open(os.path.join(folder, entry), errors="replace") as f:
                return f.read()
    return None


def spdx_names(expression):
    return re.findall(r"[A-Za-z0-9.+-]+", expression.replace(" OR ", " ").replace(" AND ", " "))


def main():
    root, product, contact, website, year = sys.argv[1:6]
    web = os.path.join(root, "web")
    out = [f"Format: {FORMAT}", f"Upstream-Name: {product}", f"Upstream-Contact: {contact}", f"Source: {website}", ""]
    out += ["Files: *", f"Copyright: {year} {product}", "License: proprietary", ""]

    with open(os.path.join(web, "pages", "public", "fonts", "OFL-Inter.txt")) as f:
        ofl = f.read()
    font_holders = sorted({(m.group(1) or m.group(2)).split(" Inter-")[0].strip().rstrip(":")
                           for m in map(COPYRIGHT_LINE.match, ofl.splitlines()) if m})
    out += ["Files: web/pages/public/fonts/*", "Copyright: " + "\n ".join(font_holders), "License: OFL-1.1",
            "Comment: Inter (regular, medium and bold weights), built into the program's user interface.", ""]

    used = {"proprietary", "OFL-1.1"}
    for name, version, licence, folder in bundled_packages(web):
        if not licence:
            raise SystemExit(f"copyright.py: {name} names no licence")
        see = re.match(r"SEE LICEN[CS]E IN (\S+)", licence)
        if see:
            # A licence of the package's own: its file's text, under the package's name.
            licence = re.sub(r"[^A-Za-z0-9.+-]+", "-", name.strip("@")) + "-licence"
            with open(os.path.join(folder, see.group(1))) as f:
                TEXTS.setdefault(licence, f.read())
        names = spdx_names(licence)
        for missing in [n for n in names if n not in TEXTS and n not in COMMON]:
            # A licence we hold no text of: the text the package ships.
            text = licence_file_text(folder)
            if text is None:
                raise SystemExit(f"copyright.py: no licence text known for {name}: {missing}")
            TEXTS[missing] = text
        used.update(names)
        licence = licence.strip("()")
        out += [f"Files: web/node_modules/{name}/*", "Copyright: " + "\n ".join(copyright_holders(folder, name)),
                f"License: {licence.replace(' OR ', ' or ').replace(' AND ', ' and ')}",
                f"Comment: {name} {version}, bundled into the program's user interface.", ""]

    out += ["License: proprietary", field_text(PROPRIETARY), ""]
    ofl_text = ofl[ofl.index("SIL OPEN FONT LICENSE"):] if "SIL OPEN FONT LICENSE" in ofl else ofl
    out += ["License: OFL-1.1", field_text(textwrap.dedent(ofl_text)), ""]
    for name in sorted(used - {"proprietary", "OFL-1.1"}):
        if name in COMMON:
            out += [f"License: {name}", f" On Debian systems, the complete text of this licence is in {COMMON[name]}.", ""]
        else:
            out += [f"License: {name}", field_text(TEXTS[name]), ""]
    sys.stdout.write("\n".join(out).rstrip() + "\n")


if __name__ == "__main__":
    main()
