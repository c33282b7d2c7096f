/*
 * Builds a world in which script effects between countries can be both described and executed from
 * a line of script text. Set-up extends the base fixture's countries and texts, then points a
 * shared scope at GER. Tests pass effect text to the readers, which parse it into a fresh root and
 * either return its description or run it on a scope. Further helpers add provinces to the game
 * state or strip a country of its land before an effect runs.
 */
#pragma once
// The fixture of the effects between two countries: the war-action
// fixture's five countries and the rebels, the effects' texts, the scope of
// an event of GER, readers of effect blocks and extra provinces.

#include "source/diplomacy/war_action_fixture.h"

#include "map/province.h"
#include "script/effect.h"
#include "script/event_scope.h"
#include "text/colour_codes.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace diplomatic_effect_test
{
using namespace war_action_test;

class CDiplomaticEffectTest : public CWarActionTest
{
protected:
    std::string GetCountries() const override
    {
        return CWarActionTest::GetCountries() + "\nREB = { color = { 3 3 3 } }";
    }
    // Adds its rows behind the base fixture's. The texts are short patterns that keep the
    // placeholders visible, so a test can compare a whole description: "ally $WHO$" becomes "ally
    // " followed by the country's name.
    std::vector<SLocalisationRow> GetTexts() const override
    {
        std::vector<SLocalisationRow> rows = CWarActionTest::GetTexts();
        const std::vector<SLocalisationRow> effects = {
            {"GAIN_CB", "cb on $WHO$"},
            {"REV_GAIN_CB", "$ACTIVE$ cb on $PASSIVE$"},
            {"RELATION_CHANGE_SHORT", "with $PASSIVE$ $MUCH$"},
            {"RELATION_CHANGE", "$ACTIVE$ with $PASSIVE$ $MUCH$"},
            {"ALLIANCE_EFFECT", "ally $WHO$"},
            {"REMOVE_FOW", "fog of $COUNTRY$ for $MONTHS$"},
            {"INHERIT", "inherit $WHO$"},
            {"SURRENDER_INHERIT", "surrender $WHO$"},
            {"RELEASE", "release $WHO$"},
            {"ELECTION_EFFECT", "election in $WHO$"},
            {"KILL_LEADER_EFFECT", "kill $NAME$"},
            {"START_GUARANTEE_EFFECT", "guarantee $COUNTRY$>$TARGET_COUNTRY$"},
            {"END_GUARANTEE_EFFECT", "end guarantee $COUNTRY$>$TARGET_COUNTRY$"},
            {"GRANT_MILITARY_ACCESS_EFFECT", "access $COUNTRY$>$TARGET_COUNTRY$"},
            {"REVOKE_MILITARY_ACCESS_EFFECT", "revoke $COUNTRY$>$TARGET_COUNTRY$"},
            {"START_NON_AGGRESSION_PACT_EFFECT", "pact $COUNTRY$>$TARGET_COUNTRY$"},
            {"END_NON_AGGRESSION_PACT_EFFECT", "end pact $COUNTRY$>$TARGET_COUNTRY$"},
            {"LEAVE_ALLIANCE_EFFECT", "leave $COUNTRY$>$TARGET_COUNTRY$"},
            {"END_WAR_EFFECT", "end war $COUNTRY$>$TARGET_COUNTRY$"},
            {"CREATE_VASSAL_EFFECT", "vassal $COUNTRY$>$TARGET_COUNTRY$"},
            {"RELEASE_VASSAL_EFFECT", "release vassal $TARGET$"},
            {"WAR_EFFECT", "war on $WHO$"},
            {"ADD_UNDECLARED_REGION_EFFECT", "undeclared in "},
            {"WARGOAL_EFFECT", "goal: $GOAL$"},
        };
        rows.insert(rows.end(), effects.begin(), effects.end());
        return rows;
    }
    // The base set-up comes first, so the world is in place when the GER tag is looked up.
    void SetUp() override
    {
        CWarActionTest::SetUp();
        m_Scope.SetCountry(Tag("GER"));
    }

    // The text is the inside of a block, without outer braces, and may hold several effects, which
    // become children of the root. The caller owns the result.
    static std::unique_ptr<CEffect> ReadRoot(const std::string& text)
    {
        auto root = std::make_unique<CEffect>();
        root->Read(*Reader(text));
        return root;
    }
    static std::string DescribeIn(const std::string& text, const CEventScope& scope)
    {
        return ReadRoot(text)->GetListDescription(scope, 0, "", 0);
    }
    // The parsed effects are destroyed as soon as execution returns, so only changes to the scope
    // and the game state remain.
    static void RunIn(const std::string& text, CEventScope& scope) { ReadRoot(text)->Execute(scope, 0); }
    std::string Describe(const std::string& text) { return DescribeIn(text, m_Scope); }
    void Run(const std::string& text) { RunIn(text, m_Scope); }

    static std::string Name(const char* letters) { return Tag(letters).GetName(); }
    static std::string Yellow(const char* letters) { return YellowText(Name(letters)); }

    // A province of the owner, held by the controller, with the cores.
    CProvince& AddProvince(const char* owner, const char* controller, const std::vector<const char*>& cores = {})
    {
        // The id is the current length of the list, so the new province sits at the index equal to
        // its id: with 5 provinces present it gets id 5.
        const int id = static_cast<int>(State().GetProvinces().size());
        // m_Provinces owns the province, and the state's list holds a plain pointer. Since each
        // province is allocated on its own, the returned reference stays valid when more are
        // added.
        m_Provinces.push_back(std::make_unique<CProvince>(id));
        std::vector<CProvince*> byId = State().GetProvinces();
        byId.push_back(m_Provinces.back().get());
        State().SetProvinces(byId);
        CProvince& province = *m_Provinces.back();
        // The controller is set after the owner, so the holder the test asked for is the last one
        // written.
        province.ChangeOwner(Tag(owner));
        province.ChangeController(Tag(controller));
        for (const char* core : cores)
            province.AddCore(Tag(core), false);
        return province;
    }
    // The country loses the province the fixture gave it.
    void TakeLand(const char* letters)
    {
        CCountry& country = Country(letters);
        // Takes the head afresh on each pass, because the removal changes the list being walked.
        // It runs until nothing is left, however many provinces are owned, and does nothing for a
        // country without land.
        while (!country.GetOwnedProvinces().IsEmpty())
            country.RemoveOwnedProvince(country.GetOwnedProvinces().GetHead()->GetValue());
    }

    // Starts without a country; SetUp gives it GER before a test body runs.
    CEventScope m_Scope{0, nullptr};
};
} // namespace diplomatic_effect_test
