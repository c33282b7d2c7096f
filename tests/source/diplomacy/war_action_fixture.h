/*
 * Gives tests a known diplomatic state: five countries with ten influence each, a few casus belli
 * types that pass or fail on purpose, and fixed costs and waits for the actions. A test builds an
 * action, and the helpers turn it into a command and execute it at once, so a refusal shows up as
 * a plain false. An offer stays in the recipient's list until the answering helper runs a copy of
 * it with the answer set. Outcomes are then read from the shared game state: the war between two
 * countries, the influence left, or the messages logged by the shell.
 */
#pragma once
// The fixture of the declaration, call-to-arms and pact tests: the diplomacy
// fixture's five countries with the texts, casus belli types and defines of
// those actions, and helpers that run an action's command on this machine
// as every machine would.

#include "diplomacy/call_ally_action.h"
#include "diplomacy/declare_war_action.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/diplomatic_action_command.h"
#include "diplomacy/nap_action.h"
#include "diplomacy/relation.h"
#include "diplomacy/war.h"
#include "diplomacy_fixture.h"

#include <memory>
#include <string>
#include <vector>

namespace war_action_test
{
using namespace diplomacy_test;

class CWarActionTest : public CDiplomacyTest
{
protected:
    // Placeholders such as $DATE$ sit in otherwise fixed text, so a test can compare the whole
    // string an action produces. A derived fixture appends its rows to this list, which keeps
    // these texts available to it.
    std::vector<SLocalisationRow> GetTexts() const override
    {
        return {{"ACT_NO_SELF", "not yourself"},
                {"HAS_TRUCE_WITH", "truce with "},
                {"ENROUTE", "en route"},
                {"DECLARE_WAR_NAP_LIMIT_DATE", "pact until $DATE$"},
                {"DECLARE_WAR_NAP_LIMIT_TROOPS_BALANCE", "balance $CURR_PERC$ below $LIMIT_PERC$"},
                {"DECLARE_WAR_NAP_BREAKABLE", "breaks the pact"},
                {"NO_WAR_ALLIED", "allied"},
                {"DIP_NO_INFL", "needs $INF$"},
                {"ACT_WARDESC", "declare war"},
                {"LIMITED_WARDESC", "limited"},
                {"MESS_BADWORDS1", "bad1"},
                {"MESS_BADWORDS2", "bad2"},
                {"MESS_BADWORDS3", "bad3"},
                {"MESS_BADWORDS4", "bad4"},
                {"CALLDESC", "call them"},
                {"WEWAR", "at war"},
                {"SUBJECT", "a subject"},
                {"NAPEDESC", "offer a pact"},
                {"CANCELNAPDESC", "cancel the pact"},
                {"CANCELNAP_TOO_SOON_DESC", "too soon: $MONTHS$"},
                {"CANCELNAP_TOO_LOW_BALANCE", "$CURR_PERC$ below $LIMIT_PERC$"},
                {"WARDIALOG_SELECT_COUNTRY", "select a country"},
                {"WARDIALOG_SELECT_STATE", "select a state"},
                {"pick_country_setup", "$ACTOR$ against $RECIPIENT$ for $THIRD$"},
                {"both_setup", "$THIRD$ in $STATE$"},
                {"conquer_setup", "$ACTOR$ takes $RECIPIENT$"},
                {"MESSAGE_HEAD_MARS", "Marshal"},
                {"MESSAGE_HEAD_CHAN", "Chancellery"}};
    }
    // An empty `or = { }` holds for nothing and `not = { or = { } }` for everything. That is how
    // no_land allows no province, any_land allows each one, and never_ok is never valid.
    void SetUp() override
    {
        CDiplomacyTest::SetUp();
        // conquer needs a held casus belli; always_ok any actor may use;
        // pick_country asks for a third country and holds for ENG only;
        // regional asks for a region.
        CCasusBelliTypeDataBase::GetInstance().Load(
            Reader("peace_order = { conquer }\n"
                   "conquer = { is_valid = { } po_annex = yes }\n"
                   "always_ok = { always = yes is_valid = { } }\n"
                   "never_ok = { always = yes is_valid = { or = { } } }\n"
                   "pick_country = { always = yes is_valid = { } allowed_countries = { tag = ENG } }\n"
                   "regional = { always = yes is_valid = { } allowed_regions = { not = { or = { } } } }\n"
                   "both = { always = yes is_valid = { } allowed_countries = { tag = ENG }\n"
                   "    allowed_regions = { not = { or = { } } } }\n"
                   "no_land = { always = yes is_valid = { } allowed_province = { or = { } } }\n"
                   "any_land = { always = yes is_valid = { } allowed_province = { not = { or = { } } } }\n"));
        // The values are raw fixed-point thousandths: 1000 is a cost of 1, and the 3000 of
        // WARGOAL_ADD_COOLDOWN is three months.
        SetDiplomacyDefine(EDiplomacyDefine::WARDEC_INFLUENCE_COST, 1000);
        SetDiplomacyDefine(EDiplomacyDefine::WARDEC_WAR_DIPLOMACY_HIT, 10000);
        SetDiplomacyDefine(EDiplomacyDefine::CALLALLY_INFLUENCE_COST, 2000);
        SetDiplomacyDefine(EDiplomacyDefine::ALLIANCE_REJECT_RELATION_CHANGE, -20000);
        SetDiplomacyDefine(EDiplomacyDefine::NAP_JOIN_INFLUENCE_COST, 3000);
        SetDiplomacyDefine(EDiplomacyDefine::LEAVE_NAP_INFLUENCE_COST, 4000);
        SetDiplomacyDefine(EDiplomacyDefine::NAP_RELATION_CHANGE, 15000);
        SetDiplomacyDefine(EDiplomacyDefine::NAP_UNBREAKABLE_MONTHS, 12000);
        SetDiplomacyDefine(EDiplomacyDefine::NAP_FORCE_BALANCE_RULE_MONTHS, 6000);
        SetDiplomacyDefine(EDiplomacyDefine::NAP_BREAK_FORCE_BALANCE_1, 3000);
        SetDiplomacyDefine(EDiplomacyDefine::NAP_BREAK_FORCE_BALANCE_2, 2000);
        SetDiplomacyDefine(EDiplomacyDefine::NAP_BREAK_FORCE_BALANCE_3, 1500);
        SetDiplomacyDefine(EDiplomacyDefine::WARGOAL_ADD_COOLDOWN, 3000);
        // Raw 10000 is ten points, which pays each of the four costs above once: 1 + 2 + 3 + 4 =
        // 10.
        for (const char* tag : {"GER", "ENG", "SOV", "FRA", "ITA"})
            Country(tag).ChangeDiplomaticInfluence(CFixedPoint::FromRaw(10000));
    }

