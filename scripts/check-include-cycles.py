#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Fails on a circle of includes among the tracked C and C++ sources.

usage: check-include-cycles.py [FOLDER]   (a git work tree; the current folder by default)

A class is one node: its .h and its .cpp (or .c) share a name without the extension, so
a.cpp including b.h while b.h includes a.h is a circle, though no file includes itself.
The edges are the #include "..." lines, named from the top of the tree (as the build's
include path has it) or else from the including file's folder; an include that names no
tracked file (a generated header, a system one) is no edge. Each circle is printed with the
line that makes each of its steps; the exit status is 1 when there is one, else 0.
"""

import os
import re
import subprocess
import sys
from collections import deque
from pathlib import Path

SOURCE_SUFFIXES = (".h", ".cpp", ".c")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def tracked_sources(root):
    listing = subprocess.run(
        ["git", "-C", str(root), "ls-files", "-z", "--"] + ["*" + s for s in SOURCE_SUFFIXES],
        check=True, capture_output=True, text=True).stdout
    return sorted(name for name in listing.split("\0") if name)


def node_of(path):
    return path.rsplit(".", 1)[0]


def include_edges(root, sources):
    """{node: {included node: (file, line number, line)}}, the first line of each step."""
    tracked = set(sources)
    edges = {node_of(source): {} for source in sources}
    for source in sources:
        text = (root / source).read_text(encoding="utf-8", errors="replace")
        for number, line in enumerate(text.splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            name = match.group(1)
            beside = os.path.normpath(os.path.join(os.path.dirname(source), name))
            target = name if name in tracked else beside if beside in tracked else None
            if target is None or node_of(target) == node_of(source):
                continue
            edges[node_of(source)].setdefault(node_of(target), (source, number, line.strip()))
    return edges


def strongly_connected(edges):
    """Tarjan's components with more than one node, each sorted, without recursion."""
    index, low, on_stack, stack, components = {}, {}, set(), [], []
    for start in sorted(edges):
        if start in index:
            continue
        work = [(start, iter(sorted(edges[start])))]
        index[start] = low[start] = len(index)
        stack.append(start)
        on_stack.add(start)
        while work:
            node, successors = work[-1]
            advanced = False
            for successor in successors:
                if successor not in index:
                    index[successor] = low[successor] = len(index)
                    stack.append(successor)
                    on_stack.add(successor)
                    work.append((successor, iter(sorted(edges[successor]))))
                    advanced = True
                    break
                if successor in on_stack:
                    low[node] = min(low[node], index[successor])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    components.append(sorted(component))
    return sorted(components)


def shortest_circle(edges, component):
    """The shortest circle through the component's first node, within the component."""
    start, members = component[0], set(component)
    came_from = {start: None}
    queue = deque([start])
    while queue:
        node = queue.popleft()
        for successor in sorted(edges[node]):
            if successor == start:
                circle = [node]
                while came_from[circle[-1]] is not None:
                    circle.append(came_from[circle[-1]])
                return list(reversed(circle)) + [start]
            if successor in members and successor not in came_from:
                came_from[successor] = node
                queue.append(successor)
    raise AssertionError("a strongly connected component without a circle")


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    sources = tracked_sources(root)
    edges = include_edges(root, sources)
    components = strongly_connected(edges)
    nodes = len(edges)
    if not components:
        print(f"include circles: none among {nodes} classes")
        return 0
    for component in components:
        circle = shortest_circle(edges, component)
        print("include circle: " + " -> ".join(circle), file=sys.stderr)
        for node, successor in zip(circle, circle[1:]):
            source, number, line = edges[node][successor]
            print(f"  {source}:{number}: {line}", file=sys.stderr)
        if len(component) > len(circle) - 1:
            print("  (also in this knot: " + ", ".join(
                member for member in component if member not in circle) + ")", file=sys.stderr)
    print(f"include circles: {len(components)} among {nodes} classes", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
