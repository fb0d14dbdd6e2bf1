#!/usr/bin/env python3
"""Draws every picture of the T450 skin.

The pictures are written by hand here as SVG. Those the program names with a
".png" suffix are rendered to PNG at several times their design size, so they
stay sharp when the window is enlarged or shown on a high-DPI screen; the
pictures used only by our own style sheets stay SVG (res/img/T450_PC/skin).

Run from anywhere:  python3 res/art/make_skin.py [picture ...]
(with picture names, e.g. T450_PC/v9_backimg3.png, only those are written).
Needs g++, pkg-config, the Qt 5 Svg development files and ImageMagick (scripts/deps.sh).
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
IMG = os.path.join(ROOT, "res", "img")

# Palette: dark blue-grey panels, light text, blue for "on", amber for hover,
# green lamps, red for mute.
DEEP = "#121820"
BG = "#1e2530"
PANEL_TOP = "#222b37"
PANEL_BOT = "#1a212b"
RAISED_TOP = "#344255"
RAISED_BOT = "#263141"
LINE = "#3a4756"
LINE_HI = "#55677d"
TEXT = "#e6ebf2"
TEXT2 = "#a9b4c2"
DIS = "#6b7787"
ACC = "#2fa8e0"
ACC_HI = "#67c8f4"
ACC_LO = "#1a78ad"
AMBER = "#cc9933"
AMBER_HI = "#f0c46a"
GREEN = "#3bd16f"
GREEN_LO = "#1c8f46"
RED = "#e04848"
RED_LO = "#a82c2c"


def svg(w, h, body, defs="", k=1):
    """An SVG document of design size w x h; k scales its intrinsic size."""
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
        f'width="{w * k:g}" height="{h * k:g}" viewBox="0 0 {w:g} {h:g}">\n'
        f"<defs>{defs}</defs>\n{body}\n</svg>\n"
    )


def sized(doc, k):
    """The document declared at k times its viewBox."""
    view = doc.split('viewBox="0 0 ', 1)[1].split('"', 1)[0].split()
    w, h = float(view[0]), float(view[1])
    return re.sub(r'width="[^"]*" height="[^"]*" viewBox', f'width="{w * k:g}" height="{h * k:g}" viewBox', doc, count=1)


def vgrad(gid, top, bottom, extra=""):
    return (
        f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="{top}"/>{extra}<stop offset="1" stop-color="{bottom}"/>'
        "</linearGradient>"
    )


def hgrad(gid, left, right):
    return (
        f'<linearGradient id="{gid}" x1="0" y1="0" x2="1" y2="0">'
        f'<stop offset="0" stop-color="{left}"/><stop offset="1" stop-color="{right}"/>'
        "</linearGradient>"
    )


def rgrad(gid, inner, outer, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
    fx = cx if fx is None else fx
    fy = cy if fy is None else fy
    return (
        f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}" fx="{fx}" fy="{fy}">'
        f'<stop offset="0" stop-color="{inner}"/><stop offset="1" stop-color="{outer}"/>'
        "</radialGradient>"
    )


def button(w, h, top, bottom, border, r=4, shine=0.14, k=1):
    """A rounded button face with a fine top highlight."""
    body = (
        f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" rx="{r}" ry="{r}" '
        f'fill="url(#face)" stroke="{border}" stroke-width="1"/>'
        f'<path d="M{r + 1} 1.5 H{w - r - 1}" stroke="#ffffff" stroke-opacity="{shine}" stroke-width="1"/>'
    )
    return svg(w, h, body, vgrad("face", top, bottom), k)


def panel(w, h, r=6, top=PANEL_TOP, bottom=PANEL_BOT, border=LINE, header=0):
    body = (
        f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" rx="{r}" ry="{r}" '
        f'fill="url(#p)" stroke="{border}" stroke-width="1"/>'
    )
    if header:
        body += (
            f'<path d="M1 {header} H{w - 1}" stroke="{LINE}" stroke-width="1"/>'
            f'<rect x="1" y="1" width="{w - 2}" height="{header - 1}" rx="{r - 1}" ry="{r - 1}" '
            'fill="#ffffff" fill-opacity="0.03"/>'
        )
    return svg(w, h, body, vgrad("p", top, bottom))


# ---------------------------------------------------------------- window parts


def window_glyph(kind, hover):
    w, h = 27, 22
    bg = ""
    colour = TEXT2
    if hover:
        fill = RED if kind == "close" else "#3a4858"
        bg = f'<rect x="1" y="1" width="{w - 2}" height="{h - 2}" rx="3" ry="3" fill="{fill}"/>'
        colour = "#ffffff"
    s = f'stroke="{colour}" stroke-width="1.4" fill="none" stroke-linecap="round" stroke-linejoin="round"'
    if kind == "close":
        g = f'<path d="M9 6.5 L18 15.5 M18 6.5 L9 15.5" {s}/>'
    elif kind == "min":
        g = f'<path d="M8.5 11.5 H18.5" {s}/>'
    elif kind == "max":
        g = f'<rect x="8.5" y="6.5" width="10" height="9" rx="1" ry="1" {s}/>'
    else:  # restore
        g = (
            f'<rect x="8.5" y="8.5" width="8" height="7" rx="1" ry="1" {s}/>'
            f'<path d="M11 8.5 V6.5 H19 V13 H16.5" {s}/>'
        )
    return svg(w, h, bg + g, k=4)


def dialog_close(hover):
    w = h = 22
    bg = ""
    colour = "#c9d2dd"
    if hover:
        bg = f'<rect x="1" y="1" width="20" height="20" rx="3" ry="3" fill="{RED}"/>'
        colour = "#ffffff"
    g = (
        f'<path d="M7 7 L15 15 M15 7 L7 15" stroke="{colour}" stroke-width="1.5" '
        'fill="none" stroke-linecap="round"/>'
    )
    return svg(w, h, bg + g)


def main_background():
    w, h = 1200, 730
    defs = (
        vgrad("body", "#1c232d", "#141a22")
        + vgrad("cap", "#27313e", "#1c242f")
        + vgrad("foot", "#1a212a", "#212a35")
        + hgrad("rule", ACC, "#1c242f")
    )
    bars = "".join(
        f'<rect x="{16 + 5 * i}" y="{31 - hh}" width="3" height="{hh}" rx="1" ry="1" fill="{ACC}" '
        f'fill-opacity="{0.55 + 0.09 * i}"/>'
        for i, hh in enumerate((8, 14, 18, 11, 15))
    )
    body = (
        f'<rect width="{w}" height="{h}" fill="url(#body)"/>'
        f'<rect width="{w}" height="46" fill="url(#cap)"/>'
        f'<rect y="46" width="{w}" height="1" fill="url(#rule)" fill-opacity="0.7"/>'
        f'<rect y="676" width="{w}" height="{h - 676}" fill="url(#foot)"/>'
        f'<rect y="676" width="{w}" height="1" fill="{LINE}"/>'
        f"{bars}"
    )
    return svg(w, h, body, defs)


# ---------------------------------------------------------------- buttons


def dark_button(w, h, hover=False, k=1):
    return button(w, h, RAISED_TOP, RAISED_BOT, AMBER if hover else LINE_HI, shine=0.16 if hover else 0.12, k=k)


def on_button(w, h):
    return button(w, h, ACC_HI, ACC_LO, "#8fd6f7", shine=0.35)


def mute_button(w, h):
    return button(w, h, "#ee6a5f", RED_LO, "#f59a92", shine=0.3)


def light_button(w, h, top, bottom, border):
    return button(w, h, top, bottom, border, r=3, shine=0.5)


def connect_button(state):
    w, h = 127, 26
    if state == "connected":
        face = button(w, h, "#7fe3a3", "#35b566", "#a8f0c2", shine=0.45)
        dot = ""
    elif state == "disconnected":
        face = button(w, h, RAISED_TOP, RAISED_BOT, LINE_HI)
        dot = ""
    else:
        face = button(w, h, "#3d4653", "#343c47", "#48525f", shine=0.05)
        dot = ""
    return face.replace("</svg>", dot + "</svg>")


def handle(selected):
    w = h = 20
    if selected:
        defs = rgrad("f", AMBER_HI, "#b8741c", 0.5, 0.4, 0.6)
        ring = "#ffe2a6"
    else:
        defs = rgrad("f", "#2a8fc0", "#0b5578", 0.5, 0.4, 0.6)
        ring = "#9ed9f6"
    body = (
        '<circle cx="10" cy="10" r="9.3" fill="#000000" fill-opacity="0.35"/>'
        f'<circle cx="10" cy="10" r="8.6" fill="url(#f)" stroke="{ring}" stroke-width="1.2"/>'
    )
    return svg(w, h, body, defs)


def scroll_button(up, pressed):
    w, h = 35, 13
    face = on_button(w, h) if pressed else dark_button(w, h)
    tri = "M12.5 9 L17.5 4 L22.5 9 Z" if up else "M12.5 4 L17.5 9 L22.5 4 Z"
    colour = "#ffffff" if pressed else TEXT2
    return face.replace("</svg>", f'<path d="{tri}" fill="{colour}"/></svg>')


def type_button(on):
    w, h = 19, 14
    if on:
        return button(w, h, ACC_HI, ACC_LO, "#8fd6f7", r=2, shine=0.3)
    return button(w, h, "#2b3645", "#202935", LINE, r=2, shine=0.08)


def radio_lamp(on):
    w = h = 18
    body = (
        f'<circle cx="9" cy="9" r="7.6" fill="{DEEP}" stroke="{LINE_HI if not on else "#7ee7a3"}" '
        'stroke-width="1.3"/>'
    )
    defs = ""
    if on:
        defs = rgrad("g", "#c8ffd9", GREEN, 0.45, 0.4, 0.6)
        body += (
            f'<circle cx="9" cy="9" r="7" fill="{GREEN}" fill-opacity="0.18"/>'
            '<circle cx="9" cy="9" r="4.3" fill="url(#g)"/>'
        )
    return svg(w, h, body, defs)


def phase(inverted, disabled):
    w = h = 14
    if disabled:
        fill, stroke, wave = "#262d37", "#3a4250", "#5a6472"
    elif inverted:
        fill, stroke, wave = ACC_LO, ACC_HI, "#ffffff"
    else:
        fill, stroke, wave = "#2b3645", LINE_HI, TEXT
    d = "M2.5 7 C4 2.2 5.5 2.2 7 7 C8.5 11.8 10 11.8 11.5 7"
    if inverted:
        d = "M2.5 7 C4 11.8 5.5 11.8 7 7 C8.5 2.2 10 2.2 11.5 7"
    body = (
        f'<rect x="0.5" y="0.5" width="13" height="13" rx="2.5" ry="2.5" fill="{fill}" stroke="{stroke}"/>'
        f'<path d="{d}" fill="none" stroke="{wave}" stroke-width="1.3" stroke-linecap="round"/>'
    )
    return svg(w, h, body)


# ---------------------------------------------------------------- sliders


def groove_h(w, h, disabled=False, full=False):
    """A horizontal track centred in the groove; the fill bar is drawn by the slider."""
    th = h - 2 if full else 4
    y = (h - th) / 2
    fill, stroke = ("#151a20", "#2a323d") if disabled else ("#0a0e13", LINE_HI)
    body = (
        f'<rect x="1.5" y="{y}" width="{w - 3}" height="{th}" rx="{th / 2}" ry="{th / 2}" '
        f'fill="{fill}" stroke="{stroke}" stroke-width="1"/>'
    )
    return svg(w, h, body)


def groove_v(w, h):
    cx = w / 2
    ticks = "".join(
        f'<path d="M{cx - 9} {y:.2f} H{cx - 5} M{cx + 5} {y:.2f} H{cx + 9}" stroke="{LINE_HI}" stroke-width="1"/>'
        for y in [6 + i * (h - 12) / 10 for i in range(11)]
    )
    body = (
        ticks + f'<rect x="{cx - 2}" y="4" width="4" height="{h - 8}" rx="2" ry="2" '
        f'fill="#0a0e13" stroke="{LINE_HI}" stroke-width="1"/>'
    )
    return svg(w, h, body)


def knob(disabled=False, active=False, k=1):
    w = h = 22
    if disabled:
        defs = rgrad("k", "#6c7480", "#404752", 0.45, 0.35, 0.65)
        ring, dot = "#4a525e", "#59616c"
    elif active:
        defs = rgrad("k", "#ffffff", "#a9dcf5", 0.45, 0.35, 0.65)
        ring, dot = ACC, ACC
    else:
        defs = rgrad("k", "#ffffff", "#9aa7b8", 0.45, 0.35, 0.65)
        ring, dot = "#dfe6ee", ACC
    body = (
        '<circle cx="11" cy="11.6" r="9.6" fill="#000000" fill-opacity="0.35"/>'
        f'<circle cx="11" cy="11" r="9" fill="url(#k)" stroke="{ring}" stroke-width="1"/>'
        f'<circle cx="11" cy="11" r="2.6" fill="{dot}"/>'
    )
    return svg(w, h, body, defs, k)


def fader_cap(active, disabled=False):
    w, h = 24, 12
    top, bottom = ("#bfe8fb", ACC) if active else ("#f1f4f8", "#98a5b5")
    line = "#ffffff" if active else "#2a3441"
    if disabled:
        top, bottom, line = "#6c7480", "#4a515c", "#39404a"
    body = (
        f'<rect x="0.5" y="0.5" width="23" height="11" rx="2" ry="2" fill="url(#c)" stroke="{DEEP}" stroke-width="1"/>'
        f'<path d="M3 6 H21" stroke="{line}" stroke-width="1.4"/>'
    )
    return svg(w, h, body, vgrad("c", top, bottom), k=4)


def level_bar():
    """The thin handle of the volume box sliders (drawn 15 x 3)."""
    w, h = 20, 4
    body = (
        f'<rect x="0.25" y="0.25" width="19.5" height="3.5" rx="1.2" ry="1.2" fill="{TEXT}" '
        f'stroke="{DEEP}" stroke-width="0.5"/><path d="M2 2 H18" stroke="{ACC}" stroke-width="1"/>'
    )
    return svg(w, h, body)


def scroll_thumb():
    w, h = 145, 11
    body = (
        f'<rect x="0.5" y="0.5" width="144" height="10" rx="5" ry="5" fill="url(#t)" stroke="{LINE_HI}"/>'
        f'<path d="M66 3 V8 M70 3 V8 M74 3 V8 M78 3 V8" stroke="{TEXT2}" stroke-width="1"/>'
    )
    return svg(w, h, body, vgrad("t", "#5d6e84", "#3f4d60"))


def sys_knob():
    w = h = 22
    defs = rgrad("k", "#fff3d6", AMBER, 0.45, 0.35, 0.65)
    body = (
        '<circle cx="11" cy="11.6" r="9.6" fill="#000000" fill-opacity="0.35"/>'
        '<circle cx="11" cy="11" r="9" fill="url(#k)" stroke="#f3dca8" stroke-width="1"/>'
        f'<circle cx="11" cy="11" r="2.6" fill="{DEEP}" fill-opacity="0.7"/>'
    )
    return svg(w, h, body, defs)


# ---------------------------------------------------------------- equaliser


def band_item_face():
    w, h = 70, 182
    ticks = []
    for i in range(13):
        y = 10 + i * (h - 20) / 12
        if i == 6:
            ticks.append(f'<path d="M6 {y:.2f} H33" stroke="{AMBER}" stroke-width="1.2"/>')
        elif i % 3 == 0:
            ticks.append(f'<path d="M10 {y:.2f} H32" stroke="{LINE_HI}" stroke-width="1"/>')
        else:
            ticks.append(f'<path d="M20 {y:.2f} H32" stroke="{LINE}" stroke-width="1"/>')
    body = (
        f'<rect x="0.5" y="0.5" width="69" height="181" rx="4" ry="4" fill="url(#f)" stroke="{LINE}"/>'
        f'<rect x="36" y="4" width="30" height="{h - 8}" rx="3" ry="3" fill="#000000" fill-opacity="0.22"/>'
        + "".join(ticks)
    )
    return svg(w, h, body, vgrad("f", "#18202a", "#11161d"))


def band_strip(w, h, bands):
    body = [f'<rect x="0" y="0" width="36" height="{h}" fill="#000000" fill-opacity="0.16"/>']
    for b in range(bands):
        x = 38 + 101 * b
        body.append(
            f'<rect x="{x + 1.5}" y="3.5" width="97" height="{h - 7}" rx="4" ry="4" fill="#ffffff" '
            f'fill-opacity="0.025" stroke="{LINE}" stroke-opacity="0.8"/>'
        )
    return svg(w, h, "".join(body))


def stripe(dark):
    w, h = 234, 26
    fill = "#1c2531" if dark else "#243040"
    body = f'<rect width="{w}" height="{h}" fill="{fill}"/><rect y="{h - 1}" width="{w}" height="1" fill="#2c3846"/>'
    return svg(w, h, body)


def merged_cell():
    w, h = 221, 52
    body = (
        f'<rect x="0.5" y="0.5" width="220" height="51" fill="url(#m)" stroke="{LINE}"/>'
        f'<path d="M8 26 H213" stroke="{LINE}" stroke-dasharray="2,3"/>'
    )
    return svg(w, h, body, vgrad("m", "#273343", "#202a37"))


def transparent():
    return svg(4, 4, "")


# ---------------------------------------------------------------- sound field


def speaker(w, h, cones, colour):
    body = [
        f'<rect x="0.75" y="0.75" width="{w - 1.5}" height="{h - 1.5}" rx="4" ry="4" fill="url(#b)" '
        f'stroke="{colour}" stroke-width="1.5"/>'
    ]
    for cx, cy, r in cones:
        body.append(
            f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#0b0f14" stroke="{colour}" stroke-width="1.2"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r * 0.38:.2f}" fill="{colour}" fill-opacity="0.85"/>'
        )
    return svg(w, h, "".join(body), vgrad("b", "#334155", "#1c2430"))


def listener():
    w, h = 70, 87
    body = (
        f'<ellipse cx="35" cy="80" rx="28" ry="5" fill="#000000" fill-opacity="0.3"/>'
        f'<path d="M8 80 C8 58 20 48 35 48 C50 48 62 58 62 80 Z" fill="url(#s)" stroke="{ACC_HI}" stroke-width="1.2"/>'
        f'<circle cx="35" cy="28" r="15" fill="url(#s)" stroke="{ACC_HI}" stroke-width="1.2"/>'
        f'<path d="M20 27 C20 14 50 14 50 27" fill="none" stroke="{TEXT}" stroke-width="2.2" stroke-linecap="round"/>'
        f'<rect x="16" y="24" width="6" height="11" rx="2.5" ry="2.5" fill="{TEXT}"/>'
        f'<rect x="48" y="24" width="6" height="11" rx="2.5" ry="2.5" fill="{TEXT}"/>'
    )
    return svg(w, h, body, vgrad("s", "#5c7088", "#2c3848"))


def room_panel(w, h):
    grid = "".join(f'<path d="M{x} 8 V{h - 8}" stroke="#ffffff" stroke-opacity="0.035"/>' for x in range(40, w, 40))
    grid += "".join(f'<path d="M8 {y} H{w - 8}" stroke="#ffffff" stroke-opacity="0.035"/>' for y in range(40, h, 40))
    body = (
        f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" rx="8" ry="8" fill="url(#r)" stroke="{LINE}"/>'
        + grid
    )
    return svg(w, h, body, vgrad("r", "#222c39", "#171e27"))


# ---------------------------------------------------------------- our own style-sheet pictures (SVG)


def mute_icon(muted):
    w = h = 20
    colour = "#ffffff" if muted else TEXT
    bg = (
        f'<rect x="0.5" y="0.5" width="19" height="19" rx="4" ry="4" fill="{RED if muted else "#2b3645"}" '
        f'stroke="{"#f59a92" if muted else LINE_HI}"/>'
    )
    cone = f'<path d="M4 8 H6.5 L10 5 V15 L6.5 12 H4 Z" fill="{colour}"/>'
    if muted:
        mark = f'<path d="M12 7.5 L16.5 12.5 M16.5 7.5 L12 12.5" stroke="{colour}" stroke-width="1.5" stroke-linecap="round"/>'
    else:
        mark = (
            f'<path d="M12 7.6 C13.3 8.8 13.3 11.2 12 12.4 M14 5.8 C16.5 8 16.5 12 14 14.2" fill="none" '
            f'stroke="{colour}" stroke-width="1.3" stroke-linecap="round"/>'
        )
    return svg(w, h, bg + cone + mark, k=4)


def link_icon(on):
    w = h = 20
    colour = "#ffffff" if on else TEXT2
    bg = (
        f'<rect x="0.5" y="0.5" width="19" height="19" rx="4" ry="4" fill="{ACC if on else "#2b3645"}" '
        f'stroke="{"#8fd6f7" if on else LINE_HI}"/>'
    )
    chain = (
        f'<rect x="3.2" y="7.6" width="8" height="4.8" rx="2.4" ry="2.4" fill="none" stroke="{colour}" '
        'stroke-width="1.4" transform="rotate(-35 7.2 10)"/>'
        f'<rect x="8.8" y="7.6" width="8" height="4.8" rx="2.4" ry="2.4" fill="none" stroke="{colour}" '
        'stroke-width="1.4" transform="rotate(-35 12.8 10)"/>'
    )
    return svg(w, h, bg + chain, k=4)


def solo_icon(on):
    w = h = 20
    colour = DEEP if on else TEXT2
    bg = (
        f'<rect x="0.5" y="0.5" width="19" height="19" rx="4" ry="4" fill="{AMBER_HI if on else "#2b3645"}" '
        f'stroke="{"#ffe2a6" if on else LINE_HI}"/>'
    )
    phones = (
        f'<path d="M5 12 V10 C5 4.5 15 4.5 15 10 V12" fill="none" stroke="{colour}" stroke-width="1.4"/>'
        f'<rect x="3.6" y="10.5" width="3.4" height="5" rx="1.2" ry="1.2" fill="{colour}"/>'
        f'<rect x="13" y="10.5" width="3.4" height="5" rx="1.2" ry="1.2" fill="{colour}"/>'
    )
    return svg(w, h, bg + phones, k=4)


def lamp(on):
    w = h = 20
    if on:
        defs = rgrad("l", "#d9ffe6", GREEN, 0.42, 0.36, 0.62)
        body = (
            f'<circle cx="10" cy="10" r="9" fill="{GREEN}" fill-opacity="0.22"/>'
            f'<circle cx="10" cy="10" r="6.4" fill="url(#l)" stroke="{GREEN_LO}" stroke-width="1"/>'
        )
    else:
        defs = rgrad("l", "#59636f", "#2a313b", 0.42, 0.36, 0.62)
        body = f'<circle cx="10" cy="10" r="6.4" fill="url(#l)" stroke="#1a1f26" stroke-width="1"/>'
    return svg(w, h, body, defs, k=4)


def checkbox(on):
    w = h = 20
    if on:
        body = (
            f'<rect x="1.5" y="1.5" width="17" height="17" rx="3.5" ry="3.5" fill="{ACC}" stroke="{ACC_LO}"/>'
            '<path d="M5.5 10.2 L8.7 13.4 L14.6 6.8" fill="none" stroke="#ffffff" stroke-width="2" '
            'stroke-linecap="round" stroke-linejoin="round"/>'
        )
    else:
        body = f'<rect x="1.5" y="1.5" width="17" height="17" rx="3.5" ry="3.5" fill="#2b3645" stroke="{LINE_HI}"/>'
    return svg(w, h, body, k=4)


def toggle(on):
    w, h = 44, 17
    track = ACC if on else "#3a4655"
    knob_x = 35.5 if on else 8.5
    body = (
        f'<rect x="0.5" y="0.5" width="43" height="16" rx="8" ry="8" fill="{track}" '
        f'stroke="{ACC_LO if on else LINE_HI}"/>'
        f'<circle cx="{knob_x}" cy="8.5" r="6.2" fill="url(#k)" stroke="{DEEP}" stroke-opacity="0.5"/>'
    )
    return svg(w, h, body, vgrad("k", "#ffffff", "#c6cfda"), k=4)


def arrow(direction, pressed):
    w, h = 12, 12
    colour = ACC_HI if pressed else TEXT2
    if direction == "left":
        d = "M8 2.5 L3 6 L8 9.5 Z"
    elif direction == "right":
        d = "M4 2.5 L9 6 L4 9.5 Z"
    else:  # down
        d = "M2.5 4 L6 8.5 L9.5 4 Z"
    return svg(w, h, f'<path d="{d}" fill="{colour}"/>', k=4)


def track_v():
    w, h = 8, 160
    body = f'<rect x="2" y="1" width="4" height="158" rx="2" ry="2" fill="#0a0e13" stroke="{LINE_HI}" stroke-width="1"/>'
    return svg(w, h, body, k=4)


def track_h():
    w, h = 160, 8
    body = f'<rect x="1" y="2" width="158" height="4" rx="2" ry="2" fill="#0a0e13" stroke="{LINE_HI}" stroke-width="1"/>'
    return svg(w, h, body, k=4)


def car():
    w, h = 98, 196
    body = (
        f'<path d="M20 18 C24 6 74 6 78 18 L86 60 L88 150 C88 178 80 190 49 190 C18 190 10 178 10 150 '
        f'L12 60 Z" fill="url(#body)" stroke="{ACC_HI}" stroke-width="1.5"/>'
        '<path d="M22 58 C34 48 64 48 76 58 L72 80 C58 74 40 74 26 80 Z" fill="#0b1118" stroke="#6d8199"/>'
        '<path d="M26 146 C40 150 58 150 72 146 L75 166 C60 172 38 172 23 166 Z" fill="#0b1118" stroke="#6d8199"/>'
        '<path d="M24 86 L26 140 M74 86 L72 140" stroke="#6d8199" stroke-width="1"/>'
        '<rect x="30" y="92" width="38" height="46" rx="5" ry="5" fill="#ffffff" fill-opacity="0.05" stroke="#4f6176"/>'
        f'<path d="M24 14 L32 12 M74 14 L66 12" stroke="{AMBER_HI}" stroke-width="2" stroke-linecap="round"/>'
        f'<path d="M20 184 L28 186 M78 184 L70 186" stroke="{RED}" stroke-width="2" stroke-linecap="round"/>'
        '<rect x="4" y="62" width="7" height="4" rx="1.5" ry="1.5" fill="#5a6a7e"/>'
        '<rect x="87" y="62" width="7" height="4" rx="1.5" ry="1.5" fill="#5a6a7e"/>'
    )
    return svg(w, h, body, vgrad("body", "#3e4e63", "#273242"), k=3)


def logo():
    w, h = 120, 42
    bars = "".join(
        f'<rect x="{6 + 7 * i}" y="{33 - hh}" width="4" height="{hh}" rx="1.5" ry="1.5" fill="{ACC}" '
        f'fill-opacity="{0.55 + 0.07 * i}"/>'
        for i, hh in enumerate((10, 18, 24, 14, 20, 8))
    )
    wave = (
        f'<path d="M52 21 C58 9 64 9 70 21 C76 33 82 33 88 21 C94 9 100 9 106 21 C110 29 113 30 116 27" '
        f'fill="none" stroke="{AMBER_HI}" stroke-width="2.4" stroke-linecap="round"/>'
    )
    return svg(w, h, bars + wave, k=3)


def balance_strip():
    w, h = 961, 26
    # One segment per band caption (the chart puts them at x 63, 234, 350, 522, 707, 842, 911).
    edges = [0, 190, 320, 470, 640, 800, 890, 961]
    colours = ["#4a86cf", "#62a8e4", "#5ec2b0", "#72cf8c", "#c6d26a", "#f0b060", "#ee8a5a"]
    segs = []
    for i, colour in enumerate(colours):
        x0, x1 = edges[i], edges[i + 1]
        segs.append(f'<rect x="{x0}" y="0" width="{x1 - x0}" height="{h}" fill="{colour}"/>')
        if i:
            segs.append(f'<rect x="{x0 - 0.5}" y="0" width="1" height="{h}" fill="{DEEP}" fill-opacity="0.6"/>')
    shade = (
        f'<rect width="{w}" height="{h}" fill="url(#sh)"/>'
        f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" fill="none" stroke="{DEEP}"/>'
    )
    defs = (
        '<linearGradient id="sh" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#ffffff" stop-opacity="0.18"/>'
        '<stop offset="0.5" stop-color="#ffffff" stop-opacity="0"/>'
        '<stop offset="1" stop-color="#000000" stop-opacity="0.25"/></linearGradient>'
    )
    return svg(w, h, "".join(segs) + shade, defs, k=2)


def balance_line():
    w, h = 961, 26
    defs = (
        '<linearGradient id="l" x1="0" y1="0" x2="1" y2="0">'
        f'<stop offset="0" stop-color="{ACC}" stop-opacity="0"/>'
        f'<stop offset="0.5" stop-color="{ACC}" stop-opacity="0.9"/>'
        f'<stop offset="1" stop-color="{ACC}" stop-opacity="0"/></linearGradient>'
    )
    return svg(w, h, f'<rect x="0" y="12.5" width="{w}" height="1.2" fill="url(#l)"/>', defs, k=2)


def import_button(enabled):
    w, h = 98, 36
    face = dark_button(w, h, k=3) if enabled else button(w, h, "#2a323d", "#232a33", "#37404c", shine=0.04, k=3)
    colour = ACC_HI if enabled else DIS
    icon = (
        f'<path d="M14 9 V21 M9.5 16.5 L14 21 L18.5 16.5" fill="none" stroke="{colour}" stroke-width="1.8" '
        'stroke-linecap="round" stroke-linejoin="round"/>'
        f'<path d="M8 23 V27 H20 V23" fill="none" stroke="{colour}" stroke-width="1.8" stroke-linecap="round" '
        'stroke-linejoin="round"/>'
    )
    return face.replace("</svg>", icon + "</svg>")


def route_background():
    w, h = 1200, 404
    names = [
        "Hi-1", "Hi-2", "Hi-3", "Hi-4", "Hi-5", "Hi-6", "Low-1", "Low-2", "BT-L", "BT-R",
        "UDISK-L", "UDISK-R", "OPT-L", "OPT-R", "COAX-L", "COAX-R", "USB-L", "USB-R",
    ]
    font = 'font-family="DejaVu Sans" font-size="10.5"'
    out = [
        f'<rect width="{w}" height="{h}" fill="url(#bg)"/>',
        f'<rect x="0" y="0" width="{w}" height="52" fill="#000000" fill-opacity="0.18"/>',
        f'<rect x="0" y="52" width="{w}" height="1" fill="{LINE}"/>',
    ]
    groups = [(1, 6), (7, 8), (9, 10), (11, 12), (13, 14), (15, 16), (17, 18)]
    for first, last in groups:
        x0 = 60 * (first - 1) + (10 if first <= 8 else 11)
        x1 = 60 * (last - 1) + (10 if last <= 8 else 11) + 59
        out.append(
            f'<rect x="{x0 + 0.5}" y="6.5" width="{x1 - x0 - 1}" height="40" rx="4" ry="4" fill="#ffffff" '
            f'fill-opacity="0.03" stroke="{LINE}"/>'
        )
    for c, name in enumerate(names, start=1):
        x = 60 * (c - 1) + (10 if c <= 8 else 11) + 29.5
        out.append(f'<text x="{x}" y="25" {font} fill="{TEXT}" text-anchor="middle">{name}</text>')
        out.append(f'<path d="M{x - 4} 34 L{x} 39 L{x + 4} 34 Z" fill="{ACC}"/>')
    for r in range(12):
        y = 57 + 28 * r
        out.append(f'<path d="M1099 {y + 8.5} L1104 {y + 13.5} L1099 {y + 18.5} Z" fill="{ACC}"/>')
        out.append(f'<text x="1112" y="{y + 18}" {font} fill="{TEXT}">CH{r + 1}</text>')
        out.append(f'<rect x="1094" y="{y + 27}" width="100" height="1" fill="{LINE}" fill-opacity="0.6"/>')
    out.append(f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" fill="none" stroke="{LINE}"/>')
    return svg(w, h, "".join(out), vgrad("bg", "#1d2530", "#161c24"), k=2)


# ---------------------------------------------------------------- the list


def pictures():
    """(path under res/img, svg text, render scale or None for SVG kept as is)."""
    T = "T450_PC/"
    I = "Images/"
    S = "T450_PC/skin/"
    p = []

    def png(name, doc, scale):
        p.append((name, doc, scale))

    # A large page picture at its shown size, and twice that under "@2x" for high-DPI
    # screens (Qt picks it by the device pixel ratio).
    def png_1x_2x(name, doc):
        png(name, doc, 1)
        png(name[:-4] + "@2x.png", doc, 2)

    def keep(name, doc):
        p.append((name, doc, None))

    # A picture our own paint code draws, with its drawing beside it: where the picture
    # would be shown unscaled, the program renders the drawing instead (the same pixels,
    # in a fraction of the decoding).
    def drawn_1x_2x(name, doc):
        png_1x_2x(name, doc)
        keep(name[:-4] + ".svg", doc)

    # A style sheet's border picture, declared at its design size and at twice that under
    # "@2x": it is rasterised at the size it is shown, never large and scaled down.
    def keep_1x_2x(name, doc):
        keep(name, sized(doc, 1))
        keep(name[:-4] + "@2x.svg", sized(doc, 2))

    # Window and dialog buttons.
    png(T + "top_close_but.png", dialog_close(False), 4)
    png(T + "top_close_but_click.png", dialog_close(True), 4)
    png(T + "top_big_but.png", window_glyph("max", False), 4)
    png(T + "top_big_but_click.png", window_glyph("max", True), 4)
    png(T + "narrow.png", window_glyph("restore", False), 4)
    png(T + "narrow_click.png", window_glyph("restore", True), 4)
    for kind in ("min", "close"):
        keep(S + f"win_{kind}.svg", window_glyph(kind, False))
        keep(S + f"win_{kind}_hover.svg", window_glyph(kind, True))

    # Connection buttons.
    png(T + "connected_but.png", connect_button("connected"), 3)
    png(T + "ununited_but.png", connect_button("disconnected"), 3)
    png(T + "no_but.png", connect_button("disabled"), 3)
    png(T + "no_but1.png", dark_button(100, 26), 3)

    # Main window: the picture at its shown size, and twice that for high-DPI screens
    # (Qt picks "@2x" by the device pixel ratio).
    drawn_1x_2x(T + "v9_backimg3.png", main_background())

    # Switch faces: off, hover and on.
    png(T + "Lan_But.png", dark_button(70, 26), 3)
    png(T + "btn_off.png", dark_button(70, 26, hover=True), 3)
    png(T + "Lan_On.png", on_button(70, 26), 3)
    png(T + "Mode_Switch.png", on_button(80, 25), 3)
    png(T + "EQ_Pass122.png", mute_button(47, 20), 4)
    png(I + "EQPanelBtn_Normal.png", button(80, 25, "#2d4050", "#223140", "#4a6478"), 3)
    png(I + "EQPanelBtn_Normal1.png", button(80, 25, "#35495b", "#283848", AMBER, shine=0.18), 3)
    png(I + "bar2_normal.png", dark_button(80, 25), 3)
    png(I + "bar2_checked.png", on_button(80, 25), 3)

    # Channel-select scroll buttons.
    png(T + "upper.png", scroll_button(True, False), 3)
    png(T + "upper_click.png", scroll_button(True, True), 3)
    png(T + "under.png", scroll_button(False, False), 3)
    png(T + "under_click.png", scroll_button(False, True), 3)

    # Curve handles.
    png(T + "11_b.png", handle(False), 4)
    png(T + "10_10.png", handle(True), 4)

    # Equaliser band editor.
    png_1x_2x(T + "Music_bak_img2.png", panel(747, 325))
    png_1x_2x(T + "Music_tran.png", band_strip(747, 326, 7))
    png_1x_2x(T + "Echo_tran.png", band_strip(347, 326, 3))
    png_1x_2x(T + "Main_tran.png", band_strip(547, 326, 5))
    png_1x_2x(T + "mic_tran.png", band_strip(1550, 325, 15))
    png_1x_2x(T + "Mic_tran_new55.png", band_strip(1550, 326, 15))
    png_1x_2x(T + "Mic_tran.png", panel(1550, 325))
    png_1x_2x(T + "mic_tran1.png", panel(780, 325, r=4))
    png(T + "EQ_Item_Edit_img.png", band_item_face(), 3)
    png(T + "EQ_Item_Edit_img1.png", band_item_face(), 6)
    png(T + "EQ_Item_HS_On.png", type_button(True), 4)
    png(T + "EQ_Item_HS_Off.png", type_button(False), 4)

    # Value areas of the pages.
    png_1x_2x(T + "Music_back_img6.png", panel(300, 326))
    png_1x_2x(T + "Mic_back_img4.png", panel(268, 325))
    png_1x_2x(T + "Effect_back_img2.png", panel(700, 326))
    png_1x_2x(T + "Center_back_img4.png", panel(700, 326))
    drawn_1x_2x(T + "MainOut_back_img2.png", panel(507, 326))
    png(T + "Sys_back_img.png", panel(1040, 608, r=8), 1)
    png(T + "Sys_back_img@2x.png", panel(1040, 608, r=8), 2)
    png(T + "labelbg1.png", stripe(False), 2)
    png(T + "labelbg2.png", stripe(True), 2)
    png(T + "Cent_lab5.png", merged_cell(), 2)
    png(T + "Click_on_tran.png", transparent(), 2)

    # Lamps, phase and level controls.
    png(T + "21.png", radio_lamp(True), 4)
    png(T + "22.png", radio_lamp(False), 4)
    png(T + "Phase_add.png", phase(False, False), 5)
    png(T + "Phase_sub.png", phase(True, False), 5)
    png(T + "Phase_add_dis.png", phase(False, True), 5)
    png(T + "Phase_sub_dis.png", phase(True, True), 5)

    # Slider grooves and handles.
    png(T + "Music_HPF_slider1.png", groove_h(186, 22), 3)
    png(T + "Music_HPF_slider10.png", groove_h(186, 22, disabled=True), 3)
    png(T + "Music_HPF_slider2.png", groove_h(400, 11, full=True), 2)
    png(T + "sys_slider.png", groove_h(185, 20), 3)
    png(T + "Music_slider1.png", groove_v(22, 160), 3)
    png(T + "261.png", knob(), 4)
    png(T + "2610.png", knob(disabled=True), 4)
    png(T + "sys_handel222.png", sys_knob(), 4)
    png(T + "51.png", level_bar(), 4)
    png(T + "mic_slider_bg.png", scroll_thumb(), 4)

    # System page buttons (dark text on light faces).
    png(T + "sys_ok_hover_new1.png", light_button(120, 22, "#d3deea", "#a9bbd0", "#7f93ab"), 3)
    png(T + "sys_ok_hover2.png", light_button(120, 22, "#e6eef7", "#bccde0", AMBER), 3)
    png(T + "sys_ok_hover_new2.png", light_button(120, 22, "#c7e8f3", "#8fcbe0", "#5fa3bd"), 3)
    png(T + "sys_ok_hover3.png", light_button(120, 22, "#dcf2f9", "#a7d9ea", AMBER), 3)
    png(T + "sys_ok_hover_new3.png", light_button(120, 22, "#f6e2b8", "#e2bd74", "#b8914a"), 3)
    png(T + "sys_ok_hover4.png", light_button(120, 22, "#fbeccc", "#ebca8b", "#8f6a24"), 3)
    png(T + "pb_bg1.png", light_button(120, 22, "#6a7381", "#59616d", "#4b525c"), 3)

    # Sound field.
    png_1x_2x(I + "main_widget_view511.png", room_panel(855, 230))
    png(I + "SD_label_Left.png", speaker(50, 38, [(25, 22, 10), (25, 7.5, 3.5)], ACC_HI), 3)
    png(I + "SD_label_Right.png", speaker(50, 38, [(25, 22, 10), (25, 7.5, 3.5)], ACC_HI), 3)
    png(I + "SD_label_SL.png", speaker(50, 38, [(25, 22, 10), (25, 7.5, 3.5)], AMBER_HI), 3)
    png(I + "SD_label_SR.png", speaker(50, 38, [(25, 22, 10), (25, 7.5, 3.5)], AMBER_HI), 3)
    png(I + "SD_label_SUB.png", speaker(34, 33, [(17, 16.5, 11.5)], "#9b8cf0"), 3)
    png(I + "SD_label_Center.png", speaker(79, 33, [(20, 16.5, 10), (39.5, 16.5, 4), (59, 16.5, 10)], GREEN), 3)
    png(I + "SD_label_Person.png", listener(), 3)

    # Background pictures the main window keeps hidden.
    png_1x_2x(I + "view1_widget_effect_111.png", panel(1200, 230))
    png_1x_2x(I + "main_widget_view5.png", panel(1200, 264))
    png_1x_2x(I + "bar2.png", panel(1000, 60, r=4))
    png_1x_2x(I + "pic2222.png", panel(1000, 249))

    # Pictures of our own style sheets, kept as SVG.
    for muted in (True, False):
        keep(S + f"mute_{'on' if muted else 'off'}.svg", mute_icon(muted))
    for on in (True, False):
        state = "on" if on else "off"
        keep(S + f"link_{state}.svg", link_icon(on))
        keep(S + f"solo_{state}.svg", solo_icon(on))
        keep(S + f"lamp_{state}.svg", lamp(on))
        keep(S + f"check_{state}.svg", checkbox(on))
        keep(S + f"toggle_{state}.svg", toggle(on))
        keep(S + f"fader_cap{'_on' if on else ''}.svg", fader_cap(on))
    keep(S + "fader_cap_disabled.svg", fader_cap(False, disabled=True))
    keep(S + "knob.svg", knob(k=4))
    keep(S + "knob_on.svg", knob(active=True, k=4))
    keep(S + "knob_disabled.svg", knob(disabled=True, k=4))
    for d in ("left", "right", "down"):
        keep(S + f"arrow_{d}.svg", arrow(d, False))
        keep(S + f"arrow_{d}_pressed.svg", arrow(d, True))
    keep(S + "track_v.svg", track_v())
    keep(S + "track_h.svg", track_h())
    keep_1x_2x(S + "car.svg", car())
    keep_1x_2x(S + "logo.svg", logo())
    keep_1x_2x(S + "balance_strip.svg", balance_strip())
    keep_1x_2x(S + "balance_line.svg", balance_line())
    keep_1x_2x(S + "import.svg", import_button(True))
    keep_1x_2x(S + "import_disabled.svg", import_button(False))
    keep_1x_2x(S + "route_main.svg", route_background())
    return p


# ---------------------------------------------------------------- PNG storage


def read_png(path):
    """Width, height and the 8-bit RGBA pixels of a non-interlaced RGBA PNG."""
    data = open(path, "rb").read()
    pos, idat, header = 8, b"", None
    while pos < len(data):
        (n,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    w, h, depth, colour, _, _, interlace = header
    assert depth == 8 and colour == 6 and interlace == 0, (path, header)
    raw = zlib.decompress(idat)
    bpp, stride = 4, w * 4
    out, prev, pos = bytearray(), bytearray(stride), 0
    for _ in range(h):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + ((a + b) >> 1)) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        out += line
        prev = line
    return w, h, bytes(out)


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def write_palette(path, w, h, rgba, level=1):
    """The picture as an 8-bit palette PNG, alpha in tRNS; False when it has over 256 colours."""
    pixels = [rgba[i:i + 4] for i in range(0, len(rgba), 4)]
    # Translucent colours first, so that tRNS stops at the last of them.
    colours = sorted(set(pixels), key=lambda c: (c[3] == 255, c))
    if len(colours) > 256:
        return False
    index = {c: i for i, c in enumerate(colours)}
    rows = b"".join(b"\0" + bytes(index[pixels[y * w + x]] for x in range(w)) for y in range(h))
    alpha = bytes(c[3] for c in colours).rstrip(b"\xff")
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 3, 0, 0, 0))
    data += chunk(b"PLTE", b"".join(c[:3] for c in colours))
    if alpha:
        data += chunk(b"tRNS", alpha)
    data += chunk(b"IDAT", zlib.compress(rows, level)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)
    return True


# Pictures the program reads scaled (QImageReader::setScaledSize): a palette picture is
# scaled by another path there, to slightly other pixels, so these stay RGBA.
READ_SCALED = {"v9_backimg3", "MainOut_back_img2", "Music_bak_img2", "Sys_back_img"}


def build_renderer(workdir):
    src = os.path.join(ROOT, "res", "art", "svg2png.cpp")
    exe = os.path.join(workdir, "svg2png")
    flags = subprocess.check_output(["pkg-config", "--cflags", "--libs", "Qt5Svg", "Qt5Gui", "Qt5Core"], text=True)
    subprocess.check_call(["g++", "-std=c++17", "-O1", "-fPIC", src, "-o", exe] + flags.split())
    return exe


def main():
    items = pictures()
    wanted = set(sys.argv[1:])
    if wanted:
        items = [item for item in items if item[0] in wanted]
    with tempfile.TemporaryDirectory() as work:
        jobs = []
        for name, doc, scale in items:
            out = os.path.join(IMG, name)
            os.makedirs(os.path.dirname(out), exist_ok=True)
            if scale is None:
                with open(out, "w", encoding="utf-8") as f:
                    f.write(doc)
                continue
            src = os.path.join(work, name.replace("/", "_") + ".svg")
            with open(src, "w", encoding="utf-8") as f:
                f.write(doc)
            # Design size from the viewBox, rendered at "scale" times.
            view = doc.split('viewBox="0 0 ', 1)[1].split('"', 1)[0].split()
            w, h = float(view[0]), float(view[1])
            jobs.append(f"{src}\t{out}\t{round(w * scale)}\t{round(h * scale)}")
        job_file = os.path.join(work, "jobs.txt")
        with open(job_file, "w", encoding="utf-8") as f:
            f.write("\n".join(jobs) + "\n")
        exe = build_renderer(work)
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        subprocess.check_call([exe, job_file], env=env)
        # Stored with zlib's fast matching (levels 1 to 3), which decodes in about half the
        # instructions of the default: as an 8-bit palette where the picture has at most 256
        # colours, else as 8-bit RGBA with each row filtered against its left neighbour.
        # The same pixels either way; the files are larger but still small.
        for job in jobs:
            out = job.split("\t")[1]
            subprocess.check_call(["convert", out, "-strip", "-define", "png:compression-filter=1",
                                   "-define", "png:compression-level=1", "PNG32:" + out])
            base = os.path.basename(out)[:-4].replace("@2x", "")
            if base not in READ_SCALED:
                w, h, rgba = read_png(out)
                write_palette(out, w, h, rgba)
    print(f"{len(items)} pictures written under {IMG}")


if __name__ == "__main__":
    sys.exit(main())
