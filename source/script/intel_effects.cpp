// The intelligence and resource effects.

#include "script/intel_effects.h"

#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gamestate/player_screen.h"
#include "institutions/spy_presence.h"
#include "institutions/technology.h"
#include "map/province.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/token.h"
#include "platform/log.h"
#include "rules/defines.h"
#include "rules/strategic_resource.h"
#include "script/event_scope.h"
#include "text/localised_text.h"
#include "units/unit.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

namespace
{
// In thousandths, the unit of the spy level's raw value, and 64 bits wide to match the sum it
// bounds in CModifySpiesEffect::Execute.
constexpr std::int64_t MAX_SPIES = CSpyPresence::MAX_SPY_LEVEL * 1000LL;
// The level at which the boost shows the units.
constexpr int BOOSTED_INTEL_LEVEL = 8;

// The magnitude as text, the key chosen by the sign; empty for 0.
std::string SignedText(std::int64_t value, const char* gain, const char* loss, const std::string& amount,
                       const std::string& target)
{
    // The key alone tells the direction, so callers pass the amount without its sign. A change of
    // 0 fits neither key.
    if (value == 0)
        return std::string();
    return LocalizeWithTwoParams(value > 0 ? gain : loss, "VAL", amount, "TARGET", target);
}
} // namespace

bool CModifySpiesEffect::ReadMember(CReader& reader, int keyToken)
{
    // Only the two keys of this effect are handled here; the rest go to the base class. They may
    // come in either order.
    if (keyToken != TOKEN_target && keyToken != TOKEN_value)
        return CEffect::ReadMember(reader, keyToken);
    // A block where a plain value belongs is passed over, and the member keeps what it had.
    if (!reader.IsValueBlock())
    {
        // The number is read as whole spies: atoll stops at the first character that is no digit,
        // so "2.5" gives 2 and a word gives 0. Larger numbers are brought into the 32-bit range.
        if (keyToken == TOKEN_target)
            m_Target.Read(reader.GetValueToken());
        else
            m_Value = SaturateToInt32(std::atoll(std::string(reader.GetValueText()).c_str()));
    }
    reader.SkipValue();
    return true;
}

std::string CModifySpiesEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    const CCountryTag target = m_Target.GetTarget(scope);
    if (!target.IsValid())
        return std::string();
    // Widened before the sign is turned, because the smallest 32-bit value has no positive
    // counterpart in 32 bits.
    const std::int64_t value = m_Value;
    return SignedText(value, "ADD_SPIES_EFFECT", "REMOVE_SPIES_EFFECT", std::to_string(value < 0 ? -value : value),
                      target.GetName());
}

void CModifySpiesEffect::Execute(CEventScope& scope, int) const
{
    CCountry* country = FindEffectCountry(scope.GetCountry());
    const CCountryTag target = m_Target.GetTarget(scope);
    if (country == nullptr || !target.IsValid())
        return;
    CSpyPresence* presence = country->GetSpyPresence(target.GetIndex());
    if (presence == nullptr)
        return;
    // The script value counts whole spies and the level thousandths, hence the factor 1000, taken
    // in 64 bits. A level of 3 with a value of -5 gives 3000 - 5000 = -2000, which is held at 0.
    // The clamp has to come before the cast to 32 bits.
    const std::int64_t spies = presence->GetLevel().GetRaw() + static_cast<std::int64_t>(m_Value) * 1000;
    presence->SetLevel(CFixedPoint::FromRaw(static_cast<std::int32_t>(std::clamp<std::int64_t>(spies, 0, MAX_SPIES))));
}

std::int64_t CLocalIntelBoost::GetRadiusSquared() const
{
    // The division by 1000 twice takes the scale out of both factors, giving a squared distance
    // that can be compared without a root. The fraction is cut: 1500 squared is 2250000 and yields
    // 2.
    const std::int64_t value = GetValue();
    return value * value / 1000 / 1000;
}

std::string CLocalIntelBoost::GetDescription(const CEventScope& scope, std::string, int) const
{
    const CProvince* province = FindEffectProvince(scope.GetProvince());
    if (province == nullptr || !scope.GetFromCountry().IsValid())
        return std::string();
    return GetLocalisedTextWithParameter("PROVINCE", "LOCAL_INTEL_BOOST", province->GetName());
}

void CLocalIntelBoost::Execute(CEventScope& scope, int) const
{
    const CProvince* centre = FindEffectProvince(scope.GetProvince());
    const CCountryTag from = scope.GetFromCountry();
    if (centre == nullptr || !from.IsValid())
        return;
    // The boost covers only provinces held by the centre's controller; neighbours under another
    // country stay as they are, even within reach.
    const CCountry* controller = FindEffectCountry(centre->GetController());
    if (controller == nullptr)
        return;
    const int days = CDefines::GetInstance().Get(ECountryDefine::SPY_MILITARY_INTEL_LOCAL_TIME_BASE).GetRaw() / 1000;
    const std::int64_t reach = GetRadiusSquared();
    CCurrentGameState* state = CCurrentGameState::Peek();
    // Game state and view may both be missing. The units still get their intel then, and only the
    // refreshing is left out.
    CPlayerScreen* view = state != nullptr ? state->GetInGameIdler() : nullptr;
    for (CProvince* province : controller->GetControlledProvinces())
    {
        // A province exactly at the reach is included, and so is the centre at distance 0.
        if (province == nullptr || centre->GetSquaredDistance(*province) > reach)
            continue;
        for (CUnit* unit : province->GetUnits())
        {
            // The knowledge goes to the scope's from-country, for the given days. The refresh sits
            // inside the unit loop, so a province without units causes no update.
            unit->SetCountryIntel(from.GetIndex(), days, BOOSTED_INTEL_LEVEL);
            if (state != nullptr)
                state->QueueProvinceUpdate(province->GetProvinceID());
            if (view != nullptr)
                view->RefreshProvinceOnMap(*province);
        }
    }
}

