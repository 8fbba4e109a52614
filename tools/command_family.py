#!/usr/bin/env python3
"""Generates the C++ source of one command family from its table file.

The table format and the steps to add a family are documented in docs/command-families.md.
In short, a table file holds, one per line ('#' starts a comment):

    family Basic                      the family name: gpibBasicCmds, Func_gpibBasicCmds_<n>, ...
    headers 111                       the number of headers the family registers (checked)
    namespace A::B                    the namespace of the family's getters and verifier names
    include "app_globals.h"           a header the generated code includes
    using Some::Namespace             a namespace the generated source uses
    prototype <name> <kind> [args]    a parameter prototype that nodes name
    variants <set> <name> [k=v ...] <name> [k=v ...] ...
                                      a list of variants; {set} in a row stands for the variant's
                                      name and {set.k} for its constant k
    getter <name> <root>.<Member>[.<Member>...] "<text>"
                                      a getter: the root's object, then each member in turn; a
                                      missing member is error 200 <text>
    verifier <name> <expression>      a header verifier under its own name, e.g. VerifySuffix<2,0,4>
    each <set> [<name> ...]           the rows and getters up to the matching 'end', repeated for
    end                               each variant of the set (all, or the ones named), in order
    "<header>" [flags] key=value ...  one header: optional flag word (hex) or attribute rule, then
                                      set-node, query-node, set, query, verify, only

A row that names a variant set outside any 'each' block of that set stands for one row per
variant, in place. Any fault in the table stops the build with "file:line: message".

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
    "learn-off": 0x30000,  # a setting that stays out of *LRN answers
    "default": 0x50000,  # both default rules
    "branch-off": 0x48000,  # a read-back that stays out of branch queries
}

# A parameter pattern: terminals d, p and s; S (the next two elements are a number and its unit),
# O (optional), R (repeat) and A<n> / Q<n> (n alternatives, n-fold).
PATTERN = re.compile(r"(?:[dpsSOR]|[AQ][1-9])+")
TERMINALS = "dps"
# Capacity in bytes of a block prototype that names none.
DEFAULT_BLOCK_CAPACITY = 1056
UNIT = re.compile(r"[A-Za-z%]+")
MAX_ENUM_WORDS = 8
CORE_NAMESPACE = "Orvanta::RF::Kestra::PiNativeWrapperdll"
# A handler named on CABase takes the wrapper's own parameters, as CABase's operations do; every
# other handler takes the handler context.
RAW_PREFIX = "CABase::CA."

# Wrapper shapes, in the bit order of their table words: key, bit, parameters, the context built
# from them, and the raw arguments.
WRAPPERS = (
    ("set", SET_HANDLER,
     "CPSrun* processor, DTOListSrun* parameters, DriverSrun* driver, HeaderSrun& header, ParseStatusSrun& status",
     "processor, parameters, nullptr, driver, header, status", "processor, parameters, driver, header, status"),
    ("query", QUERY_HANDLER,
     "CPSrun* processor, DTOListSrun* parameters, DTOListSrun* responses, DriverSrun* driver, HeaderSrun& header, "
     "ParseStatusSrun& status",
     "processor, parameters, responses, driver, header, status",
     "processor, parameters, responses, driver, header, status"),
    ("verify", VERIFIER, "HeaderSrun& header, ParseStatusSrun& status",
     "nullptr, nullptr, nullptr, nullptr, header, status", "header, status"),
)
NODE_KEYS = (("set-node", SET_NODE, "set"), ("query-node", QUERY_NODE, "query"))
ROW_KEYS = {"set-node", "query-node", "set", "query", "verify", "only"}
PLACEHOLDER = re.compile(r"\{([A-Za-z][A-Za-z0-9]*)(?:\.([A-Za-z][A-Za-z0-9]*))?\}")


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
            if not UNIT.fullmatch(args[0]):
                raise TableError(self.line, f"unknown unit {args[0]!r}")
            return f"SuffixDTO({c_string(args[0])})"
        if kind == "block":
            if len(args) > 1 or (args and not args[0].isdigit()):
                raise TableError(self.line, "prototype kind block takes an optional capacity in bytes")
            return f"BlockDTO(nullptr, {args[0] if args else DEFAULT_BLOCK_CAPACITY}, 0, 0)"
        fixed = {
            "boolean": "BoolDTO(0)",
            "numeric": "NumericDTO(0.0, EngineeringOutputSrun)",
            "nrf": "NrfDTO(0.0, EngineeringOutputSrun)",
            "string": "StringBufDTO(256, 1)",
        }
        if kind not in fixed:
            raise TableError(self.line, f"unknown prototype kind {kind!r}")
        expect(0)
        return fixed[kind]


class Call:
    """A handler call: the callee, its constant extra arguments, and whether it takes the context."""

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
        self.raw = self.callee.startswith(RAW_PREFIX)

    def arguments(self, first):
        return first + (", " + self.constants if self.constants else "")


class Node:
    def __init__(self, pattern, prototypes):
        self.pattern, self.prototypes = pattern, prototypes

    def key(self):
        return (self.pattern, tuple(p.construction for p in self.prototypes))


class Row:
    def __init__(self, line, header, flags, nodes, calls):
        self.line, self.header, self.flags, self.nodes, self.calls = line, header, flags, nodes, calls


class Getter:
    def __init__(self, line, name, root, members, text):
        self.line, self.name, self.root, self.members, self.text = line, name, root, members, text


class Family:
    def __init__(self):
        self.name = None
        self.expected_headers = None
        self.namespace = None
        self.includes = []
        self.usings = []
        self.prototypes = {}
        self.variants = {}  # set name -> [(variant name, {constant: value})]
        self.getters = []
        self.verifiers = []  # (name, expression)
        self.rows = []

    @property
    def function(self):
        return f"gpib{self.name}Cmds"


# ---- Variants: substitution of {set} and {set.constant} ----


def placeholders(tokens):
    """The variant sets the tokens name, in order of first appearance."""
    names = []
    for token in tokens:
        for match in PLACEHOLDER.finditer(token):
            if match.group(1) not in names:
                names.append(match.group(1))
    return names


def substitute(line, tokens, bound):
    def replace(match):
        name, constant = match.group(1), match.group(2)
        variant, constants = bound[name]
        if constant is None:
            return variant
        if constant not in constants:
            raise TableError(line, f"variant {variant} of {name} has no constant {constant!r}")
        return constants[constant]

    return [PLACEHOLDER.sub(replace, token) for token in tokens]


def expansions(family, line, tokens, bound):
    """The tokens once per combination of the variant sets they name that no block binds."""
    free = [name for name in placeholders(tokens) if name not in bound]
    for name in free:
        if name not in family.variants:
            raise TableError(line, f"unknown variant set {name!r}")

    def combine(index, current):
        if index == len(free):
            yield substitute(line, tokens, current), current
            return
        for variant in family.variants[free[index]]:
            yield from combine(index + 1, {**current, free[index]: variant})

    yield from combine(0, dict(bound))


# ---- Rows ----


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
    if not PATTERN.fullmatch(pattern):
        raise TableError(line, f"{key}: {pattern!r} is not a parameter pattern")
    terminals = sum(pattern.count(letter) for letter in TERMINALS)
    if terminals != len(names):
        raise TableError(line, f"{key}: pattern {pattern!r} needs {terminals} prototype(s), got {len(names)}")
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
        elif letter in TERMINALS:
            element += 1
    for position, prototype in enumerate(prototypes):
        if (prototype.kind == "unit") != (position in unit_positions):
            raise TableError(line, f"{key}: prototype {prototype.name!r} does not fit its place in {pattern!r}")


def split_row(line, tokens):
    """Header, flag token (or None) and the key=value pairs of a row."""
    header, rest = tokens[0], tokens[1:]
    flags = None
    if rest and "=" not in rest[0]:
        flags, rest = rest[0], rest[1:]
    pairs = {}
    for token in rest:
        key, _, value = token.partition("=")
        if key not in ROW_KEYS or not value:
            raise TableError(line, f"{header}: expected one of {', '.join(sorted(ROW_KEYS))} as key=value, not {token!r}")
        if key in pairs:
            raise TableError(line, f"{header}: {key} given twice")
        pairs[key] = value
    return header, flags, pairs


def computed_attributes(calls):
    """A setting with both forms stays out of *LRN answers; any other header takes the default rules."""
    return ATTRIBUTE_RULES["learn-off" if "set" in calls and "query" in calls else "default"]


def parse_row(family, line, header, flag_text, pairs):
    nodes = {key: parse_node(family, line, key, value) for key, value in pairs.items() if key.endswith("-node")}
    calls = {key: Call(line, value) for key, value in pairs.items() if key in ("set", "query", "verify")}
    implied = 0
    for key, bit, handler in NODE_KEYS:
        if key in nodes:
            if handler not in calls:
                raise TableError(line, f"{header}: {key} without a {handler} handler")
            implied |= bit
    for key, bit, _, _, _ in WRAPPERS:
        if key in calls:
            implied |= bit
    if not implied & (SET_HANDLER | QUERY_HANDLER):
        raise TableError(line, f"{header}: neither a set nor a query handler")
    if flag_text is None:
        return Row(line, header, implied | computed_attributes(calls), nodes, calls)
    given, attributes = parse_flags(line, flag_text)
    flags = implied | attributes
    if given is not None and given != flags:
        raise TableError(line, f"{header}: flag word {given:#x} does not match its row, which implies {flags:#x}")
    return Row(line, header, flags, nodes, calls)


def kept(only, variants):
    """Whether a row with only=<only> stays for the bound variants: any of the comma-separated
    choices, each a variant or variants joined by '+' that must all be bound."""
    return any(set(choice.split("+")) <= variants for choice in only.split(","))


def add_rows(family, line, tokens, bound, headers):
    for expanded, binding in expansions(family, line, tokens, bound):
        header, flag_text, pairs = split_row(line, expanded)
        only = pairs.pop("only", None)
        if only is not None and not kept(only, {variant for variant, _ in binding.values()}):
            continue
        row = parse_row(family, line, header, flag_text, pairs)
        if row.header in headers:
            raise TableError(line, f"{row.header}: registered twice")
        headers.add(row.header)
        family.rows.append(row)


# ---- Directives ----


def parse_variants(family, line, args):
    if len(args) < 2 or not re.fullmatch(r"[A-Za-z][A-Za-z0-9]*", args[0]):
        raise TableError(line, "variants <set> <variant> [constant=value ...] ...")
    name, variants = args[0], []
    if name in family.variants:
        raise TableError(line, f"variant set {name!r} defined twice")
    for token in args[1:]:
        key, equals, value = token.partition("=")
        if equals:
            if not variants:
                raise TableError(line, f"constant {token!r} before the first variant of {name}")
            variants[-1][1][key] = value
        else:
            variants.append((token, {}))
    family.variants[name] = variants


def parse_getter(family, line, args, bound):
    if len(args) != 3:
        raise TableError(line, 'getter <name> <root>.<Member>[.<Member>...] "<text when missing>"')
    for (name, chain, text), _ in expansions(family, line, args, bound):
        root, *members = chain.split(".")
        if not members or not all(re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", m) for m in members):
            raise TableError(line, f"getter {name}: {chain!r} names no member of its root")
        if any(g.name == name for g in family.getters):
            raise TableError(line, f"getter {name!r} defined twice")
        family.getters.append(Getter(line, name, root, members, text))


def parse_directive(family, line, tokens, bound):
    keyword, args = tokens[0], tokens[1:]
    if keyword == "family":
        if family.name is not None or len(args) != 1 or not re.fullmatch(r"[A-Za-z][A-Za-z0-9]*", args[0]):
            raise TableError(line, "one family line with a name of letters and digits")
        family.name = args[0]
    elif keyword == "headers" and len(args) == 1 and args[0].isdigit():
        family.expected_headers = int(args[0])
    elif keyword == "namespace" and len(args) == 1:
        family.namespace = args[0]
    elif keyword == "include" and len(args) == 1:
        family.includes.append(args[0])
    elif keyword == "using" and len(args) == 1:
        family.usings.append(args[0])
    elif keyword == "prototype" and len(args) >= 2:
        name = args[0]
        if name in family.prototypes:
            raise TableError(line, f"prototype {name!r} defined twice")
        family.prototypes[name] = Prototype(line, name, args[1], args[2:])
    elif keyword == "variants":
        parse_variants(family, line, args)
    elif keyword == "getter":
        parse_getter(family, line, args, bound)
    elif keyword == "verifier" and len(args) == 2:
        family.verifiers.append((args[0], args[1]))
    else:
        raise TableError(line, f"cannot read {' '.join(tokens)!r}")


# ---- Blocks ----


def read_lines(path):
    """(line number, tokens, is a row) for every line that holds something."""
    lines = []
    with open(path, encoding="utf-8") as table:
        for number, text in enumerate(table, start=1):
            try:
                tokens = shlex.split(text, comments=True)
            except ValueError as error:
                raise TableError(number, str(error)) from None
            if tokens:
                lines.append((number, tokens, text.lstrip().startswith('"')))
    return lines


def block_end(lines, start):
    """The index of the 'end' that closes the block opened at lines[start]."""
    depth = 0
    for index in range(start, len(lines)):
        _, tokens, is_row = lines[index]
        if not is_row and tokens[0] == "each":
            depth += 1
        elif not is_row and tokens == ["end"]:
            depth -= 1
            if depth == 0:
                return index
    raise TableError(lines[start][0], "each without its end")


def block_variants(family, line, args):
    if not args or args[0] not in family.variants:
        raise TableError(line, f"each names no variant set defined before it: {' '.join(args)!r}")
    variants = family.variants[args[0]]
    if len(args) == 1:
        return variants
    known = {variant[0]: variant for variant in variants}
    unknown = [name for name in args[1:] if name not in known]
    if unknown:
        raise TableError(line, f"{args[0]} has no variant {unknown[0]!r}")
    return [known[name] for name in args[1:]]


def read_block(family, lines, bound, headers):
    index = 0
    while index < len(lines):
        number, tokens, is_row = lines[index]
        if is_row:
            if family.name is None:
                raise TableError(number, "a header before the family line")
            add_rows(family, number, tokens, bound, headers)
        elif tokens[0] == "each":
            end = block_end(lines, index)
            for variant in block_variants(family, number, tokens[1:]):
                read_block(family, lines[index + 1:end], {**bound, tokens[1]: variant}, headers)
            index = end
        elif tokens == ["end"]:
            raise TableError(number, "end without its each")
        else:
            if bound and tokens[0] not in ("getter",):
                raise TableError(number, f"{tokens[0]} inside an each block")
            parse_directive(family, number, tokens, bound)
        index += 1


def parse(path):
    family = Family()
    lines = read_lines(path)
    read_block(family, lines, {}, set())
    if family.name is None:
        raise TableError(0, "no family line")
    if family.expected_headers is not None and family.expected_headers != len(family.rows):
        raise TableError(0, f"the table registers {len(family.rows)} headers, not {family.expected_headers}")
    if (family.getters or family.verifiers) and family.namespace is None:
        raise TableError(0, "getters and verifiers need the family's namespace line")
    unused = [p for p in family.prototypes.values() if not any(
        p in node.prototypes for row in family.rows for node in row.nodes.values())]
    if unused:
        raise TableError(unused[0].line, f"prototype {unused[0].name!r} is never used")
    return family


# ---- Output ----


class Emitter:
    """Numbers the family's factories and wrappers and writes its source."""

    def __init__(self, family):
        self.family = family
        self.factories = {}  # construction -> factory number
        self.nodes = {}  # node key -> node number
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
            self.factory_lines.append(f"DTO* {name}() {{ return new (std::nothrow) {prototype.construction}; }}")
        return f"DTOstub_{self.family.function}_{self.factories[prototype.construction]}"

    def _node(self, node):
        factories = [self._factory(p) for p in node.prototypes]
        if node.key() not in self.nodes:
            number = len(self.nodes)
            self.nodes[node.key()] = number
            words = [f"patternWordSrun({c_string(node.pattern)})"] + [f"factoryWordSrun({f})" for f in factories]
            self.node_lines.append(f"const ParamWordSrun Node{number}[] = {{{', '.join(words)}}};")
        return f"Node{self.nodes[node.key()]}"

    def _wrapper(self, call, parameters, context, raw):
        name = f"Func_{self.family.function}_{self.wrapper_count}"
        self.wrapper_count += 1
        signature = f"void {name}({parameters})"
        self.declarations.append(signature + ";")
        if call.raw:
            body = f"  GuardedCall(status, [&] {{ {call.callee}({call.arguments(raw)}); }});"
        else:
            body = (f"  HandlerContext context{{{context}}};\n"
                    f"  GuardedCall(status, [&] {{ {call.callee}({call.arguments('context')}); }});")
        self.wrapper_lines.append(f"{signature} {{\n{body}\n}}")
        return name

    def _number_everything(self):
        for index, row in enumerate(self.family.rows):
            words = [f"{row.flags:#x}"]
            for key, _, _ in NODE_KEYS:
                if key in row.nodes:
                    words.append(f"grammarWordSrun({self._node(row.nodes[key])})")
            for key, _, parameters, context, raw in WRAPPERS:
                if key in row.calls:
                    words.append(f"grammarWordSrun({self._wrapper(row.calls[key], parameters, context, raw)})")
            self.table_lines.append(f"const GrammarWordSrun Table{index}[] = {{{', '.join(words)}}};")

    def _getter_lines(self):
        lines = []
        for getter in self.family.getters:
            expression = f"{getter.root}(c)"
            for member in getter.members:
                expression = (f"MemberOf({expression}, [](auto& owner) {{ return owner.{member}(); }}, c.status, "
                              f"{c_string(getter.text)})")
            lines.append(f"inline auto {getter.name}(HandlerContext& c) {{\n  return {expression};\n}}")
        for name, expression in self.family.verifiers:
            lines.append(f"inline void {name}(HandlerContext& c) {{ {expression}(c); }}")
        return lines

    def header_text(self, source_name):
        family = self.family
        includes = "".join(f"#include {i if i.startswith('<') else c_string(i)}\n" for i in family.includes)
        declarations = "\n".join(self.declarations)
        named = ""
        if family.namespace:
            usings = "".join(f"using namespace {u};\n" for u in [CORE_NAMESPACE] + family.usings)
            named = (f"\nnamespace {family.namespace} {{\n\n{usings}\n// The family's getters and verifiers.\n"
                     + "\n".join(self._getter_lines()) + f"\n\n}}  // namespace {family.namespace}\n")
        return f"""// Generated from {source_name} by tools/command_family.py; do not edit.
#pragma once

#include "solvane/command_pattern.h"
#include "solvane/handlers.h"
{includes}
// The registration function of the command family {family.name}.
void {family.function}(ParseTreeSrun* tree, int package, PTErrorSrun* error);

// Its prototype factories and wrappers, numbered in registration order.
{declarations}
{named}"""

    def source_text(self, source_name, header_name):
        family = self.family
        names = [CORE_NAMESPACE] + family.usings + ([family.namespace] if family.namespace else [])
        usings = "".join(f"using namespace {u};\n" for u in names)
        registrations = ",\n".join(f"    {{{c_string(row.header)}, Table{i}}}" for i, row in enumerate(family.rows))
        return f"""// Generated from {source_name} by tools/command_family.py; do not edit.
#include "{header_name}"

#include <new>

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
