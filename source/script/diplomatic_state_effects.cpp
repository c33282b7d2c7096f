// The casus belli, relation, alliance and fog effects.

#include "script/diplomatic_state_effects.h"

#include "country/country.h"
#include "diplomacy/alliance_action.h"
#include "diplomacy/casus_belli_use.h"
#include "diplomacy/diplomacy_status.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/token.h"
#include "script/country_pair.h"
#include "script/effect_targets.h"
#include "script/event_scope.h"
#include "text/colour_codes.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <algorithm>
#include <string>

namespace
{
std::string Render(const CLocalisedText& text)
{
    return text.Format(GetCurrentTextFormat());
}

// The sign comes from the raw thousandths, so a change too small to show without decimals still
// has its colour: raw 400, which is 0.4, is green, raw -400 is red, and only an exact 0 is yellow.
const char* SignColour(CFixedPoint value)
{
    if (value.GetRaw() > 0)
        return COLOUR_GREEN;
    return value.GetRaw() < 0 ? COLOUR_RED : COLOUR_YELLOW;
}
} // namespace

std::string CCasusBelliEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    // Found and tested just as in Execute, so the tooltip has a line in exactly the cases where a
    // casus belli is given.
    const CCountryTag target = GetDiplomaticTarget(*this, scope);
    if (!IsOtherCountry(scope.GetCountry(), target))
        return std::string();
    CLocalisedText text("GAIN_CB");
    text.SetParameter("WHO", YellowText(target.GetName()));
    return Render(text);
}

void CCasusBelliEffect::Execute(CEventScope& scope, int) const
{
    const CCountryTag target = GetDiplomaticTarget(*this, scope);
    // The country the casus belli is held against goes first, the one that gains it second.
    // CReversedCasusBelliEffect makes the same call with the two swapped.
    if (IsOtherCountry(scope.GetCountry(), target))
        AddCasusBelliFor(target, scope.GetCountry());
}

std::string CReversedCasusBelliEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    const CCountryTag target = GetDiplomaticTarget(*this, scope);
    if (!IsOtherCountry(scope.GetCountry(), target))
        return std::string();
    CLocalisedText text("REV_GAIN_CB");
    text.SetParameter("ACTIVE", YellowText(target.GetName()));
    text.SetParameter("PASSIVE", YellowText(scope.GetCountry().GetName()));
    return Render(text);
}

void CReversedCasusBelliEffect::Execute(CEventScope& scope, int) const
{
    const CCountryTag target = GetDiplomaticTarget(*this, scope);
    if (IsOtherCountry(scope.GetCountry(), target))
        AddCasusBelliFor(scope.GetCountry(), target);
}

bool CRelationEffect::ReadMember(CReader& reader, int keyToken)
{
    if (!reader.IsValueBlock())
    {
        const CToken token = reader.GetValueToken();
        if (keyToken == TOKEN_value)
            m_Value = token.GetFixedPoint();
        else if (keyToken == TOKEN_who)
        {
            // Both flags are written for each "who", so a later one replaces an earlier: after
            // "who = this", a plain tag clears the flag and m_Target counts again. A tag left over
            // from before does no harm, as GetTarget asks the flags first.
            SetThisFlag(token.Is(TOKEN_this));
            SetFromFlag(token.Is(TOKEN_from));
            if (!IsThis() && !IsFrom())
                m_Target = CCountryTag::FromText(token.GetTextView());
        }
    }
    // Runs for known keys, unknown keys and blocks alike, so that reading goes on at the next
    // member.
    reader.SkipValue();
    return true;
}

CCountryTag CRelationEffect::GetTarget(const CEventScope& scope) const
{
    // "this" and "from" are resolved in the root scope, not in the scope at hand. A root that has
    // only a province stands for that province's owner, and with province 0 the result is the null
    // tag, which the callers' IsOtherCountry test turns away.
    const CEventScope& root = *scope.GetRoot();
    if (IsThis())
        return root.GetCountry().IsValid() ? root.GetCountry() : GetProvinceOwner(root.GetProvince());
    if (IsFrom())
        return root.GetFromCountry().IsValid() ? root.GetFromCountry() : GetProvinceOwner(root.GetFromProvince());
    return m_Target;
}

