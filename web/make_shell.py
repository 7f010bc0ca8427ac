#!/usr/bin/env python3
"""Writes the page's shell with the window font embedded: VL PGothic cut down
to printable ASCII (all the page ever shows), so every machine lays the form
out alike and the page stays one file.

    make_shell.py <shell template> <VL-PGothic-Regular.ttf> <output>
"""
import base64
import io
import sys

from fontTools import subset

template, font_path, output = sys.argv[1:]
options = subset.Options()
options.name_IDs = ["*"]  # the copyright and licence names stay with the font
options.drop_tables.append("FFTM")  # FontForge's time stamps
font = subset.load_font(font_path, options)
subsetter = subset.Subsetter(options)
subsetter.populate(unicodes=range(0x20, 0x7F))
subsetter.subset(font)
data = io.BytesIO()
font.save(data)
with open(template, encoding="utf-8") as source:
    page = source.read().replace("@FORM_FONT_BASE64@", base64.b64encode(data.getvalue()).decode("ascii"))
with open(output, "w", encoding="utf-8") as target:
    target.write(page)
