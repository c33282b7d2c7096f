#pragma once
// Government positions: the seats of a cabinet, each a modifier value set,
// read from "government_positions.txt". A position's index is its bit in a
// government's set of allowed positions.

#include "institutions/definition_database.h"
#include "institutions/definition_modifier.h"

#include <memory>
#include <string>

class CReader;

class CGovernmentPosition : public CDefinitionModifier
{
public:
    CGovernmentPosition(std::string key, int index);
    ~CGovernmentPosition() override;

    // `changeable` and the modifier keys.
    bool ReadMember(CReader& reader, int token) override;
    std::string GetName() const override { return GetLocalisedName(); }

    bool IsChangeable() const { return m_Changeable; }

private:
    bool m_Changeable = true;
};

// "noGovernmentPosition": never valid.
class CNullGovernmentPosition final : public CGovernmentPosition
{
public:
    static CNullGovernmentPosition& GetInstance();
    bool IsValid() const override { return false; }

private:
    CNullGovernmentPosition();
};

class CGovernmentPositionDataBase : public CDefinitionDataBase<CGovernmentPosition>, public CDataBaseSingleton<CGovernmentPositionDataBase>
{
public:

    // The null position, then one position per block of the file; logs each.
    // Deletes the reader.
    void Load(std::unique_ptr<CReader> reader);
    // The position of the index, the null position outside the database.
    CGovernmentPosition& GetGovernmentPositionByIndex(int index) const;
};
