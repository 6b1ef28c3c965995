#!/usr/bin/env python3
"""Draws the folders of src/ and the includes between them.

Reads every #include "folder/..." in src/, counts the arrows from one top-level folder to
another, checks them against the layer rules below, and writes docs/layers.dot; with
Graphviz's `dot` on the PATH it also renders docs/layers.svg and docs/layers.png.

    python3 scripts/layer-graph.py          # write the pictures
    python3 scripts/layer-graph.py --check  # only report arrows that break the rules (exit 1)
"""
import pathlib
import re
import shutil
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SRC = ROOT / "src"
DOCS = ROOT / "docs"

# Layers from the bottom up (a file whose name ends in Main, a main(), counts as app). A folder may include its own layer's shared folders and any
# layer below it; the game's subsystem folders reach each other only through seam files
# (*Links.cpp), which the check allows.
LAYERS = [
    ("engine", ["engine"]),
    ("toolkit", ["toolkit"]),
    ("game flow", ["game"]),
    ("subsystems", ["characters", "bases", "turrets", "enemies", "drones", "economy",
                    "tutorial", "hud"]),
    ("content", ["content"]),
    ("render", ["render"]),
    ("app", ["app"]),
]
LAYER_OF = {folder: i for i, (_, folders) in enumerate(LAYERS) for folder in folders}
SUBSYSTEMS = set(LAYERS[3][1])
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/', re.M)


FILE_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)\.h"', re.M)


def room_cycles():
    """Loops of includes between files (a header and its source are one) that span two subsystem
    folders, seam files aside: the loops a seam or a shared type should break."""
    uses = {}
    for path in sorted(SRC.rglob("*")):
        if path.suffix not in (".h", ".cpp") or path.stem.endswith("Links"):
            continue
        room = str(path.relative_to(SRC).with_suffix(""))
        text = path.read_text(encoding="utf-8", errors="replace")
        uses.setdefault(room, set()).update(FILE_INCLUDE.findall(text))
    # Strongly connected groups of files (Tarjan), kept where they span two subsystem folders.
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in sorted(uses.get(v, ())):
            if w not in uses:
                continue
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            groups.append(sorted(group))

    for room in sorted(uses):
        if room not in index:
            visit(room)
    loops = []
    for group in groups:
        folders = {room.split("/")[0] for room in group}
        if len(folders & SUBSYSTEMS) > 1:
            loops.append("a loop of includes across subsystem folders: " + ", ".join(group))
    return loops


def arrows():
    edges = {}
    seams = {}
    for path in sorted(SRC.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        source = path.relative_to(SRC).parts[0]
        if path.stem.endswith("Main"):
            source = "app"  # a main() stands at the top, wherever its platform keeps it
        for target in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
            if target == source or target not in LAYER_OF:
                continue
            key = (source, target)
            edges[key] = edges.get(key, 0) + 1
            if path.stem.endswith("Links"):
                seams[key] = seams.get(key, 0) + 1
    return edges, seams


def broken(edges, seams):
    bad = []
    for (a, b), n in sorted(edges.items()):
        la, lb = LAYER_OF.get(a), LAYER_OF.get(b)
        if la is None or lb is None:
            continue
        if lb > la:
            bad.append(f"{a} -> {b}: an include upwards ({n})")
    return bad + room_cycles()


def dot(edges, seams):
    lines = ["digraph layers {", '  rankdir=BT; node [shape=box, style="rounded,filled", '
             'fontname="DejaVu Sans", fillcolor="#eef2f7"]; edge [color="#555566"];',
             '  newrank=true; ranksep=1.1; nodesep=0.35;']
    for i, (name, folders) in enumerate(LAYERS):
        lines.append(f'  subgraph cluster_{i} {{ label="{name}"; color="#9999aa"; '
                     f'rank=same; {"; ".join(folders)}; }}')
    for (a, b), n in sorted(edges.items()):
        seam = seams.get((a, b), 0)
        style = ' style=dashed' if seam == n else ''
        if LAYER_OF[a] == LAYER_OF[b]:
            # Arrows inside one layer do not set the rows, and stay light.
            style += ' constraint=false color="#8888cc"'
        lines.append(f'  {a} -> {b} [penwidth={min(1 + n / 15, 5):.1f}{style}];')
    lines.append("}")
    return "\n".join(lines) + "\n"


def main():
    edges, seams = arrows()
    bad = broken(edges, seams)
    for line in bad:
        print("layer-graph:", line)
    if "--check" in sys.argv:
        return 1 if bad else 0
    DOCS.mkdir(exist_ok=True)
    (DOCS / "layers.dot").write_text(dot(edges, seams), encoding="utf-8")
    if shutil.which("dot"):
        for fmt in ("svg", "png"):
            subprocess.run(["dot", f"-T{fmt}", str(DOCS / "layers.dot"), "-o",
                            str(DOCS / f"layers.{fmt}")], check=True)
        print("layer-graph: wrote docs/layers.dot, docs/layers.svg, docs/layers.png")
    else:
        print("layer-graph: wrote docs/layers.dot (install graphviz for the pictures)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
