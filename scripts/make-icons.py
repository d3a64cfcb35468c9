#!/usr/bin/env python3
"""Writes Brelto's own toolbar and menu icons to resources/icons/.

The icons cover what freedesktop icon themes have no name for (table, row and cell
operations, form fields, HTML snippets). They are drawn on a 16x16 grid with the
Tango palette, so they sit well next to the themed icons. Edit the drawings here and
run the script again; the SVG files are generated, not edited by hand.
"""
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "icons")

# Tango palette
INK = "#2e3436"
GREY = "#888a85"
LIGHT = "#d3d7cf"
PAPER = "#ffffff"
BLUE = "#3465a4"
SKY = "#729fcf"
PALE_BLUE = "#dbe7f4"
GREEN = "#4e9a06"
LIME = "#73d216"
RED = "#cc0000"
ROSE = "#ef2929"
ORANGE = "#ce5c00"
AMBER = "#fcaf3e"
PALE_AMBER = "#fde9c9"
PURPLE = "#75507b"
LILAC = "#ad7fa8"
YELLOW = "#edd400"
FONT = "DejaVu Sans"


def svg(*parts):
    body = "".join(parts)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" '
            'viewBox="0 0 16 16">' + body + "</svg>\n")


def rect(x, y, w, h, fill="none", stroke=None, sw=1, rx=0, dash=None):
    s = f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{fill}"'
    if stroke:
        s += f' stroke="{stroke}" stroke-width="{sw}"'
    if rx:
        s += f' rx="{rx}"'
    if dash:
        s += f' stroke-dasharray="{dash}"'
    return s + "/>"


def line(x1, y1, x2, y2, stroke=INK, sw=1, cap="butt"):
    return (f'<line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" stroke="{stroke}" '
            f'stroke-width="{sw}" stroke-linecap="{cap}"/>')


def path(d, fill="none", stroke=None, sw=1, join="miter", cap="butt"):
    s = f'<path d="{d}" fill="{fill}"'
    if stroke:
        s += (f' stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="{join}" '
              f'stroke-linecap="{cap}"')
    return s + "/>"


def circle(cx, cy, r, fill="none", stroke=None, sw=1):
    s = f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}"'
    if stroke:
        s += f' stroke="{stroke}" stroke-width="{sw}"'
    return s + "/>"


def text(x, y, s, size, fill=INK, weight="bold", anchor="middle", family=FONT, style="normal"):
    s = s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    return (f'<text x="{x}" y="{y}" font-family="{family}" font-size="{size}" '
            f'font-weight="{weight}" font-style="{style}" text-anchor="{anchor}" '
            f'fill="{fill}">{s}</text>')


# ---- building blocks -------------------------------------------------------

def page(x=2.5, y=0.5, w=11, h=15):
    """A sheet of paper with a folded corner."""
    return (path(f"M{x} {y}h{w - 3}l3 3v{h - 3}h-{w}z", PAPER, GREY)
            + path(f"M{x + w - 3} {y}v3h3", "none", GREY))


def text_lines(x1, x2, ys, color=GREY):
    return "".join(line(x1, y, x2, y, color) for y in ys)


def table(x=0.5, y=1.5, w=12, h=12, rows=3, cols=3, fill_cells=()):
    """A table grid with a blue header row; fill_cells: (row, col, colour)."""
    cw, rh = w / cols, h / rows
    parts = [rect(x, y, w, h, PAPER)]
    parts.append(rect(x, y, w, rh, SKY))
    for (r, c, colour) in fill_cells:
        parts.append(rect(x + c * cw, y + r * rh, cw, rh, colour))
    for i in range(1, cols):
        parts.append(line(x + i * cw, y, x + i * cw, y + h, GREY))
    for i in range(1, rows):
        parts.append(line(x, y + i * rh, x + w, y + i * rh, GREY))
    parts.append(rect(x, y, w, h, "none", BLUE))
    return "".join(parts)


def row_fill(r, colour, cols=3):
    return tuple((r, c, colour) for c in range(cols))


def badge_plus(cx=12, cy=12):
    return (circle(cx, cy, 3.5, GREEN, PAPER, 1)
            + line(cx - 2, cy, cx + 2, cy, PAPER, 1.4) + line(cx, cy - 2, cx, cy + 2, PAPER, 1.4))


def badge_minus(cx=12, cy=12):
    return circle(cx, cy, 3.5, RED, PAPER, 1) + line(cx - 2, cy, cx + 2, cy, PAPER, 1.4)


