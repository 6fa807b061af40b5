#!/usr/bin/env python3
"""check_caption_html.py FILE: reads a caption table page with html.parser and
prints its table as JSON (a list of rows, each a list of cell texts, a "<br>"
read as a line feed). Exits 1, saying why, when the page is not well formed:
an unclosed or stray table, row or cell, or no UTF-8 charset."""
import json
import sys
from html.parser import HTMLParser


class TableReader(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.open = []
        self.rows = []
        self.cell = None
        self.charset = None
        self.errors = []

    def handle_starttag(self, tag, attrs):
        if tag == "meta":
            self.charset = dict(attrs).get("charset")
        elif tag == "br" and self.cell is not None:
            self.cell.append("\n")
        elif tag in ("table", "tr", "td"):
            parent = {"table": None, "tr": "table", "td": "tr"}[tag]
            if (self.open[-1] if self.open else None) != parent:
                self.errors.append(f"<{tag}> inside {self.open}")
            self.open.append(tag)
            if tag == "tr":
                self.rows.append([])
            if tag == "td":
                self.cell = []

    def handle_endtag(self, tag):
        if tag in ("table", "tr", "td"):
            if not self.open or self.open[-1] != tag:
                self.errors.append(f"</{tag}> closes {self.open}")
                return
            self.open.pop()
            if tag == "td":
                self.rows[-1].append("".join(self.cell))
                self.cell = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell.append(data)
        elif data.strip() and self.open:
            self.errors.append(f"text {data!r} outside a cell")


def main():
    with open(sys.argv[1], "rb") as page:
        text = page.read().decode("utf-8")
    reader = TableReader()
    reader.feed(text)
    reader.close()
    if reader.open:
        reader.errors.append(f"left open: {reader.open}")
    if (reader.charset or "").lower() != "utf-8":
        reader.errors.append(f"charset {reader.charset!r}")
    if not text.lstrip().lower().startswith("<!doctype html>"):
        reader.errors.append("no doctype")
    if reader.errors:
        print("; ".join(reader.errors), file=sys.stderr)
        return 1
    print(json.dumps(reader.rows, ensure_ascii=False))
    return 0


if __name__ == "__main__":
    sys.exit(main())
