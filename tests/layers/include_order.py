#!/usr/bin/env python3
"""The include order: every #include "..." of the game's own sources points down the declared order.

The orders below are the one place that declares them, lowest first: a file may include files of
its own folder and of folders earlier in its list, never later ones.

  LAYERS     the top-level folders. The gameplay folders are one layer among themselves ordered
             by GAMEPLAY. Folders of the same row are one layer (bench may include what tests may).
  GAMEPLAY   the gameplay folders.
  INSIDE     the sub-folders of a layer, for the layers whose sub-folders are ordered too.
  UNCHECKED  folders whose files may include anything (the tests).
  NOT_CODE   top-level folders without sources of ours (anything starting with "build" or "." is
             skipped as well).

Checked, and each failure printed as file:line with the offending edge:
  1. no include goes up the layers (platform < framework < gameplay < level < app < bench);
  2. no include between gameplay folders goes against GAMEPLAY;
  3. inside platform/ and framework/, no include goes against INSIDE, and no sub-folders form
     an include cycle (cycles between gameplay folders are named too);
  and every include names a file of the project's own folders or a file beside the includer.

  include_order.py [--root DIR]           check; exit 1 on any failure
  include_order.py [--root DIR] --graph   also print the edges between folders with counts
"""

import argparse
import collections
import os
import re
import sys

GAMEPLAY = ["player", "garden", "money", "upgrades", "workers", "waterworkers", "tutorial", "feedback", "items"]

LAYERS = [
    ["platform"],
    ["framework"],
    GAMEPLAY,
    ["level"],
    ["app"],
    ["bench"],
]

INSIDE = {
    "platform": ["core", "time", "log", "random", "signals", "storage", "serialization", "resources", "links",
                 "feedback", "audio", "routines", "scene", "physics", "input", "render", "tweens", "loop"],
    "framework": ["utils", "signals", "data", "states", "bootstrap", "installers", "ui"],
}

UNCHECKED = ["tests"]
NOT_CODE = ["assets", "docs", "scripts", "web", "packaging"]

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')

RANK = {folder: rank for rank, row in enumerate(LAYERS) for folder in row}
TOP_FOLDERS = set(RANK) | set(UNCHECKED)


def skipped_dir(name):
    return name.startswith(".") or name.startswith("build") or name in NOT_CODE


def sources(root):
    """Every source file under the declared top-level folders, and the undeclared folders that hold any."""
    files, undeclared = [], []
    for top in sorted(os.listdir(root)):
        path = os.path.join(root, top)
        if not os.path.isdir(path) or skipped_dir(top):
            continue
        found = []
        for d, dirs, names in os.walk(path):
            dirs[:] = sorted(x for x in dirs if not x.startswith(".") and x != "node_modules")
            found += [os.path.relpath(os.path.join(d, n), root) for n in sorted(names) if n.endswith(SOURCE_SUFFIXES)]
        if top in TOP_FOLDERS:
            files += found
        elif found:
            undeclared.append(top)
    return files, undeclared


def resolve(root, includer, name):
    """The project path (with / separators) of an include, or None when it names no file of ours."""
    first = name.split("/")[0]
    if first in TOP_FOLDERS and "/" in name:
        return name
    beside = os.path.normpath(os.path.join(os.path.dirname(includer), name))
    if not beside.startswith("..") and os.path.isfile(os.path.join(root, beside)):
        return beside.replace(os.sep, "/")
    return None


def folder_of(path):
    """(top-level folder, sub-folder or None) of a project path; files right in the top folder have ""."""
    parts = path.split("/")
    return parts[0], (parts[1] if len(parts) > 2 else "")


def node(path):
    """The graph node of a path: the sub-folder inside a layer with an inner order, else the top folder."""
    top, sub = folder_of(path)
    return f"{top}/{sub}" if top in INSIDE else top