void CPracticalEffect::Read(CReader& reader)
{
    CEffect::Read(reader);
    // Checked only after the whole block is read, since the group may stand anywhere in it.
    // Execute and GetDescription both rely on null meaning that there is nothing to do.
    if (m_Category == nullptr)
        LOG(LOG_CATEGORY_ERROR) << "practical without a valid technology_group in " << reader.GetPath() << " near line "
                                << reader.GetLine() << "; it does nothing" << std::endl;
}

bool CPracticalEffect::ReadMember(CReader& reader, int keyToken)
{
    if (keyToken != TOKEN_technology_group && keyToken != TOKEN_value)
        return CEffect::ReadMember(reader, keyToken);
    if (!reader.IsValueBlock())
    {
        // A group is stored only if found and valid, so a wrong name leaves the pointer as it was
        // and Read can report the null.
        if (keyToken == TOKEN_value)
            m_Value = reader.GetValueToken().GetFixedPoint();
        else if (const CTechnologyCategory* category = GetTechnologies().FindCategory(reader.GetValueText());
                 category != nullptr && category->IsValid())
            m_Category = category;
    }
    reader.SkipValue();
    return true;
}

std::string CPracticalEffect::GetDescription(const CEventScope&, std::string, int) const
{
    if (m_Category == nullptr)
        return std::string();
    const std::int64_t raw = m_Value.GetRaw();
    // The magnitude is formed in 64 bits and then brought back to 32, so the smallest value shows
    // as the largest positive one instead of overflowing.
    return SignedText(raw, "ADD_PRACTICAL_EFFECT", "REDUCE_PRACTICAL_EFFECT",
                      FixedToStringTrimmed(SaturateToInt32(raw < 0 ? -raw : raw)), m_Category->GetName());
}

void CPracticalEffect::Execute(CEventScope& scope, int) const
{
    CCountry* country = FindEffectCountry(scope.GetCountry());
    if (country == nullptr || m_Category == nullptr)
        return;
    // The country's setter keeps what it is given: the range is held here.
    const std::int64_t most = CDefines::GetInstance().Get(ECountryDefine::MAX_TECH_ABILITY).GetRaw();
    const std::int64_t ability =
        static_cast<std::int64_t>(country->GetAbility(*m_Category).GetRaw()) + m_Value.GetRaw();
    // The upper bound is raised to at least 0 because std::clamp needs its bounds in order. With a
    // maximum of 30, an ability of 29.5 plus 1 is 30500 in thousandths and is held at 30000.
    const std::int64_t held = std::clamp<std::int64_t>(ability, 0, std::max<std::int64_t>(most, 0));
    country->SetAbility(m_Category->GetIndex(), CFixedPoint::FromRaw(SaturateToInt32(held)));
}

void CStrategicResourceEffect::ReadValue(CToken token)
{
    // Two different empty states: the null resource stands for "none" and clears the province,
    // while a null pointer stands for an unknown name and makes the effect do nothing.
    m_Resource = &CNullStrategicResource::GetInstance();
    if (token.Is(TOKEN_none))
        return;
    m_Resource = CStrategicResourceDataBase::GetInstance().FindByName(token.GetTextView());
    if (m_Resource == nullptr)
        LOG(LOG_CATEGORY_ERROR) << "Unknown strategic resource '" << token.GetTextView()
                                << "' in a strategic_resource effect; it does nothing" << std::endl;
}

std::string CStrategicResourceEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    if (m_Resource == nullptr || FindEffectProvince(scope.GetProvince()) == nullptr)
        return std::string();
    // Removing a resource has its own text, so the null resource is caught before its name would
    // be asked for.
    if (m_Resource == &CNullStrategicResource::GetInstance())
        return GetLocalisedText("EFF_NO_MORE_RES");
    return GetLocalisedTextWithParameter("WHICH", "EFF_STRAT_RES", m_Resource->GetName());
}

void CStrategicResourceEffect::Execute(CEventScope& scope, int) const
{
    CProvince* province = FindEffectProvince(scope.GetProvince());
    if (province == nullptr || m_Resource == nullptr)
        return;
    province->SetStrategicResource(*m_Resource);
    // The rebuild goes over the provinces, so it must follow the change above; run earlier, it
    // would still see the old resource.
    if (CCurrentGameState* state = CCurrentGameState::Peek())
        state->GetStrategicResourceAccess().RebuildStrategicResourceProvinces(state->GetProvinces());
}
