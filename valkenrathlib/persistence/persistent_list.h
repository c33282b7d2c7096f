#pragma once
// Members that hold a sequence: key = { 1 2 3 }, key = { "a" b }, and
// key = { { members } { members } }. The readers are called from ReadMember
// when the reader holds the member's key and its opening brace; they read to
// the closing brace. The writers write the whole member, and nothing at all for
// an empty sequence.

#include "core/list.h"
#include "persistence/id.h"
#include "persistence/reader.h"
#include "persistence/token.h"
#include "persistence/writer.h"

#include <string>
#include <vector>

// Each item is read as a C integer literal ("0x" hexadecimal, a leading 0
// octal, text after the digits ignored); an item that holds no number is
// reported as malformed and read as 0. In these and the string lists below, a
// nested block in place of an item is reported and passed over whole.
void ReadIntList(CReader& reader, CList<int>& list);
void ReadIntVector(CReader& reader, std::vector<int>& values);
void WriteIntList(CWriter& writer, int key, const CList<int>& list);
void WriteIntVector(CWriter& writer, int key, const std::vector<int>& values);

// key = { type id type id ... }: identities as pairs of whole numbers, in
// order; nothing at all for an empty list. Identities are written only while
// every type and id fits a signed 32-bit number; false when one does not.
bool WriteIdPairs(CWriter& writer, int key, const std::vector<CID>& ids);
// Reads such a list; an odd count or a negative number is reported as
// malformed and its pair dropped.
void ReadIdPairs(CReader& reader, std::vector<CID>& ids);

// Each item is the whole text of its token; a text holding a newline is
// reported as malformed and read as "Unreadable String".
void ReadStringVector(CReader& reader, std::vector<std::string>& values);
// key = { "a" "b" }: each item a quoted text that ReadStringVector reads back.
void WriteStringVector(CWriter& writer, int key, const std::vector<std::string>& values);

// The plain values of a member whose block holds only a few of them, such as
// key = { 2 0.500 }: takes every token to the member's closing brace and keeps
// the values in order. False, reported as malformed, when the value is no
// block (it is skipped), anything is nested, the input ends first, or fewer
// than minCount or more than values.size() stand there.
bool ReadValueBlock(CReader& reader, std::vector<CToken>& values, std::size_t minCount);

namespace PersistentList
{
// True when the member's value opens a block; otherwise the value is reported
// as malformed, and nothing more of the input is taken.
bool BeginSequence(CReader& reader);
// Takes the next item of the sequence into the lexer's current token: false at
// the closing brace or the end of the input, which is then taken.
bool NextItem(CReader& reader);
// Whether the item taken last is a "{".
bool IsItemBlock(CReader& reader);
// Writes the member's key, "=" and the opening brace.
void BeginMember(CWriter& writer, int key);
// In the text form, the blank after an item.
void EndItem(CWriter& writer);
} // namespace PersistentList

// One object per nested block, each read by a new object with its defaults and
// appended as a copy. An item that is not a block is reported as malformed and
// passed over.
template <class T>
void ReadPersistentVector(CReader& reader, std::vector<T>& values)
{
    if (!PersistentList::BeginSequence(reader))
        return;
    while (PersistentList::NextItem(reader))
    {
        if (!PersistentList::IsItemBlock(reader))
        {
            reader.ReportMalformed();
            continue;
        }
        T item;
        item.Read(reader);
        values.push_back(item);
    }
}

// key = { { .. } { .. } }, each object written as a whole block.
template <class T>
void WritePersistentVector(CWriter& writer, int key, const std::vector<T>& values)
{
    if (values.empty())
        return;
    PersistentList::BeginMember(writer, key);
    for (const T& item : values)
    {
        item.Write(writer);
        PersistentList::EndItem(writer);
    }
    writer.EndBlock();
}