def badge_cross(cx=12, cy=12):
    return (circle(cx, cy, 3.5, RED, PAPER, 1)
            + line(cx - 1.6, cy - 1.6, cx + 1.6, cy + 1.6, PAPER, 1.3)
            + line(cx - 1.6, cy + 1.6, cx + 1.6, cy - 1.6, PAPER, 1.3))


def badge_check(cx=12, cy=12):
    return (circle(cx, cy, 3.5, GREEN, PAPER, 1)
            + path(f"M{cx - 2} {cy}l1.4 1.5l2.6 -3", "none", PAPER, 1.3, "round", "round"))


def selection_frame(x, y, w, h, colour=ORANGE):
    return rect(x, y, w, h, "none", colour, 1, dash="2,1")


def field(x, y, w, h, fill=PAPER):
    return rect(x, y, w, h, fill, GREY)


def form_sheet():
    return (rect(0.5, 0.5, 15, 15, "#eeeeec", GREY, rx=1)
            + field(2.5, 3.5, 11, 3) + rect(8.5, 9.5, 5, 3, LIGHT, INK, rx=1))


def window_frame():
    return (rect(0.5, 1.5, 15, 13, PAPER, INK, rx=1)
            + rect(1, 2, 14, 2.5, SKY) + line(0.5, 4.5, 15.5, 4.5, INK))


# ---- the icons ----------------------------------------------------------------

ICONS = {}

# tables
ICONS["table-new"] = svg(table(), badge_plus())
ICONS["table-select"] = svg(table(1.5, 2.5, 12, 11), selection_frame(0.5, 1.5, 14, 13))
ICONS["table-delete"] = svg(table(), badge_cross())
ICONS["table-row-select"] = svg(table(fill_cells=row_fill(1, AMBER)),
                                selection_frame(0.5, 5.5, 12, 4))
ICONS["table-row-insert"] = svg(table(fill_cells=row_fill(1, "#b6e089")), badge_plus())
ICONS["table-row-delete"] = svg(table(fill_cells=row_fill(1, "#f5a3a3")), badge_minus())
ICONS["table-cell-select"] = svg(table(fill_cells=((1, 1, AMBER),)),
                                 selection_frame(4.5, 5.5, 4, 4))
ICONS["table-cell-insert"] = svg(table(fill_cells=((1, 1, "#b6e089"),)), badge_plus())
ICONS["table-cell-delete"] = svg(table(fill_cells=((1, 1, "#f5a3a3"),)), badge_cross())
ICONS["table-cells-merge"] = svg(
    rect(0.5, 3.5, 15, 9, PAPER, BLUE), line(8, 3.5, 8, 12.5, GREY, 1),
    path("M2 8h4M4 6l2 2l-2 2", "none", GREEN, 1.2, "round", "round"),
    path("M14 8h-4M12 6l-2 2l2 2", "none", GREEN, 1.2, "round", "round"))
ICONS["table-cell-split"] = svg(
    rect(0.5, 3.5, 15, 9, PAPER, BLUE), line(8, 3.5, 8, 12.5, RED, 1),
    path("M6 8h-4M4 6l-2 2l2 2", "none", BLUE, 1.2, "round", "round"),
    path("M10 8h4M12 6l2 2l-2 2", "none", BLUE, 1.2, "round", "round"))

# block and inline containers
ICONS["insert-div"] = svg(rect(0.5, 2.5, 15, 11, PALE_BLUE, BLUE, dash="2,1"),
                          text_lines(3, 13, (5.5, 8.5), BLUE), line(3, 11.5, 9, 11.5, BLUE))
ICONS["div-select"] = svg(rect(2.5, 3.5, 11, 9, PALE_BLUE, BLUE),
                          text_lines(4.5, 11.5, (6.5, 9.5), BLUE),
                          selection_frame(0.5, 1.5, 15, 13))
ICONS["insert-span"] = svg(line(0.5, 8.5, 3, 8.5, GREY), line(13, 8.5, 15.5, 8.5, GREY),
                           rect(3.5, 5.5, 9, 6, PALE_AMBER, ORANGE, dash="2,1"),
                           line(5.5, 8.5, 10.5, 8.5, ORANGE))
ICONS["insert-iframe"] = svg(window_frame(), rect(3.5, 6.5, 9, 6, PALE_BLUE, BLUE),
                             line(4.5, 8.5, 11.5, 8.5, SKY), line(4.5, 10.5, 9.5, 10.5, SKY))
ICONS["insert-frameset"] = svg(window_frame(), rect(1, 5, 4.5, 9, PALE_BLUE),
                               line(5.5, 4.5, 5.5, 14.5, INK), line(5.5, 9.5, 15.5, 9.5, INK))

