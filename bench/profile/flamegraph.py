#!/usr/bin/env python3
"""Draws a flame graph as an SVG from the call stacks that `perf script` writes (read from standard input).

flamegraph.py --root REGEX [--title TEXT] > OUT.svg

Only the stacks that pass through a frame matching REGEX are kept, cut off below its outermost match, so that the
picture shows the measured loop and not the program's start. Stacks that the unwinder could not follow to the
thread's start (code compiled at run time, such as the software renderer's shaders, has no unwinding tables) are
kept under a box of their own beside the root, since they cannot be told apart by caller.
"""

import argparse
import hashlib
import html
import re
import sys

FRAME = re.compile(r"^\s+[0-9a-f]+\s+(.*)\s+\(([^()]*)\)$")
THREAD_STARTS = ("_start", "start_thread", "clone", "clone3", "__clone", "__libc_start_main", "__libc_start_call_main")
BROKEN = "[stacks not unwound to the thread's start]"


def short_name(symbol, library):
    """A function's name without its offset and parameters, or the library's name where it has none."""
    if symbol in ("", "[unknown]"):
        return "[" + library.rsplit("/", 1)[-1] + "]" if library not in ("", "[unknown]") else "[unknown]"
    symbol = re.sub(r"\+0x[0-9a-f]+$", "", symbol)
    depth = 0
    for index, character in enumerate(symbol):
        if character in "<[":
            depth += 1
        elif character in ">]":
            depth -= 1
        elif character == "(" and depth == 0 and index > 0 and not symbol.startswith("(anonymous", index):
            return symbol[:index]
    return symbol


def read_stacks(lines):
    """Yields each sample's stack, outermost frame first."""
    stack = []
    for line in lines:
        match = FRAME.match(line)
        if match:
            stack.append(short_name(match.group(1), match.group(2)))
        elif not line.strip():
            if stack:
                yield stack[::-1]
            stack = []
    if stack:
        yield stack[::-1]


def fold(stacks, root):
    """Counts of each stack below the root, as tuples of names."""
    counts = {}
    for stack in stacks:
        at = next((index for index, name in enumerate(stack) if root.search(name)), None)
        if at is not None:
            key = tuple(stack[at:])
        elif stack[0] not in THREAD_STARTS:
            key = (BROKEN,) + tuple(stack)
        else:
            continue
        counts[key] = counts.get(key, 0) + 1
    return counts


def tree(counts):
    node = {"name": "all", "count": 0, "children": {}}
    for stack, count in counts.items():
        node["count"] += count
        at = node
        for name in stack:
            at = at["children"].setdefault(name, {"name": name, "count": 0, "children": {}})
            at["count"] += count
    return node


def colour(name):
    digest = hashlib.md5(name.encode()).digest()
    if name.startswith("["):
        return f"rgb({150 + digest[0] % 50},{150 + digest[1] % 50},{150 + digest[2] % 50})"
    return f"rgb({205 + digest[0] % 50},{80 + digest[1] % 130},{digest[2] % 60})"


def draw(root, title, out):
    width, height_of_row, pad = 1200, 16, 10
    rows = []

    def place(node, x, depth):
        rows.append((node, x, depth))
        for child in sorted(node["children"].values(), key=lambda child: child["name"]):
            place(child, x, depth + 1)
            x += child["count"]

    place(root, 0, 0)
    depth_most = max(depth for _, _, depth in rows)
    total = max(root["count"], 1)
    scale = (width - 2 * pad) / total
    height = (depth_most + 1) * height_of_row + 3 * pad + 20
    out.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
              f'font-family="sans-serif" font-size="11">\n<rect width="100%" height="100%" fill="#fdfdf5"/>\n')
    out.write(f'<text x="{width / 2}" y="{pad + 12}" text-anchor="middle" font-size="15">'
              f'{html.escape(title)} ({total} samples)</text>\n')
    for node, x, depth in rows:
        box = node["count"] * scale
        if box < 0.3:
            continue
        left = pad + x * scale
        top = height - pad - (depth + 1) * height_of_row
        share = 100.0 * node["count"] / total
        label = html.escape(node["name"])
        out.write(f'<g><title>{label}: {node["count"]} samples, {share:.2f}%</title>'
                  f'<rect x="{left:.1f}" y="{top}" width="{box:.1f}" height="{height_of_row - 1}" '
                  f'fill="{colour(node["name"])}"/>')
        letters = int((box - 4) / 6.5)
        if letters >= 3:
            text = node["name"] if len(node["name"]) <= letters else node["name"][: letters - 2] + ".."
            out.write(f'<text x="{left + 2:.1f}" y="{top + 11}">{html.escape(text)}</text>')
        out.write("</g>\n")
    out.write("</svg>\n")


def main():
    arguments = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    arguments.add_argument("--root", required=True, help="a regular expression for the frame to start from")
    arguments.add_argument("--title", default="Where the time goes")
    options = arguments.parse_args()
    counts = fold(read_stacks(sys.stdin), re.compile(options.root))
    if not counts:
        sys.exit(f"flamegraph.py: no stack passes through {options.root}")
    draw(tree(counts), options.title, sys.stdout)


if __name__ == "__main__":
    main()
