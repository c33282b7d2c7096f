#!/usr/bin/env python3
"""Writes the static keyword table of the data-script language as C++ source.

Usage: generate_keywords.py KEYWORD_LIST OUTPUT_DIR

KEYWORD_LIST is a text file in which every keyword group is one line of the form
    - 21 to 40: "idtype", "machineid", ...
    - 11: "id"
(other lines are ignored). A group entry written as (not used) reserves its id
without a keyword; it gets the placeholder text unused_keyword_<id>.

Keywords added after the list was fixed live in appended_keywords.txt beside
this script, in the same line form, each addition one commented block after
the last id, so that every existing id and every older file stays valid.

OUTPUT_DIR receives keywords.h (the enumeration of token ids) and keywords.cpp
(the table of ids and texts, and the perfect hash of the lowered texts that
persistence/keyword_hash.h reads; keyword_hash() below mirrors its KeywordHash
and KeywordSlot). Both are committed; run this script only when the
list changes.

Enumerator names: TOKEN_ followed by the keyword text exactly as written, case
kept. Keyword texts hold only letters, digits and "_", so the prefix alone makes
every name a valid identifier, including texts that begin with a digit
(TOKEN_3dButtonType) and texts that are C++ keywords (TOKEN_and, TOKEN_static).
The script refuses a list in which a name would be reserved ("__" inside, or
"_" followed by a capital right after the prefix), two texts are equal ignoring
case, two names coincide, or a name coincides with one of the fixed token names
of token.h.
"""

import re
import sys
from pathlib import Path

FIRST_ID = 21
# The last id of the fixed list; appended keywords follow it.
LIST_LAST_ID = 2157
APPENDED = Path(__file__).with_name("appended_keywords.txt")

# Names of the fixed token ids declared in token.h; no keyword may take them.
FIXED_NAMES = {
    "TOKEN_NO_TOKEN", "TOKEN_EQUALS", "TOKEN_QUOTE", "TOKEN_OPEN_BRACE", "TOKEN_CLOSE_BRACE",
    "TOKEN_OPEN_PAREN", "TOKEN_CLOSE_PAREN", "TOKEN_UNUSED_7", "TOKEN_COMMA", "TOKEN_COMMENT",
    "TOKEN_UNUSED_10", "TOKEN_NUMBER", "TOKEN_DECIMAL", "TOKEN_BOOL", "TOKEN_STRING",
    "TOKEN_NEWLINE", "TOKEN_TAB", "TOKEN_SPACE", "TOKEN_END_OF_INPUT", "TOKEN_UNSIGNED",
    "TOKEN_FIXED_POINT64", "TOKEN_FIRST_KEYWORD", "TOKEN_LAST_STATIC_KEYWORD",
    "TOKEN_FIRST_DYNAMIC_KEYWORD",
}

LINE = re.compile(r'^- (\d+)(?: to (\d+))?: (.*)$')
ITEM = re.compile(r'\s*(?:"([A-Za-z0-9_]+)"|\(not used\))\s*(?:,|$)')
TEXT = re.compile(r'^[A-Za-z0-9_]+$')


def fail(message):
    sys.exit("generate_keywords.py: " + message)


def parse(path):
    keywords = []  # (id, text)
    for number, line in enumerate(Path(path).read_text(encoding="latin-1").splitlines(), 1):
        match = LINE.match(line.strip())
        if not match:
            continue
        first = int(match.group(1))
        last = int(match.group(2) or first)
        rest = match.group(3)
        items = []
        position = 0
        while position < len(rest):
            item = ITEM.match(rest, position)
            if not item or item.end() == position:
                fail(f"line {number}: cannot read the keyword at column {position}")
            items.append(item.group(1))
            position = item.end()
        if len(items) != last - first + 1:
            fail(f"line {number}: {len(items)} keywords for the ids {first} to {last}")
        for offset, text in enumerate(items):
            identifier = first + offset
            keywords.append((identifier, text if text is not None else f"unused_keyword_{identifier}"))
    return keywords