std::string CRelationEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    const CCountryTag& own = scope.GetCountry();
    const CCountryTag target = GetTarget(scope);
    if (!IsOtherCountry(own, target))
        return std::string();
    // The short text leaves out the acting country, so ACTIVE is set for the long one only.
    const bool player = own.GetIndex() == GetEffectLocalPlayer().GetIndex();
    CLocalisedText text(player ? "RELATION_CHANGE_SHORT" : "RELATION_CHANGE");
    text.SetParameter("PASSIVE", target.GetName());
    if (!player)
        text.SetParameter("ACTIVE", own.GetName());
    // The white code at the end keeps the sign's colour from running on into the rest of the text.
    text.SetParameter("MUCH", SignColour(m_Value) + ThousandthsToString(m_Value.GetRaw(), 0) + COLOUR_WHITE);
    return Render(text);
}

void CRelationEffect::Execute(CEventScope& scope, int) const
{
    // The change uses m_Value with its fraction, while the tooltip shows it without decimals.
    const CCountryTag target = GetTarget(scope);
    if (IsOtherCountry(scope.GetCountry(), target))
        FindEffectCountry(scope.GetCountry())->ChangeRelation(target, m_Value);
}

std::string CCreateAllianceEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    const CCountryTag target = GetTarget(scope);
    // A pair without a status has no text either, so the null test must come before the question
    // about the alliance.
    const CDiplomacyStatus* status = FindPairStatus(scope.GetCountry(), target);
    if (status == nullptr || status->HasAlliance())
        return std::string();
    return GetLocalisedTextWithParameter("WHO", "ALLIANCE_EFFECT", target.GetName());
}

void CCreateAllianceEffect::Execute(CEventScope& scope, int) const
{
    const CCountryTag target = GetTarget(scope);
    if (!IsOtherCountry(scope.GetCountry(), target))
        return;
    // The action is built and run on the spot, with no answer coming from the target. The dates,
    // the value and the acceptance must therefore all be set before Execute is called.
    CAllianceAction action(scope.GetCountry(), target);
    action.SetDate(GetEffectDate());
    action.SetLastCommandDate(GetEffectDate());
    action.SetValue(true);
    action.SetAnswer(CDiplomaticAction::ACCEPT);
    action.Execute();
}

int CRemoveFoWEffect::GetMonths() const
{
    // The value is in thousandths and the division drops the fraction towards zero: 1500 gives 1
    // month, -1500 gives -1 and 999 gives 0. The limit applies to whole months, so 20000000
    // becomes 20000 and is then held at 12000.
    return std::clamp(GetValue() / 1000, -MAX_MONTHS, MAX_MONTHS);
}

namespace
{
// The country whose fog lifts: the owner of the scope's province, else the scope's country.
CCountryTag FogHolder(const CEventScope& scope)
{
    // Province 0 means the scope has none. A province without an owner yields the null tag and
    // does not fall back on the scope's country.
    return scope.GetProvince() != 0 ? GetProvinceOwner(scope.GetProvince()) : scope.GetCountry();
}
} // namespace

std::string CRemoveFoWEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    const CCountryTag holder = FogHolder(scope);
    if (!IsOtherCountry(holder, scope.GetRootCountry()))
        return std::string();
    return LocalizeWithTwoParams("REMOVE_FOW", "COUNTRY", holder.GetName(), "MONTHS",
                                 YellowText(FixedToStringTrimmed(GetValue())));
}

void CRemoveFoWEffect::Execute(CEventScope& scope, int) const
{
    const CCountryTag holder = FogHolder(scope);
    const CCountryTag viewer = scope.GetRootCountry();
    // The call goes to the country whose fog lifts, with the one that gains the sight as its
    // argument.
    if (IsOtherCountry(holder, viewer))
        FindEffectCountry(holder)->RemoveFoWFor(viewer, GetMonths());
}
