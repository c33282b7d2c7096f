// Flag sets: the records in their ternary tree, and the saved form.

#include "rules/flags.h"

#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"

namespace
{
// Keys that are structure tokens ("{", "=", ...) name no flag.
bool IsNameToken(int token)
{
    return token >= TOKEN_FIRST_KEYWORD;
}
} // namespace

CFlags::~CFlags()
{
    RemoveAll();
}

// Takes ownership of the record: it ends up in the tree or, when its name is empty, is deleted
// here. The caller must not use it afterwards.
void CFlags::Store(CFlag* record)
{
    if (record->GetName().empty())
    {
        delete record;
        return;
    }
    // The tree keeps one value per name: the record it held goes.
    delete Find(record->GetName());
    Insert(record->GetName(), record);
}

void CFlags::SetFlag(std::string_view name)
{
    if (CFlag* flag = Find(name))
        flag->SetSet(true);
    else
        AddFlag(name);
}

void CFlags::AddFlag(std::string_view name)
{
    Store(new CFlag(std::string(name), true));
}

void CFlags::ClearFlag(std::string_view name)
{
    // The record stays in the tree with its value off; an unknown name adds nothing.
    if (CFlag* flag = Find(name))
        flag->SetSet(false);
}

bool CFlags::IsFlagSet(const char* name) const
{
    return name != nullptr && IsFlagSet(std::string_view(name));
}

bool CFlags::IsFlagSet(std::string_view name) const
{
    const CFlag* flag = Find(name);
    return flag != nullptr && flag->IsSet();
}

void CFlags::RemoveAll()
{
    ForEach([](CFlag* flag) { delete flag; });
    // Runs after the records are deleted, since the tree's pointers are the way to reach them. The
    // qualified name calls the base version; a bare RemoveAll would call this method again.
    CTernary<CFlag*, 0>::RemoveAll();
}

void CFlags::WriteMembers(CWriter& writer) const
{
    ForEach([&writer](const CFlag* flag) {
        // Cleared flags are left out, and after loading IsFlagSet gives false for them just the
        // same.
        if (flag->IsSet())
            writer.WriteTokenMemberNamed(flag->GetName(), TOKEN_yes);
    });
}

bool CFlags::ReadMember(CReader& reader, int token)
{
    if (!IsNameToken(token))
        return false;
    if (reader.IsValueBlock())
    {
        reader.ReportMalformed();
        reader.SkipValue();
        return true;
    }
    const int value = reader.GetValueType();
    // Any value other than yes stores a cleared flag, replacing an earlier one of that name.
    const bool set = value == TOKEN_yes || (value == TOKEN_BOOL && reader.GetValueText() == "yes");
    Store(new CFlag(std::string(reader.GetKeyText()), set));
    return true;
}
