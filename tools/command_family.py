#!/usr/bin/env python3
"""Generates the C++ source of one command family from its table file.

A table file lists a family's headers in registration order (see /work/notes/pattern-guide.md):

    family Basic                      the family name: gpibBasicCmds, Func_gpibBasicCmds_<n>, ...
    include "app_globals.h"           a header the generated source includes
    using Some::Namespace             a namespace the generated source uses
    prototype <name> <kind> [args]    a parameter prototype that nodes name
    "<header>" <flags> key=value ...  one header: its flag word (hex) or attribute rule, then
                                      set-node, query-node, set, query and verify

It writes the family's header (the declarations) and its source: prototype factories, parameter
nodes, wrappers, grammar tables and the registration function. Any fault in the table stops the
build with "file:line: message".

Usage: command_family.py <table file> <output source> <output header>
"""

import os
import re
import shlex
import sys

# Flag bits of a grammar table that carry a word, and the attribute bits that carry none.
SET_NODE, QUERY_NODE, SET_HANDLER, QUERY_HANDLER, VERIFIER = 0x2, 0x4, 0x8, 0x20, 0x400
WORD_BITS = 0x7FFF
ATTRIBUTE_RULES = {
    "learn-off": 0x30000,   # a setting that stays out of *LRN answers
    "default": 0x50000,     # both default rules
    "branch-off": 0x48000,  # a read-back that stays out of branch queries
}

PATTERNS = {"d", "Sdd", "Od", "Rd", "Q2dd", "Q2SddSdd", "Q2dOQ2dd", "RA2dSdd"}
UNITS = {"HZ", "Hz", "S", "s", "dB", "dBm", "DBC", "V", "DEG", "PCT", "%"}
MAX_ENUM_WORDS = 8
CORE_NAMESPACE = "Orvanta::RF::Kestra::PiNativeWrapperdll"

# Wrapper shapes, in the bit order of their table words.
WRAPPERS = (
    ("set", SET_HANDLER, "CPSrun* processor, DTOListSrun* parameters, DriverSrun* driver, "
     "HeaderSrun& header, ParseStatusSrun& status", "processor, parameters, driver, header, status"),
    ("query", QUERY_HANDLER, "CPSrun* processor, DTOListSrun* parameters, DTOListSrun* responses, "
     "DriverSrun* driver, HeaderSrun& header, ParseStatusSrun& status",
     "processor, parameters, responses, driver, header, status"),
    ("verify", VERIFIER, "HeaderSrun& header, ParseStatusSrun& status", "header, status"),
)
NODE_KEYS = (("set-node", SET_NODE, "set"), ("query-node", QUERY_NODE, "query"))
ROW_KEYS = {"set-node", "query-node", "set", "query", "verify"}


class TableError(Exception):
    def __init__(self, line, message):
        super().__init__(message)
        self.line = line


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


class Prototype:
    """One parameter prototype: its kind, its C++ construction, and the factory it became."""

    def __init__(self, line, name, kind, args):
        self.line, self.name, self.kind = line, name, kind
        self.construction = self._construction(kind, args)

    def _construction(self, kind, args):
        def expect(count):
            if len(args) != count:
                raise TableError(self.line, f"prototype kind {kind} takes {count} argument(s)")

        if kind == "enum-map":
            expect(1)
            return f"EnumDTO({args[0]}.EnumList, nullptr)"
        if kind == "enum-words":
            if not 1 <= len(args) <= MAX_ENUM_WORDS:
                raise TableError(self.line, f"enum-words takes 1 to {MAX_ENUM_WORDS} keywords")
            return "EnumDTO(" + ", ".join(c_string(word) for word in args) + ")"
        if kind == "unit":
            expect(1)
            if args[0] not in UNITS:
                raise TableError(self.line, f"unknown unit {args[0]!r}")
            return f"SuffixDTO({c_string(args[0])})"
        fixed = {
            "boolean": "BoolDTO(0)",
            "numeric": "NumericDTO(0.0, EngineeringOutputSrun)",
            "nrf": "NrfDTO(0.0, EngineeringOutputSrun)",
            "string": "StringBufDTO(256, 1)",
            "block": "BlockDTO(nullptr, 1056, 0, 0)",
        }
        if kind not in fixed:
            raise TableError(self.line, f"unknown prototype kind {kind!r}")
        expect(0)
        return fixed[kind]


class Call:
    """A handler call: the callee and its constant extra arguments."""

    def __init__(self, line, text):
        depth = 0
        for position, char in enumerate(text):
            if char == "<":
                depth += 1
            elif char == ">":
                depth -= 1
            elif char == "(" and depth == 0:
                if not text.endswith(")"):
                    raise TableError(line, f"unbalanced constant arguments in {text!r}")
                self.callee, self.constants = text[:position], text[position + 1:-1].strip()
                break
        else:
            self.callee, self.constants = text, ""
        if not self.callee:
            raise TableError(line, f"no handler named in {text!r}")

    def arguments(self, shape_arguments):
        return shape_arguments + (", " + self.constants if self.constants else "")


