// Member forms of the unit organisation commands.

#include "unitcommands/unit_command_members.h"

#include "commands/command_members.h"
#include "persistence/keywords.h"
#include "persistence/token.h"
#include "persistence/writer.h"
#include "units/unit.h"

#include <algorithm>

// Moves identities between commands and their text form, and turns the references read back into
// units. The writers put a key before one identity or a block of them, and the readers append what
// they find to the caller's list. A reference read here holds only an identity, so ResolveOwnUnits
// does the lookup later and vets the whole list at once. MakeSafeUnitName stands apart and filters
// the bytes of a name.
void WriteIdMember(CWriter& writer, int key, const CID& id)
{
    WriteIdMemberInline(writer, key, id);
    writer.WriteNewline();
}

void WriteIdMemberInline(CWriter& writer, int key, const CID& id)
{
    writer.WriteMemberName(key);
    writer.WriteId(id);
}

void WriteIdListMember(CWriter& writer, int key, const std::vector<CID>& ids)
{
    if (ids.empty())
        return;
    writer.WriteMemberName(key);
    writer.BeginBlock();
    for (const CID& id : ids)
        writer.WriteId(id);
    writer.EndBlock();
}

void ReadIdListMember(CReader& reader, std::vector<CID>& ids)
{
    // A value that is no block is passed over whole, so that reading can go on with the member
    // after it.
    if (!reader.IsValueBlock())
    {
        reader.ReportMalformed();
        reader.SkipValue();
        return;
    }
    for (;;)
    {
        const int next = reader.Peek();
        if (next == TOKEN_CLOSE_BRACE)
        {
            reader.Take();
            return;
        }
        // A block cut off before its closing brace ends here; the identities read so far stay in
        // the list.
        if (next == TOKEN_END_OF_INPUT)
        {
            reader.ReportMalformed();
            return;
        }
        reader.NextMember();
        if (next != TOKEN_OPEN_BRACE)
        {
            reader.ReportUnexpected();
            continue;
        }
        CID id;
        if (reader.ReadId(id))
            ids.push_back(id);
    }
}

void AppendUnitMember(CReader& reader, std::vector<CRef<CUnit>>& units)
{
    CID id;
    if (!reader.ReadId(id))
        return;
    CRef<CUnit> ref;
    ref.SetId(id);
    units.push_back(ref);
}

bool ResolveOwnUnits(const CCommand& command, std::vector<CRef<CUnit>>& refs, std::vector<CUnit*>& units)
{
    units.clear();
    if (refs.empty())
        return false;
    for (CRef<CUnit>& ref : refs)
    {
        CUnit* unit = ref.Get();
        // A unit named twice fails the whole list. After a false return the output may still hold
        // the units found before the failing reference, so use it only after true.
        if (unit == nullptr || std::find(units.begin(), units.end(), unit) != units.end())
            return false;
        if (!units.empty() && unit->GetOwner() != units.front()->GetOwner())
            return false;
        units.push_back(unit);
    }
    // All units share one owner by now, so checking the first one covers the list. Owner index 0
    // is refused.
    return units.front()->GetOwner().GetIndex() != 0 && SenderControls(command, *units.front());
}

std::string MakeSafeUnitName(const std::string& name)
{
    constexpr std::size_t MAX_NAME_BYTES = 255;
    std::string safe;
    for (const char c : name)
    {
        // Where char is signed, every byte from 0x80 up would be negative without this cast, fall
        // below 0x20 and be dropped, accented letters included.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '"' || byte == 0xA7 || byte == 0xA3 || byte == 0x80 || byte == 0xBD)
            continue;
        // The limit counts kept bytes, not bytes read: a name of 300 bytes with 50 dropped still
        // keeps its other 250.
        if (safe.size() == MAX_NAME_BYTES)
            break;
        safe.push_back(c);
    }
    return safe;
}
