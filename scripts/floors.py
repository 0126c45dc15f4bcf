#!/usr/bin/env python3
"""The include graph of src/ and the floors it must respect.

    scripts/floors.py           fails on any #include that points up a floor
    scripts/floors.py --graph   also prints the include cycles and their members
    scripts/floors.py --src DIR another tree laid out like src/ (the check's own test)

Floors, lowest first: platform < engine < audio < world < screens < shell.
A file may include its own floor and those below it, but not a header a floor
keeps to itself (PRIVATE) from outside that floor. The desktop front end
(src/frontend) and src/main.cpp sit above every floor; tests, tools, the forge and the benchmarks may include
anything.
"""
import os
import re
import sys

FLOORS = ["platform", "engine", "audio", "world", "screens", "shell"]
FRONT_END = ("frontend/",)
# Headers a floor keeps to itself: only its own files include them.
PRIVATE = ("world/player_eye.h", "audio/audio_floor.h", "screens/screens_floor.h")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def floor_of(path):
    """The floor of a path relative to src/, or None above every floor."""
    if path.startswith(FRONT_END) or "/" not in path:
        return None
    top = path.split("/", 1)[0]
    return FLOORS.index(top) if top in FLOORS else None


def read_graph(src):
    graph = {}
    for root, _, files in os.walk(src):
        for name in files:
            if not name.endswith((".cpp", ".h")):
                continue
            full = os.path.join(root, name)
            rel = os.path.relpath(full, src).replace(os.sep, "/")
            edges = []
            with open(full, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if m and os.path.exists(os.path.join(src, m.group(1))):
                        edges.append((m.group(1), number))
            graph[rel] = edges
    return graph


def upward_includes(graph):
    """(file, line, target) of every include that points up a floor."""
    found = []
    for file, edges in sorted(graph.items()):
        own = floor_of(file)
        for target, line in edges:
            theirs = floor_of(target)
            if target in PRIVATE and theirs != own:
                found.append((file, line, target))
            elif own is not None and (theirs is None or theirs > own):
                found.append((file, line, target))
    return found


def units(graph):
    """The graph between units: a header and its source file are one unit."""
    merged = {}
    for file, edges in graph.items():
        unit = os.path.splitext(file)[0]
        merged.setdefault(unit, [])
        for target, line in edges:
            other = os.path.splitext(target)[0]
            if other != unit:
                merged[unit].append((other, line))
    return merged


def cycles(graph):
    """Strongly connected components of more than one node (Tarjan)."""
    index, low, stack, on_stack, result = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w, _ in graph.get(v, []):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                result.append(sorted(component))

    sys.setrecursionlimit(10000)
    for v in sorted(graph):
        if v not in index:
            visit(v)
    return result


def folder_cycles(graph):
    """Cycles between folders: a file's folder is its floor, or the front end."""
    def folder(path):
        f = floor_of(path)
        if f is not None:
            return FLOORS[f]
        front = [p.rstrip("/") for p in FRONT_END if path.startswith(p)]
        return front[0] if front else path.split("/", 1)[0]
    folders = {}
    for file, edges in graph.items():
        folders.setdefault(folder(file), [])
        for target, _ in edges:
            if folder(target) != folder(file):
                folders[folder(file)].append((folder(target), 0))
    return cycles(folders)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    src = os.path.join(root, "src")
    if "--src" in sys.argv:
        src = sys.argv[sys.argv.index("--src") + 1]
    graph = read_graph(src)
    if "--graph" in sys.argv:
        edges = sum(len(e) for e in graph.values())
        print(f"{len(graph)} files, {edges} includes")
        found = cycles(units(graph))
        print(f"{len(found)} include cycle(s) between units (a .h with its .cpp)")
        for c in found:
            print(f"  {len(c)} units: " + " ".join(c))
        found = folder_cycles(graph)
        print(f"{len(found)} cycle(s) between floors")
        for c in found:
            print("  " + " ".join(c))
    bad = upward_includes(graph)
    for file, line, target in bad:
        where = os.path.relpath(os.path.join(src, file))
        why = "a header its floor keeps to itself" if target in PRIVATE else "a floor above it"
        print(f"{where}:{line}: includes {target}, {why}")
    if bad:
        print(f"floors: {len(bad)} include(s) point up a floor "
              "(platform < engine < audio < world < screens < shell)")
        return 1
    print("floors: no include points up a floor")
    return 0


if __name__ == "__main__":
    sys.exit(main())
