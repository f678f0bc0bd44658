#!/usr/bin/python3
"""Builds the guide PDFs the editor's Manuals menu opens, as docs/manual/guides.txt
names them: the user guide and the quick guide in English, German and Japanese,
each dark (light text on the panel's colour, "_D") and for print (dark on white).
Markdown sources in docs/manual are set with WeasyPrint; the pictures come from docs/.

usage: build-manuals.py OUTDIR"""
import pathlib
import re
import sys

import markdown
from weasyprint import HTML

ROOT = pathlib.Path(__file__).resolve().parent.parent
MANUAL = ROOT / "docs" / "manual"
LANGUAGES = {"EN": "en", "DE": "de", "JA": "ja"}
DOCUMENTS = {"User Guide": "user-guide.md", "Quick Guide": "quick-guide.md"}
NAME = re.compile(r"^.* (User Guide|Quick Guide)-(EN|DE|JA)(_D)?\.pdf$")


def guides():
    """(file name, kind, language suffix, dark) for every guide the list names."""
    for line in (MANUAL / "guides.txt").read_text(encoding="utf-8").splitlines():
        if line.strip() and not line.startswith("#"):
            kind, suffix, dark = NAME.match(line.strip()).groups()
            yield line.strip(), kind, suffix, dark is not None


def page(source: pathlib.Path, language: str, dark: bool, quick: bool) -> str:
    text = source.read_text(encoding="utf-8")
    if language == "ja":
        # Japanese has no spaces between words: a line break inside a paragraph joins.
        text = re.sub(r"(?<=[^\x00-\x7f])\n(?=[^\x00-\x7f])", "", text)
    body = markdown.markdown(text, extensions=["tables"])
    # The signal-flow diagram inline, drawn in the variant's text colour.
    ink = "#dfe3e7" if dark else "#1c1f23"
    flow = (MANUAL / "signal-flow.svg").read_text(encoding="utf-8").replace("currentColor", ink)
    body = re.sub(r'<img [^>]*src="\.\./signal-flow\.svg"[^>]*>', lambda _: f'<div class="signal-flow">{flow}</div>', body)
    classes = "dark" if dark else "print"
    # The page itself takes the variant's colour (custom properties do not reach @page).
    paper = "#1e2125" if dark else "#ffffff"
    return (f'<!DOCTYPE html><html lang="{language}" class="{classes}"><head><meta charset="utf-8">'
            f'<link rel="stylesheet" href="../manual.css"><style>@page {{ background: {paper}; }}</style></head>'
            f'<body class="{"quick" if quick else "guide"}">{body}</body></html>')


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for file_name, kind, suffix, dark in guides():
        language = LANGUAGES[suffix]
        source = MANUAL / language / DOCUMENTS[kind]
        target = out / file_name
        html = page(source, language, dark, kind == "Quick Guide")
        partial = target.with_name("." + target.name + ".part")
        HTML(string=html, base_url=str(source)).write_pdf(partial)
        partial.replace(target)  # complete files only
        print(target)
    return 0


if __name__ == "__main__":
    sys.exit(main())