# text snippets
ICONS["insert-script"] = svg(page(), text(8, 12, "{ }", 7.5, PURPLE))
ICONS["insert-doctype"] = svg(page(), text(8, 12, "<!", 8, BLUE))
ICONS["insert-style"] = svg(
    path("M10.5 1.5l4 4l-6 6l-4 -4z", AMBER, ORANGE, 1, "round"),
    path("M4.5 7.5l4 4l-1.5 1.5c-1 1 -3 1.5 -5.5 2c0.5 -2.5 1 -4.5 2 -5.5z", LILAC, PURPLE,
         1, "round"))
ICONS["insert-line-break"] = svg(
    text_lines(1, 9, (3.5,), GREY),
    path("M13.5 2.5v6h-9", "none", BLUE, 1.5, "round", "round"),
    path("M7 5.5l-3 3l3 3", "none", BLUE, 1.5, "round", "round"), line(1, 13.5, 15, 13.5, GREY))
ICONS["insert-horizontal-rule"] = svg(text_lines(1, 15, (2.5, 4.5), GREY),
                                      rect(0.5, 7, 15, 2, GREY, INK),
                                      text_lines(1, 15, (11.5, 13.5), GREY))
ICONS["insert-special-char"] = svg(rect(0.5, 0.5, 15, 15, PAPER, GREY, rx=1.5),
                                   text(8, 12.5, "\u03a9", 11, BLUE))
ICONS["color-picker"] = svg(
    path("M8 1c4 0 7 2.7 7 6c0 2.5 -2 3 -3.5 3c-1.2 0 -1.5 1 -1 2c0.6 1.3 -0.3 3 -2.5 3"
         "c-4 0 -7 -3.1 -7 -7s3 -7 7 -7z", "#e9b96e", "#8f5902", 1, "round"),
    circle(5, 5, 1.4, RED), circle(9, 4, 1.4, BLUE), circle(12, 6.5, 1.4, GREEN),
    circle(4.5, 9.5, 1.4, YELLOW))

# formatting
ICONS["format-font"] = svg(text(5.5, 13, "A", 12, BLUE, family="DejaVu Serif"),
                           text(12.5, 13, "a", 9, RED, family="DejaVu Serif"),
                           line(0.5, 15, 15.5, 15, INK, 1))
ICONS["format-heading"] = svg(text(6.5, 13, "H", 12, BLUE), text(13.5, 14, "1", 7, INK))
ICONS["format-text-superscript"] = svg(text(6, 14, "x", 12, INK, weight="normal"),
                                       text(13, 7, "2", 7, BLUE))
ICONS["format-text-subscript"] = svg(text(6, 11, "x", 12, INK, weight="normal"),
                                     text(13, 15, "2", 7, BLUE))
ICONS["format-text-clear"] = svg(text(6.5, 12.5, "A", 12, INK, family="DejaVu Serif"),
                                 badge_cross(12, 12))
ICONS["format-list-unordered"] = svg(
    "".join(circle(2.5, y, 1.5, BLUE) for y in (3.5, 8, 12.5)),
    "".join(line(6, y, 15, y, INK, 1.5) for y in (3.5, 8, 12.5)))
ICONS["format-list-ordered"] = svg(
    text(2.5, 5.5, "1", 5.5, BLUE), text(2.5, 10, "2", 5.5, BLUE), text(2.5, 14.5, "3", 5.5, BLUE),
    "".join(line(6, y, 15, y, INK, 1.5) for y in (3.5, 8, 12.5)))
ICONS["format-text-lowercase"] = svg(text(6.5, 13, "a", 13, BLUE),
                                     path("M13 3v9M10.5 9.5l2.5 2.5l2.5 -2.5", "none", INK, 1.2,
                                          "round", "round"))
ICONS["format-text-uppercase"] = svg(text(6, 13, "A", 12, BLUE),
                                     path("M13 13v-9M10.5 6.5l2.5 -2.5l2.5 2.5", "none", INK, 1.2,
                                          "round", "round"))
ICONS["format-word-wrap"] = svg(
    line(1, 3.5, 15, 3.5, INK, 1.2),
    path("M1 8h11.5a2.2 2.2 0 0 1 0 4.5h-4", "none", BLUE, 1.3, "round", "round"),
    path("M10 10.5l-2 2l2 2", "none", BLUE, 1.3, "round", "round"),
    line(1, 12.5, 5, 12.5, INK, 1.2))
ICONS["format-join-lines"] = svg(
    line(1, 3.5, 9, 3.5, INK, 1.2), line(1, 12.5, 9, 12.5, INK, 1.2),
    path("M11 3.5h3v4h-4M12 5.5l-2 2l2 2", "none", GREEN, 1.3, "round", "round"),
    path("M11 12.5h3v-4", "none", GREEN, 1.3, "round", "round"))
