#pragma once
// Governments: the forms of state, each a modifier value set with a term of
// office, elections or none, the cabinet positions it has and the ideologies
// whose ministers may serve, read from "governments.txt" after the
// ideologies and the government positions.

#include "core/list.h"
#include "institutions/definition_database.h"
#include "institutions/definition_modifier.h"
#include "persistence/country_tag.h"

#include <memory>
#include <string>
#include <vector>

class CIdeology;
class CReader;

class CGovernment : public CDefinitionModifier
{
public:
    CGovernment(std::string key, int index);
    ~CGovernment() override;

    // duration, valid_for_new_country, election, "<ideology> = yes",
    // "<position> = yes/no", then the modifier keys.
    bool ReadMember(CReader& reader, int token) override;
    std::string GetName() const override { return GetLocalisedName(); }

    // The name, in its vassal form when asked and the texts have one.
    virtual std::string GetTitle(bool vassal) const;
    // The ruler's title: "<key>_ruler" (+ "_female"), in its vassal form when asked.
    virtual std::string GetRulerTitle(bool female, bool vassal) const;
    // The term of office of the country, the next election's date, then the
    // modifier lines.
    virtual std::string GetTermText(const CCountryTag& country) const;

    // Months; 0 is a term for life.
    int GetDuration() const { return m_Duration; }
    bool HoldsElections() const { return m_Elections; }
    bool IsValidForNewCountry() const { return m_ValidForNewCountry; }
    const CList<CIdeology*>& GetIdeologies() const { return m_Ideologies; }
    // Whether the position of the index may be filled: only a position the
    // file allowed; any other, or one outside the set, may not.
    bool IsPositionAllowed(int positionIndex) const;

private:
    int m_Duration = 0;
    CList<CIdeology*> m_Ideologies;
    bool m_ValidForNewCountry = true;
    std::vector<bool> m_AllowedPositions;
    bool m_Elections = false;
};

// "nogovernment": never valid.
class CNullGovernment final : public CGovernment
{
public:
    static CNullGovernment& GetInstance();
    bool IsValid() const override { return false; }

private:
    CNullGovernment();
};

class CGovernmentDataBase : public CDefinitionDataBase<CGovernment>, public CDataBaseSingleton<CGovernmentDataBase>
{
public:

    // The null government, then one per block of the file; logs each.
    // Deletes the reader.
    void Load(std::unique_ptr<CReader> reader);
};
