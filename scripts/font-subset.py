#!/usr/bin/env python3
"""The fonts the game ships, cut down to the characters it can show.

    font-subset.py OUT_DIR DATA_DIR SOURCE_DIR

Writes OUT_DIR/DejaVuSans.ttf, OUT_DIR/DejaVuSans-Bold.ttf (Latin, Turkish and the rest of the
European scripts) and OUT_DIR/wqy-microhei.ttf (Chinese, the first face of the system's
collection), each holding only:
  - every character of the text table and the other data files (DATA_DIR/**/*.json),
  - every character outside ASCII in the game's sources (SOURCE_DIR/**/*.cpp, *.h: the texts
    written in code, the separators and signs the interface puts between numbers),
  - for the Latin fonts, all of printable ASCII, Latin-1, Latin Extended-A, the common
    punctuation and signs, so numbers, names and a new English or Turkish text need no rebuild.
The outlines are kept as they are (no hinting: the game's rasteriser does not use it), with the
font's "missing" glyph, so a character left out still shows as a box rather than nothing.
Exits 1 with the reason when a font or the text table cannot be read.
"""
import json
import os
import sys
from pathlib import Path

try:
    from fontTools import subset
    from fontTools.ttLib import TTFont
except ImportError:
    sys.exit("font-subset: python3-fonttools is not installed (scripts/debian-packages.txt)")

SYSTEM_FONTS = Path("/usr/share/fonts/truetype")
FONTS = [
    # (shipped name, system file, face in the file, takes the Latin ranges)
    ("DejaVuSans.ttf", SYSTEM_FONTS / "dejavu/DejaVuSans.ttf", 0, True),
    ("DejaVuSans-Bold.ttf", SYSTEM_FONTS / "dejavu/DejaVuSans-Bold.ttf", 0, True),
    ("wqy-microhei.ttf", SYSTEM_FONTS / "wqy/wqy-microhei.ttc", 0, False),
]
LATIN = [
    (0x20, 0x7E),  # ASCII
    (0xA0, 0x17F),  # Latin-1, Latin Extended-A (Turkish ğ ş ı İ)
    (0x2010, 0x2027),  # dashes, quotes, bullet, ellipsis
    (0x2030, 0x203A),  # per mille, primes, angle quotes
    (0x20AC, 0x20AC),  # euro
    (0x2190, 0x2195),  # arrows
    (0x2212, 0x2212),  # minus
    (0x00D7, 0x00D7),  # multiplication sign
    (0xFFFD, 0xFFFD),  # what a damaged UTF-8 byte decodes to
]


def collect(data_dir, source_dir):
    chars = set()
    texts = data_dir / "texts.json"
    try:
        json.loads(texts.read_text(encoding="utf-8"))
    except (OSError, ValueError) as e:
        sys.exit(f"font-subset: cannot read the text table {texts}: {e}")
    for path in sorted(data_dir.rglob("*.json")):
        chars.update(path.read_text(encoding="utf-8", errors="replace"))
    for pattern in ("*.cpp", "*.h"):
        for path in sorted(source_dir.rglob(pattern)):
            chars.update(c for c in path.read_text(encoding="utf-8", errors="replace") if ord(c) > 0x7E)
    return {ord(c) for c in chars if ord(c) >= 0x20 and c not in "\ufeff"}


def cut(source, face, codepoints, target):
    options = subset.Options()
    options.layout_features = []  # no shaping: glyphs are placed one after the other
    options.hinting = False
    options.notdef_outline = True
    options.glyph_names = False
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 13, 14]  # names, copyright, licence and its address
    options.name_languages = [0x409]
    options.drop_tables += ["DSIG", "FFTM", "GSUB", "GPOS", "GDEF", "kern", "LTSH", "VDMX", "hdmx", "gasp"]
    try:
        font = TTFont(str(source), fontNumber=face, lazy=False)
    except Exception as e:  # fontTools raises its own kinds for a damaged file
        sys.exit(f"font-subset: cannot read the font {source}: {e}")
    cmap = font.getBestCmap() or {}
    wanted = sorted(c for c in codepoints if c in cmap)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=wanted)
    subsetter.subset(font)
    tmp = target.with_suffix(".tmp")
    font.save(str(tmp))
    os.replace(tmp, target)
    return len(wanted)


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: font-subset.py OUT_DIR DATA_DIR SOURCE_DIR")
    out_dir, data_dir, source_dir = (Path(a) for a in sys.argv[1:])
    out_dir.mkdir(parents=True, exist_ok=True)
    used = collect(data_dir, source_dir)
    latin = set(used)
    for lo, hi in LATIN:
        latin.update(range(lo, hi + 1))
    for name, source, face, takes_latin in FONTS:
        if not source.is_file():
            sys.exit(f"font-subset: {source} is missing (install fonts-dejavu-core and fonts-wqy-microhei)")
        # The Chinese font is the fallback: only what the Latin one lacks reaches it, and
        # digits and ASCII stay in for mixed runs measured in either font.
        wanted = latin if takes_latin else used | set(range(0x20, 0x7F))
        n = cut(source, face, wanted, out_dir / name)
        size = (out_dir / name).stat().st_size
        print(f"font-subset: {name}: {n} characters, {size} bytes")


if __name__ == "__main__":
    main()