ICONS["format-break-lines"] = svg(
    line(1, 3.5, 15, 3.5, INK, 1.2),
    path("M14 6v3.5h-9", "none", BLUE, 1.5, "round", "round"),
    path("M7.5 7l-2.5 2.5l2.5 2.5", "none", BLUE, 1.5, "round", "round"),
    line(1, 14, 10, 14, INK, 1.2))
ICONS["format-remove-hyphens"] = svg(text(4, 10, "a", 9, INK, weight="normal"),
                                     line(6.5, 7, 9.5, 7, RED, 1.5),
                                     text(12.5, 10, "b", 9, INK, weight="normal"),
                                     path("M5 13.5q3 2.5 6 0", "none", GREEN, 1.2, "round", "round"),
                                     line(6, 3.5, 10, 8, RED, 1), line(10, 3.5, 6, 8, RED, 1))
ICONS["format-entities"] = svg(text(4.5, 11, "\u00e4", 10, BLUE), text(11.5, 11, "&", 10, INK))
ICONS["format-char-code"] = svg(rect(0.5, 2.5, 15, 11, PAPER, GREY, rx=1.5),
                                text(8, 11.5, "&#;", 7.5, BLUE))
ICONS["format-js-string"] = svg(page(), text(8, 9.5, "\u201c\u201d", 9, PURPLE),
                                text(8, 14, "js", 5.5, INK))
ICONS["format-comment"] = svg(
    path("M1.5 2.5h13v8h-7l-3.5 3v-3h-2.5z", PALE_AMBER, "#8f5902", 1, "round"),
    text_lines(4, 12, (5.5, 8), "#8f5902"))

# form fields
ICONS["form-form"] = svg(form_sheet())
ICONS["form-select"] = svg(rect(2.5, 2.5, 11, 11, "#eeeeec", GREY, rx=1),
                           field(4.5, 5, 7, 2.5), rect(8, 9.5, 3.5, 2.5, LIGHT, INK),
                           selection_frame(0.5, 0.5, 15, 15))
ICONS["form-button"] = svg(rect(0.5, 4.5, 15, 7, LIGHT, INK, rx=2),
                           rect(1.5, 5.5, 13, 2.5, PAPER), line(4, 9, 12, 9, INK, 1))
ICONS["form-input"] = svg(field(0.5, 4.5, 15, 7), line(3, 6.5, 3, 9.5, INK, 1),
                          line(2, 6.5, 4, 6.5, INK), line(2, 9.5, 4, 9.5, INK))
ICONS["form-password"] = svg(field(0.5, 4.5, 15, 7),
                             "".join(text(x, 11.5, "*", 7, INK) for x in (3.5, 6.5, 9.5, 12.5)))
ICONS["form-upload"] = svg(field(0.5, 5.5, 9, 6), rect(10.5, 5.5, 5, 6, LIGHT, INK, rx=1),
                           path("M8 1v9M5 4l3 -3l3 3", "none", GREEN, 1.4, "round", "round"))
ICONS["form-hidden"] = svg(rect(0.5, 4.5, 15, 7, "#eeeeec", GREY, dash="2,1"),
                           path("M3 8q5 -5 10 0q-5 5 -10 0z", PAPER, GREY),
                           circle(8, 8, 1.5, GREY), line(3, 12, 13, 4, RED, 1.2))
ICONS["form-textarea"] = svg(field(0.5, 1.5, 15, 13), rect(12, 2, 3, 12, LIGHT),
                             line(11.5, 1.5, 11.5, 14.5, GREY),
                             text_lines(2.5, 10, (4.5, 7, 9.5, 12), INK))
ICONS["form-list"] = svg(field(0.5, 1.5, 15, 13), rect(1, 5, 10.5, 3, SKY),
                         rect(12, 2, 3, 12, LIGHT), line(11.5, 1.5, 11.5, 14.5, GREY),
                         text_lines(2.5, 10, (3.5, 6.5, 9.5, 12.5), INK))
ICONS["form-dropdown"] = svg(field(0.5, 4.5, 15, 7), rect(10.5, 4.5, 5, 7, LIGHT, GREY),
                             path("M11.5 7l2 2.5l2 -2.5z", INK), line(2.5, 8, 8.5, 8, INK))
ICONS["form-radio"] = svg(circle(8, 8, 6.5, PAPER, GREY), circle(8, 8, 3, BLUE))
ICONS["form-checkbox"] = svg(rect(1.5, 1.5, 13, 13, PAPER, GREY, rx=1),
                             path("M4 8l3 3l5 -6", "none", GREEN, 2, "round", "round"))

