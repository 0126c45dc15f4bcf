#!/usr/bin/env python3
"""Counts the writable program-wide names of each floor's library.

    scripts/globals.py [BUILD_DIR]        the count per floor and the total
    scripts/globals.py -v [BUILD_DIR]     also names each one, with its object file

Counted per object file, read from `nm --format=sysv -C --defined-only` on
libvantor_FLOOR.a, so two units' file statics of one name count twice:
- every object in a writable data section (.data, .data.rel.local, .bss,
  .tdata, .tbss and their per-symbol forms): globals, file statics and
  function-local statics alike;
- every reference the program exports through which its state can be written:
  a global in .data.rel.ro whose declaration in src/ is a reference to a
  non-const type (`Scene& WorldScene`). A const reference (`const
  PlayerState& Player`) and the tables of pointers there count nothing.
Not counted: the compiler's own objects (guard variables, DW.ref,
std::__ioinit, the sanitizers' and the libraries' template statics). The total
is every floor and the front end. The default tree is build/release; an asan
tree counts the same.
"""
import os
import re
import subprocess
import sys

FLOORS = ["platform", "engine", "audio", "world", "screens", "shell", "frontend"]
WRITABLE = (".data", ".bss", ".tdata", ".tbss")
RELOCATED = ".data.rel.ro"
NOT_OURS = ("guard variable", "DW.ref.", "std::", "__odr_asan", "__asan", "__ubsan", "QtPrivate::",
            "typeinfo", "vtable", "VTT")
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def declared_references():
    """Names declared in src/ as a reference to something not const."""
    found = set()
    pattern = re.compile(r"^(?:extern\s+)?(?:constinit\s+)?([^;()=\n]*?)&\s*([A-Za-z_]\w*)\s*[;=]",
                         re.M)
    for folder, _, files in os.walk(os.path.join(ROOT, "src")):
        for f in files:
            if not f.endswith((".h", ".cpp")):
                continue
            with open(os.path.join(folder, f), encoding="utf-8") as text:
                for m in pattern.finditer(text.read()):
                    kind = m.group(1).strip()
                    if kind and not kind.startswith(("const ", "return", "//")):
                        found.add(m.group(2))
    return found


def variables(lib, references):
    out = subprocess.run(["nm", "--format=sysv", "-C", "--defined-only", lib], check=True,
                         capture_output=True, text=True).stdout
    found = set()
    unit = "?"
    for line in out.splitlines():
        member = re.match(r"Symbols from .*\[(.*)\]:", line)
        if member:
            unit = member.group(1)
            continue
        fields = [f.strip() for f in line.split("|")]
        if len(fields) < 7:
            continue
        name, kind, section = fields[0], fields[2], fields[6]
        if kind not in ("b", "B", "d", "D"):
            continue
        if name.startswith(NOT_OURS) or name.startswith("."):
            continue
        if section.startswith(RELOCATED):
            if kind == "D" and name in references:
                found.add((unit, name + " (non-const reference)"))
            continue
        if section.startswith(WRITABLE):
            found.add((unit, name))
    return sorted(found)


def main(argv):
    verbose = "-v" in argv
    args = [a for a in argv if a != "-v"]
    build = args[0] if args else os.path.join(ROOT, "build", "release")
    references = declared_references()
    total = 0
    for floor in FLOORS:
        lib = os.path.join(build, f"libvantor_{floor}.a")
        if not os.path.exists(lib):
            print(f"{floor}: no {lib}", file=sys.stderr)
            return 1
        names = variables(lib, references)
        total += len(names)
        print(f"{floor:10} {len(names)}")
        if verbose:
            for unit, name in names:
                print(f"    {name}  [{unit}]")
    print(f"{'total':10} {total} (every floor and the front end)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
