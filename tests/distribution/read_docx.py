#!/usr/bin/python3
# Opens a .docx with python-docx and prints what it holds, one "key=value"
# line each: the title and description paragraphs, then per table row its
# pictures, its figure label, its captions' texts and which of them run
# right to left.
import sys

import docx
from docx.oxml.ns import qn

document = docx.Document(sys.argv[1])
body = [p for p in document.paragraphs]
print(f"title={body[0].text}")
print(f"title.style={body[0].style.name}")
print(f"description={body[1].text if len(body) > 1 and body[1].style.name == 'Description' else ''}")
print(f"tables={len(document.tables)}")
print(f"inline_shapes={len(document.inline_shapes)}")
if document.inline_shapes:
    shape = document.inline_shapes[0]
    print(f"picture1.pt={shape.width.pt:g}x{shape.height.pt:g}")
print(f"core.title={document.core_properties.title}")
section = document.sections[0]
print(f"page.mm={section.page_width.mm:.0f}x{section.page_height.mm:.0f}")
if document.tables:
    table = document.tables[0]
    print(f"rows={len(table.rows)}")
    print(f"table.rtl={table._tbl.tblPr.find(qn('w:bidiVisual')) is not None}")
    for i, row in enumerate(table.rows):
        picture_cell, text_cell = row.cells[0], row.cells[1]
        pictures = len(picture_cell._tc.findall('.//' + qn('pic:pic')))
        label = " ".join(p.text for p in picture_cell.paragraphs if p.text)
        captions = [p.text for p in text_cell.paragraphs if p.text]
        rtl = ["rtl" if p._p.pPr is not None and p._p.pPr.find(qn('w:bidi')) is not None
               else "ltr" for p in text_cell.paragraphs if p.text]
        print(f"row{i}.pictures={pictures}")
        print(f"row{i}.label={label}")
        print(f"row{i}.captions={' | '.join(captions)}")
        print(f"row{i}.direction={' '.join(rtl)}")
