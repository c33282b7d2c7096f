// The call-to-war dialog's description, layout and expiry rule.

#include "screens/diplomacy/diplomacydialogs/ask_join_war.h"

#include "application/element_tooltips.h"
#include "country/country.h"
#include "country/name_lists.h"
#include "diplomacy/call_ally_action.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/war.h"
#include "gui/button.h"
#include "institutions/faction.h"
#include "text/localised_text.h"

#include <vector>

using ElementTooltips::Render;

namespace
{
// Looks up how the first country stands towards the second. The answer is null when the first tag
// has no country, so each caller tests it before reading a flag from it.
const CDiplomacyStatus* RelationOf(const CCountryTag& from, const CCountryTag& to)
{
    const CCountry* country = from.GetCountry();
    return country != nullptr ? country->GetRelation(to.GetIndex()) : nullptr;
}

// "<name> (@<TAG>)"
std::string NameWithFlag(const CCountryTag& tag)
{
    return tag.GetName() + " (@" + tag.ToString() + ")";
}

// Joins up to three warnings in a fixed order: the enemy's allies, its guarantors, its overlord.
// The text is empty when the enemy tag has no country or nothing applies, so Describe can append
// it without a test.
std::string Warnings(const CCallAllyAction& call, bool actorAttacks)
{
    const CCountryTag& versus = call.GetVersus();
    const CCountry* enemy = versus.GetCountry();
    if (enemy == nullptr)
        return {};
    std::string text;
    if (!enemy->GetAllies().empty())
        text += Render("CW_WARNALLIES2",
                       {{"ENEMY", versus.GetName()}, {"COUNTRY", FormatCountryNameList(enemy->GetAllies())}});
    // Guarantors and the overlord are named only when the actor attacks; for a defending actor the
    // text ends after the allies.
    if (!actorAttacks)
        return text;
    const std::vector<CCountryTag>& guarantors = enemy->GetLists().m_Guarantors;
    if (!guarantors.empty())
        text += Render("CW_WARNGUARANTEED2",
                       {{"COUNTRY", FormatCountryNameList(guarantors)}, {"ENEMY", versus.GetName()}});
    if (enemy->IsPuppet())
    {
        // An overlord in alliance with its puppet gets no line here. A missing relation counts as
        // no alliance, so the overlord is then named.
        const CDiplomacyStatus* toOverlord = RelationOf(versus, enemy->GetOverlord());
        if (toOverlord == nullptr || !toOverlord->HasAlliance())
            text += Render("CW_WARNOVERLORD2",
                           {{"ENEMY", versus.GetName()}, {"COUNTRY", NameWithFlag(enemy->GetOverlord())}});
    }
    return text;
}

// The first ground that holds wins. A defending actor who is both ally and guaranteed, for
// example, gets only the alliance text, and the last return covers a missing relation too.
std::string Ground(const CCallAllyAction& call, bool actorAttacks)
{
    if (actorAttacks)
        return Render("WCRD_ATT");
    const CDiplomacyStatus* relation = RelationOf(call.GetActor(), call.GetRecipient());
    if (relation != nullptr && relation->HasAlliance())
        return Render("WCRD_DEF");
    if (relation != nullptr && relation->IsVassal())
        return Render("WCRD_VAS");
    if (relation != nullptr && relation->IsGuaranteed())
        return Render("WCRD_GUA");
    return Render("WCRD_WARNING", {{"WHO", call.GetVersus().GetName()}});
}
} // namespace

CAskJoinWar::CAskJoinWar(COrvIdler& idler, const CDiplomaticAction& action) : CDiplomacyDialog(idler, action)
{
    // PresentTexts is used in place of Present because Present would also run the base's fit. It
    // returns false only without a window, so LayOut may use the window unchecked.
    if (PresentTexts(Describe(action), "Atempted to call to war proposal screen when not actually a proposal"))
        LayOut();
}

std::string CAskJoinWar::Describe(const CDiplomaticAction& action)
{
    const auto* call = dynamic_cast<const CCallAllyAction*>(&action);
    if (call == nullptr)
        return {};
    const CWar* war = call->GetWar();
    const std::vector<CCountryTag>* enemies = nullptr;
    // Stays true unless the actor is found among the war's defenders. Without a war, or with the
    // actor on neither side, the enemies stay null and the text is rendered without its LIST
    // value.
    bool actorAttacks = true;
    if (war != nullptr && war->IsAttacker(action.GetActor()))
        enemies = &war->GetDefenders();
    else if (war != nullptr && war->IsDefender(action.GetActor()))
    {
        enemies = &war->GetAttackers();
        actorAttacks = false;
    }
    const std::string actor = GetLocalisedText(action.GetActor().GetName());
    std::string text = enemies != nullptr
                           ? Render("CALLREQDESC", {{"COUNTRY", actor}, {"LIST", FormatTagList(*enemies, {})}})
                           : Render("CALLREQDESC", {{"COUNTRY", actor}});
    return text + Ground(*call, actorAttacks) + Warnings(*call, actorAttacks);
}

void CAskJoinWar::LayOut()
{
    COrvDialogGui* window = GetWindow();
    CGuiObject* agree = window->GetAgreeButton();
    const int buttonTop = agree != nullptr ? agree->GetLayoutPosition().m_Y : 0;
    int bottom = GetTextTop("Description") + GetTextHeight("Description");
    // With buttons at 300, a text ending at 140 takes 295 as its bottom, so the buttons stay at
    // 300 and the window becomes 355 high. A text ending at 400 moves them to 405 and makes the
    // window 460 high.
    if (bottom + SHORT_TEXT_GAP < buttonTop)
        bottom = buttonTop - BUTTON_GAP;
    window->SetSize({window->GetSize().m_X, static_cast<std::int16_t>(bottom + WINDOW_GAP)});
    MoveButtonsTo(bottom + BUTTON_GAP);
}

// Replaces the base rule without calling it, so the action's own validity is not asked here. A
// failed test posts a decline through DeclineExpired, so this is no mere query.
bool CAskJoinWar::IsActive()
{
    const auto* asked = dynamic_cast<const CCallAllyAction*>(&GetAction());
    if (asked == nullptr)
        return DeclineExpired();
    const CCallAllyAction& call = *asked;
    const CDiplomacyStatus* towardsVersus = RelationOf(call.GetActor(), call.GetVersus());
    // The war is read afresh from the actor's relation to the enemy, not from the action as in
    // Describe, so a war that has ended shows up as null.
    const CWar* war = towardsVersus != nullptr ? towardsVersus->GetWar() : nullptr;
    if (IsPastMonths(EXPIRY_MONTHS) || war == nullptr)
        return DeclineExpired();
    const CDiplomacyStatus* versusToRecipient = RelationOf(call.GetVersus(), call.GetRecipient());
    if (versusToRecipient != nullptr && versusToRecipient->HasWar())
        return DeclineExpired();
    const CCountry* versus = call.GetVersus().GetCountry();
    const CCountry* recipient = call.GetRecipient().GetCountry();
    // Factions are compared by address. The validity test comes first so that an invalid faction
    // never counts as a shared one.
    if (versus != nullptr && recipient != nullptr && versus->GetFaction().IsValid() &&
        &versus->GetFaction() == &recipient->GetFaction())
        return DeclineExpired();
    if (war->IsPartOfWar(call.GetRecipient()))
        return DeclineExpired();
    return true;
}
