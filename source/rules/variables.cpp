// Variable sets: the records in their ternary tree, and the saved form.

#include "rules/variables.h"

#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"

// Keeps heap-allocated records in a ternary tree keyed by name and owns them. New records enter
// through Store, whether AddVariable makes them or ReadMember reads them from a save, so the rules
// for empty and repeated names hold in one place. GetVariable adds a missing variable, while
// CheckVariable leaves the set untouched.
CVariables::~CVariables()
{
    RemoveAll();
}

// Takes over the record: it is deleted here or kept by the tree, so the caller must not use it
// afterwards.
void CVariables::Store(CVariable* record)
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

void CVariables::AddVariable(std::string_view name, CFixedPoint value)
{
    Store(new CVariable(std::string(name), value));
}

CFixedPoint CVariables::GetVariable(std::string_view name)
{
    if (const CVariable* variable = Find(name))
        return variable->GetValue();
    AddVariable(name, CFixedPoint());
    return CFixedPoint();
}

void CVariables::SetVariable(std::string_view name, CFixedPoint value)
{
    if (CVariable* variable = Find(name))
        variable->SetValue(value);
    else
        AddVariable(name, value);
}

void CVariables::ChangeVariable(std::string_view name, CFixedPoint amount)
{
    // The sum is taken in 64 bits before it is held to range: raw 2147483000 plus 1000 would
    // overflow 32 bits.
    SetVariable(name, SaturatedRaw(std::int64_t{GetVariable(name).GetRaw()} + amount.GetRaw()));
}

bool CVariables::CheckVariable(std::string_view name, CFixedPoint threshold) const
{
    const CVariable* variable = Find(name);
    return (variable != nullptr ? variable->GetValue() : CFixedPoint()) >= threshold;
}

void CVariables::RemoveAll()
{
    // The records go first, while the tree can still reach them; the base call then drops the
    // nodes with their stale pointers.
    ForEach([](CVariable* variable) { delete variable; });
    CTernary<CVariable*, 0>::RemoveAll();
}

void CVariables::WriteMembers(CWriter& writer) const
{
    // A variable left out because it is 0 still reads as 0 after loading, since a missing one
    // does.
    ForEach([&writer](const CVariable* variable) {
        if (variable->GetValue() != CFixedPoint())
            writer.WriteFixedPointMember(variable->GetValue(), variable->GetName());
    });
}

bool CVariables::ReadMember(CReader& reader, int token)
{
    // Keys that are structure tokens ("{", "=", ...) name no variable.
    if (token < TOKEN_FIRST_KEYWORD)
        return false;
    // A block is no number: it is skipped whole so that reading goes on at the next member, and
    // true marks the key as handled.
    if (reader.IsValueBlock())
    {
        reader.ReportMalformed();
        reader.SkipValue();
        return true;
    }
    CFixedPoint value;
    if (reader.IsBinary())
        reader.ReadFixedPoint(value);
    else
        value = reader.GetValueToken().GetFixedPoint();
    Store(new CVariable(std::string(reader.GetKeyText()), value));
    return true;
}