# documents and tools
ICONS["text-x-generic"] = svg(page(), text_lines(4.5, 11.5, (6.5, 8.5, 10.5, 12.5)))
ICONS["tools-check-html"] = svg(page(), text(7, 9, "<>", 6, BLUE), badge_check(11.5, 11.5))
ICONS["internet-web-browser"] = svg(
    circle(8, 8, 7, PALE_BLUE, BLUE),
    path("M8 1c-3 3 -3 11 0 14M8 1c3 3 3 11 0 14M1 8h14M2 4.5h12M2 11.5h12", "none", BLUE, 0.8))
ICONS["folder-remote"] = svg(
    path("M0.5 3.5h5l1.5 1.5h8.5v9.5h-15z", AMBER, "#8f5902", 1, "round"),
    circle(10.5, 10.5, 4, PALE_BLUE, BLUE),
    path("M10.5 6.5c-1.7 1.7 -1.7 6.3 0 8M10.5 6.5c1.7 1.7 1.7 6.3 0 8M6.5 10.5h8", "none",
         BLUE, 0.7))
ICONS["dialog-ok"] = svg(path("M2.5 8.5l3.5 3.5l7.5 -8.5", "none", GREEN, 2.4, "round", "round"))
ICONS["dialog-cancel"] = svg(line(3.5, 3.5, 12.5, 12.5, RED, 2.4, "round"),
                             line(12.5, 3.5, 3.5, 12.5, RED, 2.4, "round"))

# the program
ICONS["brelto"] = svg(rect(0.5, 0.5, 15, 15, BLUE, "#204a87", rx=3),
                      path("M5.5 4.5l-3 3.5l3 3.5M10.5 4.5l3 3.5l-3 3.5", "none", PAPER, 1.5,
                           "round", "round"),
                      line(9, 3.5, 7, 12.5, AMBER, 1.5, "round"))

# languages
ICONS["language-de"] = svg(rect(0.5, 3, 15, 3.4, "#000000"), rect(0.5, 6.4, 15, 3.3, "#dd0000"),
                           rect(0.5, 9.7, 15, 3.3, "#ffce00"), rect(0.5, 3.5, 15, 9, "none", GREY))
ICONS["language-en"] = svg(
    rect(0.5, 3.5, 15, 9, "#012169"),
    line(0.5, 3.5, 15.5, 12.5, PAPER, 2), line(15.5, 3.5, 0.5, 12.5, PAPER, 2),
    line(0.5, 3.5, 15.5, 12.5, "#c8102e", 0.7), line(15.5, 3.5, 0.5, 12.5, "#c8102e", 0.7),
    rect(6.5, 3.5, 3, 9, PAPER), rect(0.5, 6.5, 15, 3, PAPER),
    rect(7.2, 3.5, 1.6, 9, "#c8102e"), rect(0.5, 7.2, 15, 1.6, "#c8102e"),
    rect(0.5, 3.5, 15, 9, "none", GREY))

ICONS["preferences-desktop-locale"] = svg(
    path("M0.5 1.5h10v7h-5l-3 2.5v-2.5h-2z", PALE_BLUE, BLUE, 1, "round"), text(5.5, 7.5, "A", 6.5, BLUE),
    path("M15.5 6.5h-8v6h4l2.5 2v-2h1.5z", PALE_AMBER, ORANGE, 1, "round"), text(11.5, 11.5, "\u00e4", 6, ORANGE))

# bookmarks (context menu)
ICONS["bookmark-set"] = svg(path("M3.5 0.5h9v15l-4.5 -4l-4.5 4z", SKY, BLUE, 1, "round"))
ICONS["bookmark-goto"] = svg(path("M3.5 0.5h9v15l-4.5 -4l-4.5 4z", SKY, BLUE, 1, "round"),
                             path("M6 6h4M8.5 4l2 2l-2 2", "none", PAPER, 1.2, "round", "round"))
ICONS["bookmark-clear"] = svg(path("M3.5 0.5h9v15l-4.5 -4l-4.5 4z", LIGHT, GREY, 1, "round"),
                              badge_cross(11.5, 11.5))


def main():
    os.makedirs(OUT, exist_ok=True)
    for old in os.listdir(OUT):
        if old.endswith(".svg") and old[:-4] not in ICONS:
            os.remove(os.path.join(OUT, old))
    for name, content in sorted(ICONS.items()):
        with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(content)
    print(f"{len(ICONS)} icons in {os.path.normpath(OUT)}")


if __name__ == "__main__":
    main()
