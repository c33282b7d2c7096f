// Coups: support in a foreign cabinet, the test and chance of a coup, the
// attempt, and the espionage screen's text for it.

#include "country/country.h"

#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "institutions/spy_presence.h"
#include "maths/mersenne_twister.h"
#include "rules/defines.h"
#include "script/event_scope.h"
#include "script/on_action.h"
#include "script/on_action_names.h"
#include "text/localised_text.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace
{
CFixedPoint CoupDefine(ECountryDefine define)
{
    return CDefines::GetInstance().Get(define);
}

// May be null, which GetCoupSupport takes as no support.
const CIdeologyGroup* RulingGroupOf(const CCountry& country)
{
    return country.GetRulingIdeology().GetGroup();
}

// A plotter with no spy presence in the target has zero points, so GetCoupText shows the price as
// lacking unless it is zero.
CFixedPoint CovertPointsIn(const CCountry& plotter, const CCountry& target)
{
    const CSpyPresence* presence = plotter.GetSpyPresence(target.GetTag().GetIndex());
    return presence != nullptr ? presence->GetCovertPoints() : CFixedPoint();
}

// The plotter's ideologies hold seats in a foreign-run cabinet at all.
bool IsOpenToCoup(const CCountry& target, const CCountry& plotter)
{
    // Groups are compared by address, so two countries ruled by the same group can never stage a
    // coup against each other.
    return RulingGroupOf(target) != RulingGroupOf(plotter) && target.HasForeignCabinetMembers();
}

// Thousandths of the faction's share: none for its leader, a third for
// another member, all outside a faction.
std::int64_t ScaleByFaction(std::int64_t chance, const CCountry& target)
{
    // Outside a faction the chance is unchanged. For an ordinary member a chance of 600 becomes
    // 600 * 1000 / 3000 = 200.
    const CFaction& faction = target.GetFaction();
    if (!faction.IsValid())
        return chance;
    if (faction.GetFactionLeader() == target.GetTag())
        return 0;
    return chance * 1000 / 3000;
}
} // namespace

// Adds up the target's cabinet entries for each ideology in the plotter's ruling group. The
// cabinet is indexed by ideology index.
int CCountry::GetCoupSupport(const CCountry& plotter, const CCountry& target)
{
    const CIdeologyGroup* group = RulingGroupOf(plotter);
    if (group == nullptr)
        return 0;
    const std::vector<int>& cabinet = target.GetCabinet();
    std::int64_t support = 0;
    for (auto node = group->GetHead(); node != nullptr; node = node->GetNext())
    {
        // Nodes marked as removed can still be linked in the list, so they are stepped over.
        if (node->IsRemoved())
            continue;
        const int index = node->GetValue()->GetIndex();
        // An ideology whose index lies outside the cabinet adds nothing rather than reading past
        // its end.
        if (index >= 0 && index < static_cast<int>(cabinet.size()))
            support += cabinet[static_cast<std::size_t>(index)];
    }
    return static_cast<int>(std::clamp<std::int64_t>(support, INT32_MIN, INT32_MAX));
}

bool CCountry::CanStageCoup(const CCountry& target, const CCountry& plotter)
{
    return IsOpenToCoup(target, plotter) && GetCoupSupport(plotter, target) > 0;
}

// Multiplies the chance per position by the support, cuts it by the target's national unity and
// then by its faction. With 50 per position, a support of 2 and a unity of 70, it goes 50 * 2000 /
// 1000 = 100, then 100 * (1000 - 700) / 1000 = 30; in a faction it does not lead, the target ends
// at 10 thousandths, or one percent.
CFixedPoint CCountry::GetCoupChance(const CCountry& target, const CCountry& plotter)
{
    const std::int64_t support = std::int64_t{GetCoupSupport(plotter, target)} * 1000;
    // Turns unity on a scale of 0 to 100 into thousandths of one: 70 is 70000 raw and becomes 700.
    const std::int64_t unity = std::int64_t{target.GetNationalUnity().GetRaw()} * 1000 / 100000;
    std::int64_t chance = std::int64_t{CoupDefine(ECountryDefine::COUP_CHANCE_PER_POSITION).GetRaw()} * support / 1000;
    chance = chance * (1000 - unity) / 1000;
    return SaturatedRaw(ScaleByFaction(chance, target));
}

// The attempt is paid for whether it succeeds or fails. Whether a coup is allowed is
// CanStageCoup's question and is not asked again here.
void CCountry::StageCoup(const CCountry& target, CCountry& plotter)
{
    CEventScope scope(0, nullptr);
    // The scripts see the target as the country and the plotter as the one it comes from.
    scope.SetCountry(target.GetTag());
    scope.SetFromCountry(plotter.GetTag());
    if (CSpyPresence* presence = plotter.GetSpyPresence(target.GetTag().GetIndex()))
    {
        presence->SetLevel(CFixedPoint());
        // Points short of the price end at zero, not in debt: 5000 against a price of 8000 leaves
        // 0.
        const std::int64_t left = std::int64_t{presence->GetCovertPoints().GetRaw()} -
                                  CoupDefine(ECountryDefine::COUP_COVERT_OPS_COST).GetRaw();
        presence->SetCovertPoints(SaturatedRaw(std::max<std::int64_t>(left, 0)));
    }
    // GetCoupChance reads support, unity and faction but not the spy presence, so having just paid
    // does not change the odds.
    const CFixedPoint chance = GetCoupChance(target, plotter);
    const CFixedPoint roll = GetRandomFraction();
    // The comparison is strict, so a chance of zero fails even on a roll of zero. This method
    // changes nothing in the target itself; what follows is left to the on-action fired.
    COnActionDataBase::GetInstance().Fire(roll < chance ? ON_COUP_SUCCESS : ON_COUP_FAIL, scope);
}

// Puts together two independent parts: whether a coup is open and supported, then what it costs.
// The price is shown even when the coup is not open.
std::string CCountry::GetCoupText(const CCountry& target, const CCountry& plotter)
{
    const CFixedPoint points = CovertPointsIn(plotter, target);
    const CFixedPoint cost = CoupDefine(ECountryDefine::COUP_COVERT_OPS_COST);
    std::string text;
    if (IsOpenToCoup(target, plotter))
    {
        // Less than 1 is the same threshold that CanStageCoup applies, so the text agrees with
        // that test.
        const char* key = GetCoupSupport(plotter, target) < 1 ? "COUP_NOT_ENOUGH_SUPPORT" : "COUP_DESC";
        text = GetLocalisedTextWithParameter("TARGET", key, target.GetName());
    }
    else
        text = GetLocalisedText("COUP_DESC_DISABLED");
    // Points exactly equal to the price are enough.
    if (points >= cost)
        return text + "\n" + GetLocalisedText("COV_OPS_COST") + ThousandthsToString(cost.GetRaw(), 0);
    return text + "\n" +
           LocalizeWithTwoParams("COV_OPS_COST_LACKING", "COST", ThousandthsToString(cost.GetRaw(), 0), "CURRENT",
                                 ThousandthsToString(points.GetRaw(), 0));
}
