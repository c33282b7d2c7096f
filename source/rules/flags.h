#pragma once
// Named yes/no flags that events and decisions set and test: the game's global
// flags and those of every country and province. Names are compared without
// regard to the case of A to Z; the set is saved inside its owner's block
// under "flags", one member per set flag.

#include "core/ternary.h"
#include "persistence/persistent.h"

#include <string>
#include <string_view>
#include <utility>

class CFlag
{
public:
    CFlag(std::string name, bool set) : m_Name(std::move(name)), m_Set(set) {}

    const std::string& GetName() const { return m_Name; }
    bool IsSet() const { return m_Set; }
    void SetSet(bool set) { m_Set = set; }

private:
    std::string m_Name;
    bool m_Set;
};

// Owns its records. A cleared flag keeps its record until the set is saved
// (clear flags are not written) or emptied. The empty name names no flag:
// setting it does nothing and testing it answers false.
class CFlags : public CTernary<CFlag*, 0>, public CPersistent
{
public:
    CFlags() = default;
    CFlags(const CFlags&) = delete;
    CFlags& operator=(const CFlags&) = delete;
    ~CFlags() override;

    // Sets the flag, adding it when it is missing.
    void SetFlag(std::string_view name);
    // A new record, set; it replaces a record of the same name.
    void AddFlag(std::string_view name);
    // Clears the flag when it exists; a missing flag stays missing.
    void ClearFlag(std::string_view name);
    bool IsFlagSet(const char* name) const;
    bool IsFlagSet(std::string_view name) const;

    // Deletes every record and every node of the tree.
    void RemoveAll() override;

    // Every set flag as name=yes, in ascending order of the lowered names. A
    // name that is not a bare word is written quoted, so every name reads back.
    void WriteMembers(CWriter& writer) const override;
    // Any key is a flag's name; the flag is set when the value is yes. A name
    // met twice keeps the later record.
    bool ReadMember(CReader& reader, int token) override;

private:
    // Stores the record under its name, deleting a record of the same name.
    void Store(CFlag* record);
};