    static CFixedPoint Influence(const char* tag) { return Country(tag).GetDiplomaticInfluence(); }
    // Leaves the region and the third country unset, so a type that asks for either gives an
    // incomplete goal until the test fills it in.
    static CWarGoal Goal(const char* type, const char* actor, const char* receiver)
    {
        return CWarGoal(type, Tag(actor), Tag(receiver));
    }
    // A declaration with a goal of the type, its command run at once.
    static bool Declare(const char* actor, const char* recipient, bool limited = false,
                        const char* type = "always_ok")
    {
        CDeclareWarAction action(Tag(actor), Tag(recipient));
        // The action's value is the opposite of limited: true declares a full war.
        action.SetValue(!limited);
        action.SetWarGoal(Goal(type, actor, recipient));
        return action.MakeCommand()->ExecuteAtOnce();
    }
    // False means that the command refused the action, which is how tests check that a rule holds
    // on execution and not just in the interface.
    static bool Run(CDiplomaticAction& action) { return action.MakeCommand()->ExecuteAtOnce(); }
    // The open offer waiting in the recipient's list, answered.
    static bool Answer(const char* recipient, int answer)
    {
        for (const auto& pending : Country(recipient).GetIncomingProposals())
            if (pending->IsOpenOffer())
            {
                // The answer is set on a copy, so the offer in the list is left to the command.
                // Returning straight after it also ends the loop before a list the command may
                // have changed is read again.
                std::unique_ptr<CDiplomaticAction> reply = pending->Clone();
                reply->SetAnswer(answer);
                return reply->MakeCommand()->ExecuteAtOnce();
            }
        return false;
    }
    // Null when the two countries are not at war with each other, so assert the declaration before
    // using the result.
    static CWar* WarOf(const char* a, const char* b) { return Status(a, b).GetWar(); }
    // The overlord comes first. Adding the relation is followed by UpdateOverlord so that the
    // puppet's own record of its overlord matches.
    static void MakePuppet(const char* overlord, const char* puppet)
    {
        Add<CVassal>(overlord, puppet);
        Country(puppet).UpdateOverlord();
    }
    static void Join(const char* tag, const char* faction)
    {
        Country(tag).JoinFaction(&Faction(faction), false, false);
    }
    // Keeps the order of the side, so a comparison with a list of tags also checks the order of
    // joining.
    static std::vector<std::string> Letters(const std::vector<CCountryTag>& side)
    {
        std::vector<std::string> letters;
        for (const CCountryTag& tag : side)
            letters.push_back(tag.ToString());
        return letters;
    }
    std::vector<std::string> Logged() const { return m_Shell.LoggedTypes(); }
};
} // namespace war_action_test
