#pragma once
// The diplomacy tests' world for the diplomatic conditions, with the rebels
// as a sixth country, and readers of condition blocks.

#include "diplomacy/war.h"
#include "script/event_scope.h"
#include "script/trigger.h"
#include "source/diplomacy/diplomacy_fixture.h"

#include <deque>
#include <memory>
#include <string>

class CDiplomacyTriggerTest : public diplomacy_test::CDiplomacyTest
{
protected:
    std::string GetCountries() const override
    {
        return CDiplomacyTest::GetCountries() + "\nREB = { color = { 3 3 3 } }";
    }
    void SetUp() override
    {
        CDiplomacyTest::SetUp();
        m_Scope.SetCountry(Tag("GER"));
    }

    static std::unique_ptr<CAndTrigger> ReadCondition(const std::string& text)
    {
        auto root = std::make_unique<CAndTrigger>();
        root->Read(*Reader(text));
        return root;
    }
    static const CTrigger& Leaf(const CAndTrigger& root) { return *root.GetChildren().front(); }
    static bool HoldsIn(const std::string& text, const CEventScope& scope)
    {
        return ReadCondition(text)->IsTrue(scope);
    }
    // A scope of the country that is its own root, kept for the test's life.
    CEventScope& CountryScope(const char* letters)
    {
        CEventScope& scope = m_Roots.emplace_back(0, nullptr);
        scope.SetCountry(Tag(letters));
        return scope;
    }
    // A war of the attacker against the defender, both countries' war status refreshed.
    static CWar& StartWar(const char* attacker, const char* defender)
    {
        CWar* war = new CWar;
        State().AddActiveWar(war);
        war->AddAttacker(false, false, Tag(attacker));
        war->AddDefender(false, false, Tag(defender));
        Country(attacker).UpdateWarStatus(false, false);
        Country(defender).UpdateWarStatus(false, false);
        return *war;
    }

    CEventScope m_Scope{0, nullptr};
    std::deque<CEventScope> m_Roots;
};
