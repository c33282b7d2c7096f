/*
 * Turns each goal into one line of text, so that a test can compare plain strings in m_Goals.
 * Country and personality are fixed at construction, and the Add methods only append: nothing is
 * merged, sorted or dropped, and repeated goals stay repeated.
 */
#pragma once
// A goal list that records every goal a condition hands it, in order.

#include "ai/ai_goals.h"
#include "persistence/country_tag.h"
#include "units/subunit_definition.h"

#include <string>
#include <vector>

class CRecordingGoals final : public CAIGoals
{
public:
    explicit CRecordingGoals(const CCountryTag& country, int personality = AI_BALANCED)
        : m_Country(country), m_Personality(personality)
    {
    }

    // Refers to the list's own member, so the reference must not outlive the list.
    const CCountryTag& GetCountry() const override { return m_Country; }
    int GetPersonality() const override { return m_Personality; }
    void AddConquerProvince(int province, int change) override
    {
        m_Goals.push_back("conquer " + std::to_string(province) + " " + std::to_string(change));
    }
    void AddBuildingProvince(int province, const std::string& building, int change) override
    {
        // The building comes before the province here, unlike the argument order.
        m_Goals.push_back("build " + building + " " + std::to_string(province) + " " + std::to_string(change));
    }
    void AddAntagonize(int change, const CCountryTag& country) override { Add("antagonize", change, country); }
    void AddBefriend(int change, const CCountryTag& country) override { Add("befriend", change, country); }
    void AddVassal(int change, const CCountryTag& country) override { Add("vassal", change, country); }
    void AddSubUnit(const CSubUnitDefinition& type, int amount) override
    {
        m_Goals.push_back("subunit " + type.GetKey() + " " + std::to_string(amount));
    }

    // "antagonize ENG 200"-like lines.
    std::vector<std::string> m_Goals;

private:
    // Shared by the three goals aimed at a country; the country is written before the change, as
    // in "befriend ENG 50".
    void Add(const char* list, int change, const CCountryTag& country)
    {
        m_Goals.push_back(std::string(list) + " " + country.ToString() + " " + std::to_string(change));
    }

    CCountryTag m_Country;
    int m_Personality;
};
