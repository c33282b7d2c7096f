#pragma once
// Named fixed-point numbers that events and decisions set, change and compare:
// every country holds one set. Names are compared without regard to the case
// of A to Z; the set is saved inside its owner's block under "variables", one
// member per variable that is not 0.

#include "core/ternary.h"
#include "maths/fixed_point.h"
#include "persistence/persistent.h"

#include <string>
#include <string_view>
#include <utility>

class CVariable
{
public:
    CVariable(std::string name, CFixedPoint value) : m_Name(std::move(name)), m_Value(value) {}

    const std::string& GetName() const { return m_Name; }
    CFixedPoint GetValue() const { return m_Value; }
    void SetValue(CFixedPoint value) { m_Value = value; }

private:
    std::string m_Name;
    CFixedPoint m_Value;
};

// Owns its records. The empty name names no variable: adding it does nothing
// and getting it answers 0.
class CVariables : public CTernary<CVariable*, 0>, public CPersistent
{
public:
    CVariables() = default;
    CVariables(const CVariables&) = delete;
    CVariables& operator=(const CVariables&) = delete;
    ~CVariables() override;

    // A new record; it replaces a record of the same name.
    void AddVariable(std::string_view name, CFixedPoint value);
    // The value; a missing variable is added with 0 first.
    CFixedPoint GetVariable(std::string_view name);
    // The value replaced, or the variable added with it.
    void SetVariable(std::string_view name, CFixedPoint value);
    // The value (0 for a missing variable, which is added) plus the amount,
    // held to the 32-bit range.
    void ChangeVariable(std::string_view name, CFixedPoint amount);
    // Whether the value is at least the threshold; a missing variable reads 0
    // and stays missing. Conditions test from worker threads, so the test
    // writes nothing.
    bool CheckVariable(std::string_view name, CFixedPoint threshold) const;

    // Deletes every record and every node of the tree.
    void RemoveAll() override;

    // Every variable that is not 0 as name=value, in ascending order of the
    // lowered names. A name that is not a bare word is written quoted.
    void WriteMembers(CWriter& writer) const override;
    // Any key is a variable's name; the value is read as a decimal (the raw
    // thousandths in the binary form). A name met twice keeps the later record.
    bool ReadMember(CReader& reader, int token) override;

private:
    void Store(CVariable* record);
};