class Node:
    def __init__(self, pattern, prototypes):
        self.pattern, self.prototypes = pattern, prototypes

    def key(self):
        return (self.pattern, tuple(p.construction for p in self.prototypes))


class Row:
    def __init__(self, line, header, flags, nodes, calls):
        self.line, self.header, self.flags, self.nodes, self.calls = line, header, flags, nodes, calls


class Family:
    def __init__(self):
        self.name = None
        self.includes = []
        self.usings = []
        self.prototypes = {}
        self.rows = []

    @property
    def function(self):
        return f"gpib{self.name}Cmds"


def parse_flags(line, text):
    if text in ATTRIBUTE_RULES:
        return None, ATTRIBUTE_RULES[text]
    if not re.fullmatch(r"0x[0-9a-fA-F]+", text):
        raise TableError(line, f"expected a flag word (0x...) or one of {', '.join(ATTRIBUTE_RULES)}, not {text!r}")
    value = int(text, 16)
    attributes = value & ~WORD_BITS
    if attributes not in ATTRIBUTE_RULES.values():
        raise TableError(line, f"flag word {text}: attribute bits {attributes:#x} are none of the allowed combinations")
    return value, attributes


def parse_node(family, line, key, text):
    words = text.split()
    if not words:
        raise TableError(line, f"{key} without a pattern")
    pattern, names = words[0], words[1:]
    if pattern not in PATTERNS:
        raise TableError(line, f"{key}: pattern {pattern!r} is not one the command sets use")
    if pattern.count("d") != len(names):
        raise TableError(line, f"{key}: pattern {pattern!r} needs {pattern.count('d')} prototype(s), got {len(names)}")
    prototypes = []
    for name in names:
        if name not in family.prototypes:
            raise TableError(line, f"{key}: unknown prototype {name!r}")
        prototypes.append(family.prototypes[name])
    check_units(line, key, pattern, prototypes)
    return Node(pattern, prototypes)


def check_units(line, key, pattern, prototypes):
    """The second element after every S is a unit suffix, and units stand nowhere else."""
    unit_positions = set()
    element = 0
    for letter in pattern:
        if letter == "S":
            unit_positions.add(element + 1)
        elif letter == "d":
            element += 1
    for position, prototype in enumerate(prototypes):
        if (prototype.kind == "unit") != (position in unit_positions):
            raise TableError(line, f"{key}: prototype {prototype.name!r} does not fit its place in {pattern!r}")


def parse_row(family, line, tokens):
    header = tokens[0]
    if len(tokens) < 2:
        raise TableError(line, f"{header}: no flag word")
    given, attributes = parse_flags(line, tokens[1])
    nodes, calls = {}, {}
    for token in tokens[2:]:
        key, _, value = token.partition("=")
        if key not in ROW_KEYS or not value:
            raise TableError(line, f"{header}: expected one of {', '.join(sorted(ROW_KEYS))} as key=value, not {token!r}")
        if key in nodes or key in calls:
            raise TableError(line, f"{header}: {key} given twice")
        if key.endswith("-node"):
            nodes[key] = parse_node(family, line, key, value)
        else:
            calls[key] = Call(line, value)
    implied = 0
    for key, bit, handler in NODE_KEYS:
        if key in nodes:
            if handler not in calls:
                raise TableError(line, f"{header}: {key} without a {handler} handler")
            implied |= bit
    for key, bit, _, _ in WRAPPERS:
        if key in calls:
            implied |= bit
    if not implied & (SET_HANDLER | QUERY_HANDLER):
        raise TableError(line, f"{header}: neither a set nor a query handler")
    flags = implied | attributes
    if given is not None and given != flags:
        raise TableError(line, f"{header}: flag word {given:#x} does not match its row, which implies {flags:#x}")
    return Row(line, header, flags, nodes, calls)


def parse(path):
    family = Family()
    headers = set()
    with open(path, encoding="utf-8") as table:
        for number, text in enumerate(table, start=1):
            try:
                tokens = shlex.split(text, comments=True)
            except ValueError as error:
                raise TableError(number, str(error)) from None
            if not tokens:
                continue
            if text.lstrip().startswith('"'):
                if family.name is None:
                    raise TableError(number, "a header before the family line")
                row = parse_row(family, number, tokens)
                if row.header in headers:
                    raise TableError(number, f"{row.header}: registered twice")
                headers.add(row.header)
                family.rows.append(row)
                continue
            parse_directive(family, number, tokens)
    if family.name is None:
        raise TableError(0, "no family line")
    unused = [p for p in family.prototypes.values() if not any(
        p in node.prototypes for row in family.rows for node in row.nodes.values())]
    if unused:
        raise TableError(unused[0].line, f"prototype {unused[0].name!r} is never used")
    return family


