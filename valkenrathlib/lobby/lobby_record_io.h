#pragma once
// Reading and writing the record lists of the lobby's commands: key = {
// entry = { ... } entry = { ... } }, nothing at all for an empty list. For
// the lobby's .cpp files only.

#include "lobby/lobby_values.h"
#include "persistence/reader.h"
#include "persistence/writer.h"

#include <memory>
#include <vector>

namespace LobbyRecordIo
{
template <class T>
void WriteList(CWriter& writer, int key, int entryKey, const std::vector<const T*>& records)
{
    if (records.empty())
        return;
    writer.WriteMemberName(key);
    writer.BeginBlock();
    for (const T* record : records)
        writer.WriteObjectMember(entryKey, *record);
    writer.EndBlock();
}

// Calls add with each entry read; false when an entry breaks a bound or the
// list is over its cap. Other keys in the list are passed over.
template <class T, class TAdd>
bool ReadList(CReader& reader, int entryKey, TAdd add)
{
    if (!reader.IsValueBlock())
    {
        reader.ReportMalformed();
        reader.SkipValue();
        return true;
    }
    bool kept = true;
    std::size_t count = 0;
    while (reader.NextMemberOfBlock())
    {
        if (reader.GetKey() != entryKey || !reader.IsValueBlock() || ++count > LobbyValues::MAX_LIST_ENTRIES)
        {
            kept = kept && count <= LobbyValues::MAX_LIST_ENTRIES;
            reader.SkipValue();
            continue;
        }
        auto record = std::make_unique<T>();
        reader.ReadBlock(*record);
        kept = kept && !record->IsOutOfBounds();
        add(std::move(record));
    }
    reader.Take();
    return kept;
}

// A record member whose block the reader holds; false when it breaks a bound.
template <class T>
bool ReadRecord(CReader& reader, T& record)
{
    reader.ReadBlock(record);
    return !record.IsOutOfBounds();
}
} // namespace LobbyRecordIo
