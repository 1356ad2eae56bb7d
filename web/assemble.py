"""Puts the page together: web/page.html with its style, its scripts, the
worker (the compiled checker and web/worker.js), and the build's cty.dat with
its licence notice, into one self-contained HTML file.

Usage: assemble.py MODULE.js CTY.DAT COPYRIGHT OUT.html
"""
import base64
import html
import os
import re
import sys

here = os.path.dirname(os.path.abspath(__file__))


def read(name):
    with open(os.path.join(here, name), encoding="utf-8") as f:
        return f.read()


def script_text(text, what):
    # Inside <script> the HTML parser only looks for "</script" and "<!--";
    # neither may stand in what is inlined.
    for bad in ("</script", "<!--"):
        if bad in text.lower():
            sys.exit("assemble: %s holds %r" % (what, bad))
    return text


def mit_notice(copyright_path):
    """The copyright line and the MIT licence text of the country files, as
    the package's machine-readable copyright file gives them."""
    text = open(copyright_path, encoding="utf-8").read()
    holder = re.search(r"^Files: \*\nCopyright: (.*)$", text, re.M).group(1)
    body = re.search(r"^License: MIT\n((?: .*\n?)+)", text, re.M).group(1)
    lines = [l[1:] for l in body.splitlines()]
    return holder, "\n".join("" if l == "." else l for l in lines)


def main():
    module_path, cty_path, copyright_path, out_path = sys.argv[1:5]
    module = open(module_path, encoding="utf-8").read()
    cty = open(cty_path, "rb").read()
    holder, licence = mit_notice(copyright_path)
    worker = script_text(module + "\n" + read("worker.js"), "the worker")
    page_scripts = "\n".join(
        script_text(read(n), n)
        for n in ("texts.js", "cp437.js", "zip.js", "chart.js", "page.js"))
    parts = {
        "STYLE": read("page.css"),
        "WORKER": worker,
        "CTY": base64.b64encode(cty).decode("ascii"),
        "CTY_NOTICE": html.escape(holder + "\n\n" + licence),
        "SCRIPT": page_scripts,
    }
    page = read("page.html")
    # One pass, so that nothing inlined is read as a placeholder.
    page = re.sub(r"@@([A-Z_]+)@@", lambda m: parts[m.group(1)], page)
    with open(out_path, "w", encoding="utf-8") as f:
        f.write(page)


main()
