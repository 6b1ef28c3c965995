#!/usr/bin/env python3
"""Every C++ file of the project compiles on its own, outside the unity batches.

The default and asan builds compile in unity batches, where a file also sees what the files
before it in its batch included, so a missing include can pass there. This check takes the
build's own compile commands from a configure without batches (build/alone: configured, and
only its precompiled headers built) and runs the compiler with -fsyntax-only on every file,
many at once. As in the builds, each file sees its target's precompiled header (the standard
and library headers listed in CMakeLists.txt, and engine/scene/World.h); with --no-pch it is
left out too and each file has nothing but its own includes (stricter; half as much compiler
time again). With --headers every header under src/ is checked as well, each included alone
into an empty file with the flags of a source file beside it.

    scripts/compile-alone.py [--jobs N] [--no-pch] [--headers] [--build-dir DIR] [SUBSTRING...]

Exit status 0 when everything compiles, 1 when a file does not (its first errors are printed),
2 when the check itself cannot run (no compiler, no compile commands).
"""

import argparse
import concurrent.futures
import json
import os
import shlex
import subprocess
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


def configure(build_dir: Path, with_pch: bool, jobs: int) -> Path:
    """Configures build_dir without unity batches, builds its precompiled headers if they are
    wanted (the only compiling done there) and returns its compile_commands.json."""
    args = [
        "cmake", "-S", str(ROOT), "-B", str(build_dir), "-G", "Ninja",
        "-DCMAKE_BUILD_TYPE=Debug", "-DCMAKE_UNITY_BUILD=OFF",
        "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON",
    ]
    done = subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        sys.stderr.write(done.stderr)
        raise SystemExit("compile-alone: configuring %s failed" % build_dir)
    commands = build_dir / "compile_commands.json"
    if not commands.is_file():
        raise SystemExit("compile-alone: %s was not written" % commands)
    if with_pch:
        listed = subprocess.run(["ninja", "-C", str(build_dir), "-t", "targets", "all"],
                                stdout=subprocess.PIPE, text=True, check=True).stdout
        pch = sorted({l.split(":")[0] for l in listed.splitlines()
                      if l.split(":")[0].endswith("cmake_pch.hxx.gch")})
        if pch:
            built = subprocess.run(["ninja", "-C", str(build_dir), "-j", str(jobs)] + pch,
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            if built.returncode != 0:
                sys.stderr.write(built.stdout)
                raise SystemExit("compile-alone: the precompiled headers do not build")
    return commands


def syntax_only(arguments, with_pch):
    """The compile command turned into a syntax check: no object and no dependency file, and
    without the precompiled header unless with_pch."""
    out = []
    skip_next = False
    for i, a in enumerate(arguments):
        if skip_next:
            skip_next = False
            continue
        if a in ("-o", "-MT", "-MF", "-MQ"):
            skip_next = True
            continue
        if a in ("-c", "-MD", "-MMD"):
            continue
        if with_pch:
            out.append(a)
            continue
        if a == "-Winvalid-pch":
            continue
        if a == "-include" and i + 1 < len(arguments) and "cmake_pch" in arguments[i + 1]:
            skip_next = True
            continue
        if a.startswith("-include") and "cmake_pch" in a:
            continue
        out.append(a)
    out.append("-fsyntax-only")
    return out


def load_entries(commands: Path, with_pch: bool):
    entries = json.loads(commands.read_text())
    seen = set()
    result = []
    for e in entries:
        source = Path(e["file"])
        if not source.is_absolute():
            source = Path(e["directory"]) / source
        source = source.resolve()
        # Our own files only: nothing CMake generated (unity batches, the header's own unit).
        try:
            rel = source.relative_to(ROOT)
        except ValueError:
            continue
        if rel.parts[0] == "build" or source in seen:
            continue
        seen.add(source)
        args = e["arguments"] if "arguments" in e else shlex.split(e["command"])
        result.append((str(rel), e["directory"], syntax_only(args, with_pch)))
    return result


def header_entries(cpp_entries):
    """One check per header under src/: an empty unit that includes it, compiled with the
    flags of a source file beside it (the same folder, else the same top folder)."""
    by_dir = {}
    for rel, directory, args in cpp_entries:
        parts = Path(rel).parts
        if parts[0] != "src":
            continue
        by_dir.setdefault(str(Path(rel).parent), (directory, args, rel))
        by_dir.setdefault(parts[0] + "/" + parts[1], (directory, args, rel))
    result = []
    for header in sorted((ROOT / "src").rglob("*.h")):
        rel = header.relative_to(ROOT)
        pick = by_dir.get(str(rel.parent)) or by_dir.get("/".join(rel.parts[:2]))
        if not pick:
            continue
        directory, args, source = pick
        # The source file's name is swapped for standard input, which includes the header.
        stdin_args = []
        for a in args:
            if a.endswith(source) or a == str(ROOT / source):
                stdin_args += ["-x", "c++", "-"]
            else:
                stdin_args.append(a)
        result.append((str(rel), directory, stdin_args, '#include "%s"\n' % header))
    return result


def run_one(entry):
    rel, directory, args = entry[:3]
    text = entry[3] if len(entry) > 3 else None
    done = subprocess.run(args, cwd=directory, input=text, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True)
    return rel, done.returncode, done.stdout


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--headers", action="store_true", help="check every header too")
    parser.add_argument("--no-pch", action="store_true",
                        help="leave the precompiled headers out: only a file's own includes")
    parser.add_argument("--build-dir", default=str(ROOT / "build" / "alone"))
    parser.add_argument("only", nargs="*", help="check only files whose path holds one of these")
    opts = parser.parse_args()
    if opts.jobs < 1:
        raise SystemExit("compile-alone: --jobs expects a number from 1 up")

    started = time.monotonic()
    with_pch = not opts.no_pch
    entries = load_entries(configure(Path(opts.build_dir), with_pch, opts.jobs), with_pch)
    if not entries:
        print("compile-alone: no compile commands found", file=sys.stderr)
        return 2
    checks = list(entries)
    if opts.headers:
        checks += header_entries(entries)
    if opts.only:
        checks = [c for c in checks if any(s in c[0] for s in opts.only)]

    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=opts.jobs) as pool:
        for rel, code, output in pool.map(run_one, checks):
            if code != 0:
                failed.append(rel)
                lines = output.splitlines()
                print("compile-alone: %s does not compile on its own:" % rel)
                print("\n".join("    " + l for l in lines[:12]))
                if len(lines) > 12:
                    print("    ... (%d more lines)" % (len(lines) - 12))
    elapsed = time.monotonic() - started
    kinds = "files and headers" if opts.headers else "files"
    kinds += "" if with_pch else " (no precompiled headers)"
    if failed:
        print("compile-alone: %d of %d %s fail (%.0f s)" % (len(failed), len(checks), kinds,
                                                             elapsed))
        return 1
    print("compile-alone: all %d %s compile on their own (%.0f s)" % (len(checks), kinds, elapsed))
    return 0


if __name__ == "__main__":
    sys.exit(main())
