#!/usr/bin/env python3
"""Counts the mutable program-wide variables of each floor's library.

    scripts/globals.py [BUILD_DIR]        the count per floor and the total
    scripts/globals.py -v [BUILD_DIR]     also names each one

A variable is an object the library defines in a writable data section
(.data, .data.rel.local, .bss and their per-symbol forms), read from
`nm --format=sysv -C --defined-only` on libvantor_FLOOR.a: globals, file
statics and function-local statics alike. Not counted: what is only written
once while relocating (.data.rel.ro: the const references like `Player`, the
tables of pointers), the compiler's own objects (guard variables, DW.ref,
std::__ioinit, the sanitizers' and the libraries' template statics). The
default tree is build/release; an asan tree counts the same.
"""
import os
import subprocess
import sys

FLOORS = ["platform", "engine", "audio", "world", "screens", "shell", "frontend"]
WRITABLE = (".data", ".bss", ".tdata", ".tbss")
NOT_OURS = ("guard variable", "DW.ref.", "std::", "__odr_asan", "__asan", "__ubsan", "QtPrivate::")


def variables(lib):
    out = subprocess.run(["nm", "--format=sysv", "-C", "--defined-only", lib], check=True,
                         capture_output=True, text=True).stdout
    found = set()
    for line in out.splitlines():
        fields = [f.strip() for f in line.split("|")]
        if len(fields) < 7:
            continue
        name, kind, section = fields[0], fields[2], fields[6]
        if kind not in ("b", "B", "d", "D"):
            continue
        if not section.startswith(WRITABLE) or section.startswith(".data.rel.ro"):
            continue
        if name.startswith(NOT_OURS) or name.startswith("."):
            continue
        found.add(name)
    return sorted(found)


def main(argv):
    verbose = "-v" in argv
    args = [a for a in argv if a != "-v"]
    build = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "build", "release")
    total = 0
    for floor in FLOORS:
        lib = os.path.join(build, f"libvantor_{floor}.a")
        if not os.path.exists(lib):
            print(f"{floor}: no {lib}", file=sys.stderr)
            return 1
        names = variables(lib)
        if floor != "frontend":
            total += len(names)
        print(f"{floor:10} {len(names)}")
        if verbose:
            for n in names:
                print(f"    {n}")
    print(f"{'floors':10} {total} (platform to shell; the front end apart)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