def parse_directive(family, line, tokens):
    keyword, args = tokens[0], tokens[1:]
    if keyword == "family":
        if family.name is not None or len(args) != 1 or not re.fullmatch(r"[A-Za-z][A-Za-z0-9]*", args[0]):
            raise TableError(line, "one family line with a name of letters and digits")
        family.name = args[0]
    elif keyword == "include" and len(args) == 1:
        family.includes.append(args[0])
    elif keyword == "using" and len(args) == 1:
        family.usings.append(args[0])
    elif keyword == "prototype" and len(args) >= 2:
        name = args[0]
        if name in family.prototypes:
            raise TableError(line, f"prototype {name!r} defined twice")
        family.prototypes[name] = Prototype(line, name, args[1], args[2:])
    else:
        raise TableError(line, f"cannot read {' '.join(tokens)!r}")


class Emitter:
    """Numbers the family's factories and wrappers and writes its source."""

    def __init__(self, family):
        self.family = family
        self.factories = {}   # construction -> factory number
        self.nodes = {}       # node key -> node number
        self.node_lines = []
        self.factory_lines = []
        self.wrapper_lines = []
        self.declarations = []
        self.table_lines = []
        self.wrapper_count = 0
        self._number_everything()

    def _factory(self, prototype):
        if prototype.construction not in self.factories:
            number = len(self.factories)
            self.factories[prototype.construction] = number
            name = f"DTOstub_{self.family.function}_{number}"
            self.declarations.append(f"DTO* {name}();")
            self.factory_lines.append(
                f"DTO* {name}() {{ return new (std::nothrow) {prototype.construction}; }}")
        return f"DTOstub_{self.family.function}_{self.factories[prototype.construction]}"

    def _node(self, node):
        factories = [self._factory(p) for p in node.prototypes]
        if node.key() not in self.nodes:
            number = len(self.nodes)
            self.nodes[node.key()] = number
            words = [f"patternWordSrun({c_string(node.pattern)})"] + [f"factoryWordSrun({f})" for f in factories]
            self.node_lines.append(f"const ParamWordSrun Node{number}[] = {{{', '.join(words)}}};")
        return f"Node{self.nodes[node.key()]}"

    def _wrapper(self, call, parameters, arguments):
        name = f"Func_{self.family.function}_{self.wrapper_count}"
        self.wrapper_count += 1
        signature = f"void {name}({parameters})"
        self.declarations.append(signature + ";")
        self.wrapper_lines.append(
            f"{signature} {{\n  GuardedCall(status, [&] {{ {call.callee}({call.arguments(arguments)}); }});\n}}")
        return name

    def _number_everything(self):
        for index, row in enumerate(self.family.rows):
            words = [f"{row.flags:#x}"]
            for key, _, _ in NODE_KEYS:
                if key in row.nodes:
                    words.append(f"grammarWordSrun({self._node(row.nodes[key])})")
            for key, _, parameters, arguments in WRAPPERS:
                if key in row.calls:
                    words.append(f"grammarWordSrun({self._wrapper(row.calls[key], parameters, arguments)})")
            self.table_lines.append(f"const GrammarWordSrun Table{index}[] = {{{', '.join(words)}}};")

    def header_text(self, source_name):
        declarations = "\n".join(self.declarations)
        return f"""// Generated from {source_name} by tools/command_family.py; do not edit.
#pragma once

#include "solvane/command_pattern.h"

// The registration function of the command family {self.family.name}.
void {self.family.function}(ParseTreeSrun* tree, int package, PTErrorSrun* error);

// Its prototype factories and wrappers, numbered in registration order.
{declarations}
"""

    def source_text(self, source_name, header_name):
        family = self.family
        includes = "".join(f"#include {c_string(i) if not i.startswith('<') else i}\n" for i in family.includes)
        usings = "".join(f"using namespace {u};\n" for u in [CORE_NAMESPACE] + family.usings)
        registrations = ",\n".join(f"    {{{c_string(row.header)}, Table{i}}}" for i, row in enumerate(family.rows))
        return f"""// Generated from {source_name} by tools/command_family.py; do not edit.
#include "{header_name}"

#include <new>

#include "solvane/handler_shapes.h"

{includes}
{usings}
{chr(10).join(self.factory_lines)}

{chr(10).join(self.wrapper_lines)}

namespace {{

{chr(10).join(self.node_lines)}

{chr(10).join(self.table_lines)}

const FamilyHeader Headers[] = {{
{registrations}}};

}}  // namespace

void {family.function}(ParseTreeSrun* tree, int package, PTErrorSrun* error) {{
  RegisterFamily(Headers, tree, package, error);
}}
"""


def write(path, text):
    with open(path, "w", encoding="utf-8") as output:
        output.write(text)


def main(argv):
    if len(argv) != 4:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    table, source, header = argv[1:]
    try:
        family = parse(table)
    except TableError as error:
        print(f"{table}:{error.line}: {error}", file=sys.stderr)
        return 1
    emitter = Emitter(family)
    name = os.path.basename(table)
    write(header, emitter.header_text(name))
    write(source, emitter.source_text(name, os.path.basename(header)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