def against_order(src, dst):
    """Why the edge src -> dst (project paths) goes against the declared order, or None."""
    (stop, ssub), (dtop, dsub) = folder_of(src), folder_of(dst)
    if stop in UNCHECKED:
        return None
    if dtop in UNCHECKED:
        return f"{stop} includes {dtop}/, which only the tests may use"
    if stop != dtop:
        if RANK[dtop] > RANK[stop]:
            return f"{stop} -> {dtop} goes up the layers ({' < '.join('/'.join(r) if len(r) < 3 else 'gameplay' for r in LAYERS)})"
        if stop in GAMEPLAY and dtop in GAMEPLAY and GAMEPLAY.index(dtop) > GAMEPLAY.index(stop):
            return f"{stop} -> {dtop} goes against the gameplay order ({' < '.join(GAMEPLAY)})"
        return None
    if stop not in INSIDE or ssub == dsub:
        return None
    order = INSIDE[stop]
    for sub in (ssub, dsub):
        if sub not in order:
            where = f"{stop}/{sub}" if sub else f"a file right in {stop}/"
            return f"{where} is not in the declared order of {stop}/ ({' < '.join(order)})"
    if order.index(dsub) > order.index(ssub):
        return f"{stop}/{ssub} -> {stop}/{dsub} goes against the order inside {stop}/ ({' < '.join(order)})"
    return None


def cycles(edges):
    """The strongly connected groups (more than one node) of a graph given as {(a, b): count}."""
    graph = collections.defaultdict(set)
    for a, b in edges:
        graph[a].add(b)
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in sorted(graph[v]):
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
            if len(group) > 1:
                groups.append(sorted(group))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return groups


def check(root):
    """(failures, edges, files, lines): failures as printable lines, edges {(from, to): [where, ...]}."""
    files, undeclared = sources(root)
    failures = [f"{top}/: holds sources but is not in the declared order of top-level folders" for top in undeclared]
    edges = collections.defaultdict(list)
    lines = 0
    for path in files:
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, text in enumerate(f, 1):
                m = INCLUDE.match(text)
                if not m:
                    continue
                lines += 1
                where = f"{path}:{number}"
                target = resolve(root, path, m.group(1))
                if target is None:
                    if folder_of(path)[0] not in UNCHECKED:
                        failures.append(f'{where}: #include "{m.group(1)}" names no file of the project\'s folders')
                    continue
                why = against_order(path, target)
                if why:
                    failures.append(f'{where}: #include "{m.group(1)}": {why}')
                a, b = node(path), node(target)
                if a != b and folder_of(path)[0] not in UNCHECKED:
                    edges[(a, b)].append(where)
    for group in cycles(edges):
        members = set(group)
        inner = sorted((a, b) for (a, b) in edges if a in members and b in members)
        shown = ", ".join(f"{a} -> {b} ({len(edges[(a, b)])}: {edges[(a, b)][0]}{', ...' if len(edges[(a, b)]) > 1 else ''})"
                          for a, b in inner)
        failures.append(f"include cycle between {', '.join(group)}: {shown}")
    return failures, edges, len(files), lines


def print_graph(edges):
    def section(title, keep):
        print(f"== {title}")
        show({e: w for e, w in edges.items() if keep(*e)})

    def show(chosen):
        group = {n: i for i, g in enumerate(cycles(chosen)) for n in g}
        for (a, b), where in sorted(chosen.items()):
            mark = "  (cycle)" if a in group and group.get(b) == group[a] else ""
            print(f"  {a} -> {b}: {len(where)}{mark}")

    def top(n):
        return n.split("/")[0]

    for layer in INSIDE:
        section(f"inside {layer}/", lambda a, b, layer=layer: top(a) == layer and top(b) == layer)
    tops = collections.defaultdict(list)
    for (a, b), where in edges.items():
        if top(a) != top(b):
            tops[(top(a), top(b))] += where
    print("== between top-level folders")
    show(tops)


def main(argv):
    parser = argparse.ArgumentParser(description="Checks that includes follow the declared order of folders.")
    parser.add_argument("--root", default=os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")))
    parser.add_argument("--graph", action="store_true", help="print the edges between folders with counts")
    args = parser.parse_args(argv)
    failures, edges, files, lines = check(args.root)
    if args.graph:
        print_graph(edges)
    for line in failures:
        print(line)
    if failures:
        print(f"include order: {len(failures)} failure(s) in {files} files, {lines} include lines")
        return 1
    print(f"include order: {files} files, {lines} include lines, all in the declared order")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
