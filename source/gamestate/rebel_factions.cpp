// The game state's rebel factions: identities, creation, look-ups, the save
// blocks and the daily and monthly passes.

#include "gamestate/game_state.h"

#include "country/country.h"
#include "map/province.h"
#include "map/rebel_faction.h"
#include "map/rebel_type.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"
#include "units/unit.h"

#include <algorithm>
#include <limits>

CID CGameState::MakeRebelId()
{
    if (m_RebelCounter < 1 || m_RebelCounter == std::numeric_limits<std::int32_t>::max())
    {
        LOG(LOG_CATEGORY_ERROR) << "The rebel identities are used up" << std::endl;
        return CID();
    }
    return CID(CRebelFaction::ID_TYPE, static_cast<std::uint32_t>(m_RebelCounter++));
}

CRebelFaction* CGameState::CreateRebelFaction(const CRebelType* type, CProvince* province, int regiments, bool useTag,
                                              const CCountryTag& tag)
{
    if (type != nullptr && province != nullptr && type->HasIndependence() && !useTag &&
        !type->GetIndependenceTag(province).IsValid())
        type = ChooseRebelType(CRebelTypeDataBase::GetInstance(), *province, false, tag);
    if (type == nullptr || province == nullptr)
        return nullptr;
    const CID id = MakeRebelId();
    if (id.IsNull())
        return nullptr;
    const CCountryTag country = useTag ? tag : province->GetOwner();
    auto made = std::make_unique<CRebelFaction>(type, province, country, province->GetController());
    made->RegisterId(id);
    CRebelFaction& faction = AddRebelFaction(std::move(made));
    faction.SpawnArmy(*province, regiments, useTag, tag);
    return &faction;
}

CRebelFaction* CGameState::FindRebelFaction(const CProvince& province, const CRebelType& type) const
{
    CRebelFaction* found = nullptr;
    const CCountryTag independence = type.HasIndependence() ? type.GetIndependenceTag(&province) : CCountryTag();
    for (const std::unique_ptr<CRebelFaction>& faction : m_RebelFactions)
    {
        if (faction->GetType() != &type || faction->IsDead())
            continue;
        if (type.HasIndependence())
        {
            if (faction->GetIndependence().GetIndex() == independence.GetIndex())
                return faction.get();
            continue;
        }
        if (type.HasDefection())
            return nullptr;
        if (faction->GetCountryTag().GetIndex() == province.GetOwner().GetIndex())
            found = faction.get();
    }
    return found;
}

CRebelFaction* CGameState::FindRebelFactionOfProvince(int provinceId) const
{
    for (const std::unique_ptr<CRebelFaction>& faction : m_RebelFactions)
    {
        const std::vector<int>& provinces = faction->GetProvinces();
        if (std::find(provinces.begin(), provinces.end(), provinceId) != provinces.end())
            return faction.get();
        for (const CUnit* unit : faction->GetUnits())
            if (unit->GetLocation() != nullptr && unit->GetLocation()->GetProvinceID() == provinceId)
                return faction.get();
    }
    return nullptr;
}

CRebelFaction* CGameState::FindRebelFactionOfUnit(const CUnit& unit) const
{
    for (const std::unique_ptr<CRebelFaction>& faction : m_RebelFactions)
        if (faction->HasUnit(unit.GetId()))
            return faction.get();
    return nullptr;
}

CRebelFaction* CGameState::FindRebelFactionById(const CID& id) const
{
    for (const std::unique_ptr<CRebelFaction>& faction : m_RebelFactions)
        if (faction->GetId() == id)
            return faction.get();
    return nullptr;
}

CRebelFaction& CGameState::AddRebelFaction(std::unique_ptr<CRebelFaction> faction)
{
    m_RebelFactions.push_back(std::move(faction));
    return *m_RebelFactions.back();
}

void CGameState::ClearRebelFactions()
{
    // Freed only: the world they held is being reset or replaced.
    m_RebelFactions.clear();
}

void CGameState::WriteRebelFactions(CWriter& writer) const
{
    for (const std::unique_ptr<CRebelFaction>& faction : m_RebelFactions)
        writer.WriteObjectMember(TOKEN_rebel_faction, *faction);
}

bool CGameState::ReadRebelFaction(CReader& reader)
{
    auto faction = std::make_unique<CRebelFaction>();
    reader.ReadBlock(*faction);
    if (!faction->IsUsable())
        return false;
    faction->RegisterId(faction->GetId());
    AddRebelFaction(std::move(faction));
    return true;
}

void CGameState::UpdateRebelFactionsDaily()
{
    for (std::size_t i = 0; i < m_RebelFactions.size();)
    {
        CRebelFaction& faction = *m_RebelFactions[i];
        faction.DailyUpdate();
        if (!faction.IsDead())
        {
            ++i;
            continue;
        }
        faction.End();
        m_RebelFactions.erase(m_RebelFactions.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void CGameState::UpdateRebelFactionsMonthly()
{
    // A faction's month may start a rising that appends a faction: by index.
    for (std::size_t i = 0; i < m_RebelFactions.size(); ++i)
        m_RebelFactions[i]->MonthlyUpdate();
}
