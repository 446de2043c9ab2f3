#!/usr/bin/env python3
"""Keeps the include blocks of the C++ sources in order.

A block is a run of #include lines with no other line between them. Within
a block the system headers (<...>) come before ours ("..."), each group in
plain character order of the path. A source file's own header, when it is
the file's first include, stays first. Nothing but the order of the lines in
a block is changed.

    scripts/sort_includes.py          sorts every tracked source in place
    scripts/sort_includes.py --check  lists the files out of order; status 1
                                      when there is one
"""

import argparse
import os
import subprocess
import sys

SOURCE_SUFFIXES = (".cpp", ".h", ".inc", ".h.in")
FOLDERS = ("src", "tests", "bench", "fuzz")


def include_key(line):
    path = line.split(None, 1)[1].strip()
    return (0 if path.startswith("<") else 1, path.split()[0])


def is_own_header(source, line):
    path = line.split(None, 1)[1].strip().split()[0].strip('"')
    stem = os.path.splitext(os.path.basename(source))[0]
    return path.endswith("/" + stem + ".h") or path == stem + ".h"


def sorted_lines(source, lines):
    result, block = [], []
    first_include_seen = False

    def flush():
        nonlocal first_include_seen
        if not block:
            return
        head = []
        if not first_include_seen and source.endswith(".cpp") and is_own_header(source, block[0]):
            head = [block[0]]
        first_include_seen = True
        result.extend(head + sorted(block[len(head):], key=include_key))
        block.clear()

    for line in lines:
        if line.startswith("#include"):
            block.append(line)
        else:
            flush()
            result.append(line)
    flush()
    return result


def tracked_sources(root):
    names = subprocess.check_output(["git", "ls-files", "--", *FOLDERS], cwd=root, text=True).split("\n")
    return [name for name in names if name.endswith(SOURCE_SUFFIXES)]


def main():
    parser = argparse.ArgumentParser(description="Sorts the include blocks of the C++ sources.")
    parser.add_argument("--check", action="store_true", help="only list the files out of order")
    args = parser.parse_args()
    root = subprocess.check_output(["git", "rev-parse", "--show-toplevel"], text=True).strip()
    out_of_order = []
    for name in tracked_sources(root):
        path = os.path.join(root, name)
        with open(path, encoding="utf-8", newline="") as file:
            text = file.read()
        lines = text.split("\n")
        fixed = sorted_lines(name, lines)
        if fixed == lines:
            continue
        out_of_order.append(name)
        if not args.check:
            with open(path, "w", encoding="utf-8", newline="") as file:
                file.write("\n".join(fixed))
    if args.check and out_of_order:
        print("Include blocks out of order (scripts/sort_includes.py sorts them):")
        print("\n".join("  " + name for name in out_of_order))
        return 1
    if not args.check:
        print(f"{len(out_of_order)} files sorted")
    return 0


if __name__ == "__main__":
    sys.exit(main())
