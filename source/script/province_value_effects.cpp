// The province ownership and value effects.

#include "script/province_value_effects.h"

#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_template.h"
#include "persistence/keywords.h"
#include "rules/game_state_access.h"
#include "script/core_effects.h"
#include "script/effect_targets.h"
#include "script/effect_values.h"
#include "script/event_scope.h"
#include "text/colour_codes.h"
#include "text/localised_text.h"
#include "text/text_format.h"
#include "units/subunit.h"

#include <algorithm>
#include <limits>
#include <string>

namespace
{

// The white code at the end stops the yellow from running on into the words that the localised
// text puts after the name.
std::string NameText(const CProvince& province)
{
    return COLOUR_YELLOW + province.GetName() + COLOUR_WHITE;
}

std::string CountryText(const CCountryTag& country)
{
    return COLOUR_YELLOW + country.GetName() + COLOUR_WHITE;
}

// The stored value plus the change, saturated; the setters raise a negative
// sum to 0.
CFixedPoint Sum(CFixedPoint stored, CFixedPoint change)
{
    // Both raw values are 32 bits wide, so the addition is done in 64 bits and cannot overflow
    // before the clamp. A stored raw 2147483000 plus a change of 1000 gives 2147484000, which is
    // cut to 2147483647 instead of wrapping to a negative number.
    const std::int64_t sum = static_cast<std::int64_t>(stored.GetRaw()) + change.GetRaw();
    return CFixedPoint::FromRaw(static_cast<std::int32_t>(std::clamp<std::int64_t>(
        sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())));
}

// The men of a change, its colour and direction, in the province.
std::string DescribeChange(const std::string& key, CFixedPoint value, const std::string& amount,
                           const CProvince& province)
{
    CLocalisedText text(key);
    // The amount comes in without its sign, because the sign is told by the colour here and by
    // DIRECTION below. A leadership change of raw -1500 is passed as the magnitude 1500 and reads
    // as a loss; a change of 0 counts as a gain.
    text.SetParameter("VALUE", SignColour(value.GetRaw()) + amount + COLOUR_WHITE);
    text.SetParameter("DIRECTION", CLocalisedText(value.GetRaw() < 0 ? "LOSE" : "GAIN"));
    text.SetParameter("WHERE", NameText(province));
    return text.Format(GetCurrentTextFormat());
}

CFixedPoint Magnitude(CFixedPoint value)
{
    const std::int32_t raw = value.GetRaw();
    // The lowest 32-bit value has no positive counterpart, and negating it would overflow, so it
    // maps to the highest value, one short of its true magnitude.
    if (raw == std::numeric_limits<std::int32_t>::min())
        return CFixedPoint::FromRaw(std::numeric_limits<std::int32_t>::max());
    return CFixedPoint::FromRaw(raw < 0 ? -raw : raw);
}
} // namespace

std::string CChangeControllerEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    const CProvince* province = FindEffectProvince(scope.GetProvince());
    const CCountryTag target = GetTarget(scope);
    // The same three tests guard Execute, so a text is shown just when the effect would call
    // ChangeController. Keep the two conditions alike when either changes. The null test must stay
    // before the controller is read.
    if (province == nullptr || !target.IsValid() || province->GetController() == target)
        return std::string();
    CLocalisedText text("CHANGE_CONTROLLER_EFFECT");
    text.SetParameter("WHERE", NameText(*province));
    text.SetParameter("WHO", CountryText(target));
    return text.Format(GetCurrentTextFormat());
}

void CChangeControllerEffect::Execute(CEventScope& scope, int) const
{
    CProvince* province = FindEffectProvince(scope.GetProvince());
    const CCountryTag target = GetTarget(scope);
    // A target that already controls the province ends the effect here, so a repeated run makes no
    // second change of controller.
    if (province == nullptr || !target.IsValid() || province->GetController() == target)
        return;
    province->ChangeController(target, GetCurrentGameDate(), true, true, false);
}

// The result may be the null tag, for instance when no rebel faction is found, so both callers
// test IsValid before they use it. The province is a parameter because the rebel case depends on
// it, which is why the callers look the province up first.
CCountryTag CSecedeProvinceEffect::GetReceiver(const CEventScope& scope, const CProvince& province) const
{
    if (IsThis())
        return scope.GetRootCountry();
    if (IsFrom())
        return scope.GetFromCountry();
    // Validity is tested before the rebel question, so a null tag falls through and is returned as
    // it is.
    if (GetTag().IsValid() && GetTag().IsRebel())
        return GetRebelSecessionTag(scope, province);
    return GetTag();
}

std::string CSecedeProvinceEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    const CProvince* province = FindEffectProvince(scope.GetProvince());
    if (province == nullptr)
        return std::string();
    const CCountryTag receiver = GetReceiver(scope, *province);
    if (!receiver.IsValid() || province->GetOwner() == receiver)
        return std::string();
    CLocalisedText text("SECEDE_PROVINCE");
    text.SetParameter("WHERE", NameText(*province));
    text.SetParameter("WHO", CountryText(receiver));
    return text.Format(GetCurrentTextFormat());
}

