#!/usr/bin/env python3
"""Fails when a shared object exports a symbol that its exports list does not declare.

Usage: check_exports.py <shared object> <exports.txt>

exports.txt holds one regular expression per line, matched in full against the demangled
symbol name; blank lines and lines starting with '#' are ignored. Weak and unique symbols
that the C++ standard library's headers give default visibility (std::, __gnu_cxx::) are
not the deliverable's own API and are ignored. AddressSanitizer's ODR indicator of an exported
global ("__odr_asan.<mangled name>") is checked as the global it stands for.
"""
import re
import subprocess
import sys

LINKER_SYMBOLS = {"_init", "_fini", "__bss_start", "_edata", "_end"}
STDLIB = re.compile(r"\b(std|__gnu_cxx|__cxxabiv1)::")
ODR_INDICATOR = "__odr_asan."


def demangled(name):
    return subprocess.run(["c++filt", name], check=True, capture_output=True, text=True).stdout.strip()


def exported_symbols(path):
    out = subprocess.run(["nm", "-D", "--defined-only", "-C", path],
                         check=True, capture_output=True, text=True).stdout
    for line in out.splitlines():
        parts = line.split(" ", 2)
        if len(parts) < 3:
            continue
        kind, name = parts[1], parts[2]
        if name in LINKER_SYMBOLS:
            continue
        if kind in "WVuvw" and STDLIB.search(name):
            continue
        yield demangled(name[len(ODR_INDICATOR):]) if name.startswith(ODR_INDICATOR) else name


def declared_patterns(path):
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                yield re.compile(line)


def main():
    library, exports = sys.argv[1], sys.argv[2]
    patterns = list(declared_patterns(exports))
    undeclared = [s for s in exported_symbols(library)
                  if not any(p.fullmatch(s) for p in patterns)]
    for name in undeclared:
        print(f"{library}: undeclared export: {name}")
    return 1 if undeclared else 0


if __name__ == "__main__":
    sys.exit(main())