def check(keywords):
    last = max(LIST_LAST_ID, keywords[-1][0] if keywords else 0)
    expected = [11] + list(range(FIRST_ID, last + 1))
    if [identifier for identifier, _ in keywords] != expected:
        fail(f"the ids are not 11 followed by 21 to {last} without gaps")
    seen_texts = {}
    seen_names = {}
    for identifier, text in keywords:
        if not TEXT.match(text):
            fail(f"keyword {identifier} has the text {text!r}")
        lowered = text.lower()
        if lowered in seen_texts:
            fail(f"keywords {seen_texts[lowered]} and {identifier} differ only in case")
        seen_texts[lowered] = identifier
        name = "TOKEN_" + text
        if "__" in name or re.match(r"TOKEN__[A-Z]", name):
            fail(f"keyword {identifier} gives the reserved name {name}")
        if name in FIXED_NAMES or name in seen_names:
            fail(f"keyword {identifier} gives the name {name}, which is taken")
        seen_names[name] = identifier


MASK64 = (1 << 64) - 1
HASH_BUCKETS = 1024
HASH_SLOTS = 2432


def piece(data):
    """Up to 8 bytes as a little-endian word (the texts are lowered already)."""
    return int.from_bytes(data[:8].ljust(8, b"\0"), "little")


FOLD = 0x2020202020202020


def hash_key(text):
    """The lowered pieces, first 8 bytes, next 8 and, beyond 16, the last 8."""
    data = text.lower().encode("ascii")
    first = piece(data[0:8])
    second = piece(data[8:16])
    last = piece(data[-8:]) if len(data) > 16 else 0
    return first, second, last, len(data)


def case_bits(value):
    """The bit 0x20 of every byte of a lowered piece that is a letter."""
    return sum(0x20 << (8 * i) for i in range(8) if ord("a") <= (value >> (8 * i)) & 0xFF <= ord("z"))


def keyword_hash(key):
    first, second, last, length = key
    value = (((first | FOLD) * 0x9E3779B97F4A7C15) ^ ((second | FOLD) * 0xC2B2AE3D27D4EB4F)
             ^ ((last | FOLD) * 0x165667B19E3779F9) ^ length) & MASK64
    return value ^ (value >> 32)


def keyword_slot(value, displacement):
    displaced = ((value >> 32) ^ displacement) & 0xFFFFFFFF
    return (((displaced * 0x9E3779B1) & 0xFFFFFFFF) * HASH_SLOTS) >> 32


def build_hash(keywords):
    """A displacement per bucket that gives every keyword a slot of its own."""
    buckets = [[] for _ in range(HASH_BUCKETS)]
    for index, (_, text) in enumerate(keywords):
        value = keyword_hash(hash_key(text))
        buckets[value & (HASH_BUCKETS - 1)].append((index, value))
    slots = [None] * HASH_SLOTS
    displacements = [0] * HASH_BUCKETS
    for bucket in sorted(range(HASH_BUCKETS), key=lambda b: (-len(buckets[b]), b)):
        members = buckets[bucket]
        if not members:
            continue
        for displacement in range(1 << 16):
            taken = [keyword_slot(value, displacement) for _, value in members]
            if len(set(taken)) == len(taken) and all(slots[slot] is None for slot in taken):
                break
        else:
            fail(f"no displacement separates the keywords of hash bucket {bucket}; change the hash")
        displacements[bucket] = displacement
        for (index, _), slot in zip(members, taken):
            slots[slot] = index
    return displacements, slots


def write_hash(keywords, lines):
    displacements, slots = build_hash(keywords)
    lines += [
        "// The perfect hash of the lowered texts (persistence/keyword_hash.h).",
        "constexpr std::uint16_t g_KeywordHashDisplacements[KEYWORD_HASH_BUCKETS] = {",
    ]
    for start in range(0, HASH_BUCKETS, 16):
        lines.append("    " + " ".join(f"{value}," for value in displacements[start:start + 16]))
    lines += ["};", ""]
    lines.append("constexpr SKeywordHashEntry g_KeywordHashEntries[KEYWORD_HASH_SLOTS] = {")
    for index in slots:
        if index is None:
            lines.append("    {0, 0, 0, 0, 0, 0, 0xFFFFFFFFu, 0},")
            continue
        _, text = keywords[index]
        first, second, last, length = hash_key(text)
        cases = ", ".join(f"0x{case_bits(value):016X}ull" for value in (first, second, last))
        lines.append(f"    {{0x{first:016X}ull, 0x{second:016X}ull, 0x{last:016X}ull, {cases}, {length}, TOKEN_{text}}},")
    lines += ["};", ""]


