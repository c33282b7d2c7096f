// What the wars and relations keep in a country: its war status and
// mobilisation, undeclared wars, overlord, influence and timed modifiers.

#include "country/country.h"

#include "ai/ai_strategy.h"
#include "combat/combat_manager.h"
#include "country/country_database.h"
#include "country/country_game_state.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/relation.h"
#include "gamestate/current_game_state.h"
#include "gamestate/simulation_steps.h"
#include "map/area_group.h"
#include "map/province.h"
#include "persistence/keywords.h"
#include "rules/date_text.h"
#include "rules/defines.h"
#include "rules/static_modifier.h"
#include "text/localised_text.h"
#include "units/owned_units.h"
#include "units/unit.h"
#include "units/unit_list.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>

namespace
{
const char* const MOBILIZATION_MODIFIER = "initial_mobilization";

// The country's units, as a unit list, flag themselves where its access
// no longer reaches.
void MarkUnitsOutsideAccess(const CCountry& country)
{
    CUnitList units;
    for (const std::unique_ptr<CUnit>& unit : country.GetUnits().GetUnits())
        units.AddTail(unit.get());
    units.MarkUnitsOutsideAccess();
}
} // namespace

void CCountry::UpdateOverlord()
{
    const std::uint8_t puppet = m_Puppet;
    const int overlord = m_Overlord.GetIndex();
    m_Puppet = 0;
    m_Overlord = CCountryTag();
    for (CDiplomacyStatus& status : m_Relations)
    {
        const CDependency* dependency = status.GetDependency();
        if (dependency != nullptr && dependency->GetType() == TOKEN_vassal &&
            dependency->GetFirst() == status.GetTarget())
        {
            m_Puppet = 1;
            m_Overlord = status.GetTarget();
        }
    }
    if (m_Puppet != puppet || m_Overlord.GetIndex() != overlord)
        CDiplomacyStatus::NoteStandingChange();
}

void CCountry::UpdateWarStatus(bool release, bool loading)
{
    const COrvDate& now = CCurrentGameState::Get().GetDate();
    // A saved game holds the dates its wars were last fought on: the wars it
    // brings back, and the game taken up from it, keep them.
    const bool keepLastWars = loading || CCurrentGameState::Get().IsReadingSave();
    m_AtWar = 0;
    m_AtWarWith.clear();
    for (CDiplomacyStatus& status : m_Relations)
    {
        if (!status.HasWar())
            continue;
        m_AtWar = 1;
        m_AtWarWith.push_back(status.GetTarget());
        if (!keepLastWars)
            status.SetLastWar(now);
    }
    // Only a change in play: taking up a game, and reading a saved one,
    // keep the strategy the game had.
    if (!release && !keepLastWars && GetCountryGameState().IsGameRunning())
    {
        m_Strategy->Recalculate();
        m_Strategy->UpdateTheatres();
    }

    const bool atWar = m_AtWar != 0;
    if (m_Mobilised == 0 && atWar)
    {
        AddTimedModifier(MOBILIZATION_MODIFIER,
                         CDefines::GetInstance().Get(ECountryDefine::MOBILIZATION_BONUS_DAYS).GetRaw() / 1000);
        m_Mobilised = 1;
        return;
    }
    if (m_Mobilised == 0 || atWar)
        return;
    const bool demobilise = release ? !loading : !GetCountryGameState().IsHuman(m_Tag.GetIndex());
    if (!demobilise)
        return;
    if (const CStaticModifier* modifier = CStaticModifierDataBase::GetInstance().FindByName(MOBILIZATION_MODIFIER))
        RemoveTimedModifier(*modifier);
    m_Mobilised = 0;
}

void CCountry::ToggleMobilization(bool mobilise)
{
    if (m_Mobilised == 0 && mobilise)
    {
        AddTimedModifier(MOBILIZATION_MODIFIER,
                         CDefines::GetInstance().Get(ECountryDefine::MOBILIZATION_BONUS_DAYS).GetRaw() / 1000);
        m_Mobilised = 1;
        return;
    }
    if (m_Mobilised == 0 || mobilise)
        return;
    if (const CStaticModifier* modifier = CStaticModifierDataBase::GetInstance().FindByName(MOBILIZATION_MODIFIER))
        RemoveTimedModifier(*modifier);
    m_Mobilised = 0;
}