void CSecedeProvinceEffect::Execute(CEventScope& scope, int) const
{
    CProvince* province = FindEffectProvince(scope.GetProvince());
    if (province == nullptr)
        return;
    const CCountryTag receiver = GetReceiver(scope, *province);
    if (!receiver.IsValid())
        return;
    // The country giving the province up is the scope's own. A scope without a valid country, such
    // as one that holds just a province, falls back to the root's country.
    const CCountryTag acting = scope.GetCountry().IsValid() ? scope.GetCountry() : scope.GetRootCountry();
    // An occupation of the receiver's province by the acting country ends.
    if (province->GetController() == acting && province->GetOwner() == receiver)
        province->ChangeOwnerAndController(receiver, GetCurrentGameDate(), true, true, false);
    // The owner is read again here, after the step above may have changed it. If A acts and B
    // receives, a province owned by A goes to B along with its control, whoever controlled it
    // before. A province owned by a third country C matches neither test and stays as it is.
    if (province->GetOwner() == acting)
        province->ChangeOwnerAndController(receiver, GetCurrentGameDate(), true, true, false);
}

std::string CCreateRevoltEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    const CProvince* province = FindEffectProvince(scope.GetProvince());
    if (province == nullptr)
        return std::string();
    CLocalisedText text("CREATE_REVOLT");
    text.SetParameter("WHERE", NameText(*province));
    // The size comes from the same GetRevoltSize call that Execute makes, so the number shown is
    // the number passed to the revolt. The hex escape ends before R because R is no hex digit; a
    // letter from A to F in its place would be read as part of the escape.
    text.SetParameter("SIZE", "\xA7R" + std::to_string(GetRevoltSize(GetValue(), *province)) + COLOUR_WHITE);
    return text.Format(GetCurrentTextFormat());
}

void CCreateRevoltEffect::Execute(CEventScope& scope, int) const
{
    CProvince* province = FindEffectProvince(scope.GetProvince());
    // The order matters: the province and its template are each tested for null before they are
    // used. A province without a valid owner area, or whose template is not in play, gets no
    // revolt.
    if (province == nullptr || !province->GetOwnerArea().IsValid() || province->GetTemplate() == nullptr ||
        !province->GetTemplate()->IsInPlay())
        return;
    // No rebel type is passed, since StartEffectRevolt chooses one for the province and starts
    // nothing when it finds none.
    StartEffectRevolt(*province, GetRevoltSize(GetValue(), *province));
}

std::string CRevoltRiskEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    if (FindEffectProvince(scope.GetProvince()) == nullptr)
        return std::string();
    return GetValueDescription(scope, "REVOLTRISK_EFFECT");
}

void CRevoltRiskEffect::Execute(CEventScope& scope, int) const
{
    CProvince* province = FindEffectProvince(scope.GetProvince());
    if (province == nullptr)
        return;
    // SetRevoltRisk takes the new total and not the change, so the change is first added to the
    // base value.
    province->SetRevoltRisk(Sum(province->GetBaseRevoltRisk(), GetValue()), true);
}

std::string CChangeManpowerEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    const CProvince* province = FindEffectProvince(scope.GetProvince());
    if (province == nullptr)
        return std::string();
    // The signed value sets the colour and direction, while the men are counted from its
    // magnitude, so a loss is not written with a minus as well.
    return DescribeChange("PROV_MANPOWER", GetValue(), FormatMenCount(Magnitude(GetValue())), *province);
}

void CChangeManpowerEffect::Execute(CEventScope& scope, int) const
{
    CProvince* province = FindEffectProvince(scope.GetProvince());
    if (province == nullptr)
        return;
    // With a base of raw 2000 and a change of raw -3000 the sum is -1000, which the setter raises
    // to 0. A later gain therefore starts from 0 and does not first have to make up the missing
    // 1000.
    province->SetManpower(Sum(province->GetBaseManpower(), GetValue()), true);
}

std::string CLeadershipEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    const CProvince* province = FindEffectProvince(scope.GetProvince());
    if (province == nullptr)
        return std::string();
    // Works as for manpower, but the raw thousandths are printed as a plain number with two
    // decimals and not as a count of men.
    return DescribeChange("PROV_LEADERSHIP", GetValue(), ThousandthsToString(Magnitude(GetValue()).GetRaw(), 2),
                          *province);
}

void CLeadershipEffect::Execute(CEventScope& scope, int) const
{
    CProvince* province = FindEffectProvince(scope.GetProvince());
    if (province == nullptr)
        return;
    // Follows the same path as revolt risk and manpower: base value plus change, saturated by Sum,
    // then stored as a total.
    province->SetLeadership(Sum(province->GetBaseLeadership(), GetValue()), true);
}
