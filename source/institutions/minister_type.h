#pragma once
// Minister types: the personalities a minister shows in a position, each a
// modifier value set with a decay per research category, read from
// "minister_types.txt" after the research categories.

#include "institutions/definition_database.h"
#include "institutions/definition_modifier.h"

#include <memory>
#include <string>
#include <vector>

class CReader;

class CMinisterType : public CDefinitionModifier
{
public:
    // The decay has one entry per research category of the technology database.
    CMinisterType(std::string key, int index);
    ~CMinisterType() override;

    // `decay` (category key = value ...) and the modifier keys.
    bool ReadMember(CReader& reader, int token) override;
    std::string GetName() const override { return GetLocalisedName(); }
    // The modifier lines, then one line per category with a decay.
    std::string GetTooltip() const override;

    // 0 for an index outside the categories.
    CFixedPoint GetDecay(int category) const;
    const std::vector<CFixedPoint>& GetDecays() const { return m_Decay; }

private:
    std::vector<CFixedPoint> m_Decay;
};

// "noMinisterType": never valid.
class CNullMinisterType final : public CMinisterType
{
public:
    static CNullMinisterType& GetInstance();
    bool IsValid() const override { return false; }

private:
    CNullMinisterType();
};

class CMinisterTypeDataBase : public CDefinitionDataBase<CMinisterType>, public CDataBaseSingleton<CMinisterTypeDataBase>
{
public:

    // The null type, then one type per block of the file; logs each type.
    // Deletes the reader.
    void Load(std::unique_ptr<CReader> reader);
};
