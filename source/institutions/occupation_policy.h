#pragma once
// Occupation policies: the regimes a country imposes on occupied territory,
// each a modifier value set with a condition, read from
// "occupation_policies.txt" after the countries.

#include "institutions/definition_database.h"
#include "institutions/definition_modifier.h"
#include "script/trigger.h"

#include <memory>
#include <string>

class CReader;

class COccupationPolicy : public CDefinitionModifier
{
public:
    COccupationPolicy(std::string key, int index);
    ~COccupationPolicy() override;

    // `allow` and the modifier keys.
    bool ReadMember(CReader& reader, int token) override;
    std::string GetName() const override { return GetLocalisedName(); }

    const CAndTrigger& GetAllow() const { return m_Allow; }

private:
    CAndTrigger m_Allow;
};

// "no_occupation": never valid.
class CNullOccupationPolicy final : public COccupationPolicy
{
public:
    static CNullOccupationPolicy& GetInstance();
    bool IsValid() const override { return false; }

private:
    CNullOccupationPolicy();
};

class COccupationPolicyDataBase : public CDefinitionDataBase<COccupationPolicy>, public CDataBaseSingleton<COccupationPolicyDataBase>
{
public:

    // The null policy, then one per block of the file. Deletes the reader.
    void Load(std::unique_ptr<CReader> reader);
};