void CCountry::UpdateUndeclaredWarStatus()
{
    m_InUndeclaredWar = false;
    m_UndeclaredWarWith.clear();
    for (CDiplomacyStatus& status : m_Relations)
    {
        if (status.GetUndeclaredWar() == nullptr)
            continue;
        m_InUndeclaredWar = true;
        m_UndeclaredWarWith.push_back(status.GetTarget());
    }
}

bool CCountry::CanAddWarGoal(const CCountryTag& target, const CWar* war) const
{
    const CDiplomacyStatus* status = GetRelation(target.GetIndex());
    return war != nullptr && status != nullptr && status->GetNextWargoalDate() < CCurrentGameState::Get().GetDate();
}

std::string CCountry::GetWarGoalWaitText(const CCountryTag& target) const
{
    const CDiplomacyStatus* status = GetRelation(target.GetIndex());
    if (status == nullptr || status->GetNextWargoalDate() < CCurrentGameState::Get().GetDate())
        return std::string();
    return GetLocalisedTextWithParameter("DATE", "CAN_NOT_ADD_WARGOAL_UNTIL",
                                         ToShortText(status->GetNextWargoalDate(), false, false));
}

void CCountry::OnWarStatusChanged()
{
    // The battles end where the sides are no longer at war; the laws wait
    // for their owner.
    if (CCombatManager* combat = CCombatManager::GetCurrent())
        combat->EndCountryCombats(this);
    MarkUnitsOutsideAccess(*this);
    m_WarStatusChanged = 1;
    ReplanConvoys();
    if (m_AtWar == 0)
        GetSimulationSteps().ReplaceDisallowedLaws(*this);
}

void CCountry::ReturnControlTo(CCountry& country, const CCountryTag& tag)
{
    const COrvDate& now = CCurrentGameState::Get().GetDate();
    // Changing the controller takes the province out of this list: walk a copy.
    std::vector<CProvince*> returned;
    for (CProvince* province : country.GetControlledProvinces())
        if (province->GetOwner().GetIndex() == tag.GetIndex())
            returned.push_back(province);
    for (CProvince* province : returned)
        province->ChangeController(tag, now);
    RebuildAreaGroups();
}

void CCountry::UpdateDiplomaticRelations()
{
    const std::vector<CCountry*>& countries = CCountryDataBase::GetInstance().GetCountries();
    for (const CCountry* other : countries)
        if (other != nullptr && other->Exists())
            if (CDiplomacyStatus* status = GetRelation(other->GetTag().GetIndex()))
                status->UpdateRelations();
}

bool CCountry::AddTimedModifier(const std::string& name, int days)
{
    // An unknown name still takes its place in the list, adding nothing until
    // it expires.
    const CStaticModifier* modifier = CStaticModifierDataBase::GetInstance().FindByName(name);
    COrvDate end = CCurrentGameState::Get().GetDate();
    if (days >= 0)
        end.AddHours(static_cast<int>(std::min<std::int64_t>(std::int64_t{days} * 24, INT_MAX)));
    else
        end.SetYear(1);
    m_TimedModifiers.AddTail(new CTimedModifier(modifier, end));
    UpdateModifiers();
    RecalculateMaxManpower();
    return modifier != nullptr;
}

void CCountry::RemoveTimedModifier(const CStaticModifier& modifier)
{
    for (auto node = m_TimedModifiers.GetHead(); node != nullptr;)
    {
        auto next = node->GetNext();
        if (!node->IsRemoved() && node->GetValue()->GetModifier() == &modifier)
        {
            // During a walk the entry is only marked: the walker deletes it when it purges.
            CTimedModifier* entry = node->GetValue();
            const bool walking = m_TimedModifiers.IsIterating();
            m_TimedModifiers.RemoveNode(node);
            if (!walking)
                delete entry;
        }
        node = next;
    }
}

bool CCountry::HasTimedModifier(const CStaticModifier* modifier) const
{
    if (modifier == nullptr)
        return false;
    for (auto node = m_TimedModifiers.GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved() && node->GetValue()->GetModifier() == modifier)
            return true;
    return false;
}