def write_header(keywords, directory):
    lines = [
        "#pragma once",
        "// The static keywords of the data-script language and their fixed token ids.",
        "// Generated by tools/generate_keywords.py; do not edit by hand.",
        "//",
        "// Each enumerator is TOKEN_ followed by the keyword text with its case kept,",
        "// so TOKEN_3dButtonType, TOKEN_and and TOKEN_DIP are the keywords",
        "// \"3dButtonType\", \"and\" and \"DIP\". The ids are part of the binary token form",
        "// and of every ReadMember switch: never renumber them.",
        "",
        "enum EKeyword : int",
        "{",
    ]
    for identifier, text in keywords:
        lines.append(f"    TOKEN_{text} = {identifier},")
    lines += ["};", ""]
    (Path(directory) / "keywords.h").write_text("\n".join(lines), encoding="ascii", newline="\n")


def write_source(keywords, directory):
    lines = [
        "// The static keyword table: every keyword's id and text, in id order.",
        "// Generated by tools/generate_keywords.py; do not edit by hand.",
        "",
        '#include "persistence/keyword_table.h"',
        "",
        "#include <array>",
        "#include <cstdint>",
        "#include <string_view>",
        "",
        '#include "persistence/keyword_hash.h"',
        '#include "persistence/keywords.h"',
        '#include "persistence/token.h"',
        "",
        f"static_assert(STATIC_KEYWORD_COUNT == {len(keywords)});",
        "",
        "constexpr SStaticKeyword g_StaticKeywords[STATIC_KEYWORD_COUNT] = {",
    ]
    for _, text in keywords:
        lines.append(f'    {{TOKEN_{text}, "{text}"}},')
    lines += [
        "};",
        "",
        "namespace",
        "{",
        "// The text of an id is found by its position, so the ids must run on without gaps.",
        "constexpr bool IdsAreContiguous()",
        "{",
        "    if (g_StaticKeywords[0].m_Id != TOKEN_FIRST_KEYWORD || g_StaticKeywords[1].m_Id != TOKEN_UNSIGNED + 1)",
        "        return false;",
        "    for (int i = 2; i < STATIC_KEYWORD_COUNT; ++i)",
        "        if (g_StaticKeywords[i].m_Id != g_StaticKeywords[i - 1].m_Id + 1)",
        "            return false;",
        "    return g_StaticKeywords[STATIC_KEYWORD_COUNT - 1].m_Id == TOKEN_LAST_STATIC_KEYWORD;",
        "}",
        "} // namespace",
        "",
        "static_assert(IdsAreContiguous());",
        "static_assert(static_cast<int>(TOKEN_long_float) == TOKEN_FIXED_POINT64);",
        "",
        "// The texts with their lengths, measured as the program is compiled.",
        "constexpr std::array<std::string_view, STATIC_KEYWORD_COUNT> g_StaticKeywordTexts = [] {",
        "    std::array<std::string_view, STATIC_KEYWORD_COUNT> texts;",
        "    for (size_t i = 0; i < texts.size(); ++i)",
        "        texts[i] = g_StaticKeywords[i].m_Text;",
        "    return texts;",
        "}();",
        "",
    ]
    write_hash(keywords, lines)
    (Path(directory) / "keywords.cpp").write_text("\n".join(lines), encoding="ascii", newline="\n")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    keywords = parse(sys.argv[1])
    if APPENDED.exists():
        keywords += parse(APPENDED)
    check(keywords)
    write_header(keywords, sys.argv[2])
    write_source(keywords, sys.argv[2])


if __name__ == "__main__":
    main()
