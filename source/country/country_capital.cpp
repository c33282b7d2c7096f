// Capital, acting capital and the province lists a country keeps: where it
// governs from, where its radar stations stand and how many of its ports are
// blockaded.

#include "country/country.h"

#include "country/seat_regroup_hold.h"
#include "gamestate/country_history.h"
#include "institutions/faction.h"
#include "map/area_group.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_building.h"
#include "platform/log.h"
#include "rules/date.h"
#include "rules/defines.h"
#include "rules/game_state_access.h"
#include "rules/modifier_key.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>

namespace
{
// An id the map reaches; 0 for any other. Without a map the id is kept.
int ProvinceIdInRange(int id)
{
    const CMap* map = CMap::GetInstance();
    if (map == nullptr)
        return id;
    return id >= 0 && id < map->GetMaxProvinces() ? id : 0;
}

bool Controls(const CCountry& country, const CProvince* province)
{
    return province != nullptr && province->GetController() == country.GetTag();
}

// A province's weight in the choice of an acting capital: its area's size by
// its points and industry, three times over on the current continent.
std::int64_t ActingCapitalScore(const CProvince& province, const CProvince* current)
{
    const std::int64_t size = std::int64_t{province.GetOwnerArea().GetProvinceCount()} * 1000;
    const std::int64_t worth = std::int64_t{province.GetVictoryPoints()} * 1000 +
                               province.GetModifier().GetValue(MODIFIER_IC).GetRaw();
    std::int64_t score = size * worth / 1000;
    if (current != nullptr && province.GetContinent() == current->GetContinent())
        score *= 3;
    return score;
}

// The best province of the list that the country controls and that has an
// owner area; null when none qualifies. The first wins a tie.
const CProvince* BestActingCapital(const CCountry& country, const CList<CProvince*>& provinces, bool ownedOnly)
{
    const CProvince* current = country.GetActingCapitalLocation();
    const CProvince* best = nullptr;
    std::int64_t bestScore = -1000;
    for (const CProvince* province : provinces)
    {
        if (ownedOnly && !Controls(country, province))
            continue;
        if (!province->GetOwnerArea().IsValid())
            continue;
        const std::int64_t score = ActingCapitalScore(*province, current);
        if (score > bestScore)
        {
            bestScore = score;
            best = province;
        }
    }
    return best;
}

bool HasNavalBasePort(const CProvince& province)
{
    const CProvinceBuilding* base = province.GetNavalBaseBuilding();
    return province.GetOwner().IsValid() && province.GetPort() != nullptr && base != nullptr &&
           base->GetSize() > CFixedPoint();
}
} // namespace

void CCountry::SetCapital(int id, bool record)
{
    if (record)
    {
        // Kept in the country's own history, which its saved block carries.
        auto entry = std::make_unique<CCountryCapitalChange>(*this, id);
        entry->SetDate(GetCurrentGameDate());
        m_History->AddEntry(std::move(entry));
    }
    m_Capital = ProvinceIdInRange(id);
}

// A moved seat regroups the areas at once or, under a hold, once.
namespace
{
int s_SeatRegroupHolds = 0;
bool s_SeatRegroupOwed = false;

void RegroupForSeat()
{
    RebuildAreaGroups();
    GetProvinceGameView().SetSupplyChanged();
}
} // namespace

CSeatRegroupHold::CSeatRegroupHold()
{
    ++s_SeatRegroupHolds;
}

CSeatRegroupHold::~CSeatRegroupHold()
{
    if (--s_SeatRegroupHolds > 0 || !s_SeatRegroupOwed)
        return;
    s_SeatRegroupOwed = false;
    RegroupForSeat();
}

void CSeatRegroupHold::Regroup()
{
    s_SeatRegroupOwed = false;
    RegroupForSeat();
}

void CSeatRegroupHold::SeatMoved()
{
    // Before a game is taken up there are no groups: its start builds them.
    if (!AreOwnerAreasBuilt())
        return;
    if (s_SeatRegroupHolds > 0)
        s_SeatRegroupOwed = true;
    else
        RegroupForSeat();
}

// The blockaded port share counts the ports near the acting capital, and
// the access groups choose their supply sources by it: a move of the seat
// counts and chooses again, as a game taken up from a save does.
void CCountry::SetActingCapital(int id)
{
    const int acting = ProvinceIdInRange(id);
    if (acting == m_ActingCapital)
        return;
    // Inside the capital's area a naval base counts for no supply source:
    // both areas choose again.
    for (const int capital : {m_ActingCapital, acting})
        if (const CMap* map = CMap::GetInstance(); map != nullptr && map->GetProvince(capital) != nullptr)
            map->GetProvince(capital)->MarkAreaChanged();
    m_ActingCapital = acting;
    UpdateBlockadedPortShare();
    CSeatRegroupHold::SeatMoved();
}

// Read from the country's own history, which starts with the files' entries
// and travels with the save: the history database is emptied by a load, and
// a loaded game must find the capital the running game found.
int CCountry::GetHistoricalCapital() const
{
    for (const std::unique_ptr<CHistoryEntry>& entry : m_History->GetEntries())
        if (const auto* capital = dynamic_cast<const CCountryCapitalChange*>(entry.get()))
            return capital->GetCapital();
    return m_Capital;
}

void CCountry::CheckCapital()
{
    if (m_Capital != 0)
    {
        const CProvince* capital = GetCapitalLocation();
        if (capital != nullptr && capital->GetOwner() == m_Tag)
            return;
    }
    if (m_OwnedProvinces.IsEmpty())
        return;
    if (m_Capital == 0 && m_Tag.IsValid() && !m_Tag.IsRebel())
        LOG(LOG_CATEGORY_ERROR) << m_Tag.ToString() << " has NO capital defined." << std::endl;
    const CProvince* best = nullptr;
    std::int64_t bestScore = -1;
    for (const CProvince* province : m_OwnedProvinces)
    {
        const std::int64_t score = (std::int64_t{province->GetBaseManpower().GetTruncated()} + 1) *
                                   (province->HasCore(m_Tag) ? 100 : 1);
        if (score > bestScore)
        {
            bestScore = score;
            best = province;
        }
    }
    SetCapital(best->GetProvinceID(), true);
}

void CCountry::UpdateActingCapital()
{
    if (Controls(*this, GetActingCapitalLocation()))
    {
        const int historical = GetHistoricalCapital();
        const CMap* map = CMap::GetInstance();
        if (historical != m_ActingCapital && map != nullptr && Controls(*this, map->GetProvince(historical)))
            SetActingCapital(historical);
        return;
    }
    if (m_ControlledProvinces.IsEmpty())
    {
        // A government in exile governs from its faction leader's capital.
        if (!m_Faction->IsValid() || m_Faction->GetMembers().IsEmpty())
            return;
        const CCountry* leader = m_Faction->GetMembers().GetHead()->GetValue().GetCountry();
        if (leader != nullptr && leader != this)
            SetActingCapital(leader->GetActingCapital());
        return;
    }
    const CProvince* best = BestActingCapital(*this, m_OwnedProvinces, true);
    if (best == nullptr)
        best = BestActingCapital(*this, m_ControlledProvinces, false);
    if (best != nullptr && best->GetProvinceID() != 0)
        SetActingCapital(best->GetProvinceID());
}

bool CCountry::TakeSavedBlockadedPortShare()
{
    const bool fromSave = m_BlockadeShareFromSave;
    m_BlockadeShareFromSave = false;
    return fromSave;
}

void CCountry::UpdateBlockadedPortShare()
{
    m_BlockadeShareFromSave = false;
    const CProvince* capital = GetActingCapitalLocation();
    std::int64_t ports = 0;
    std::int64_t lost = 0;
    for (const CProvince* province : m_OwnedProvinces)
    {
        const bool near = capital != nullptr && (&province->GetOwnerArea() == &capital->GetOwnerArea() ||
                                                 province->GetContinent() == capital->GetContinent());
        if (!near || !HasNavalBasePort(*province))
            continue;
        ++ports;
        if (province->IsPortBlockaded() || province->GetController() != province->GetOwner())
            ++lost;
    }
    m_BlockadedPortShare =
        ports == 0 ? CFixedPoint() : CFixedPoint::FromRaw(static_cast<std::int32_t>(lost * 1000000 / (ports * 1000)));
}

void CCountry::AddInProvinceOrder(CList<CProvince*>& list, CProvince* province)
{
    if (province == nullptr || list.Contains(province))
        return;
    const int id = province->GetProvinceID();
    // A load adds in id order: the tail is the usual place.
    const CList<CProvince*>::CNode* tail = list.GetTail();
    if (tail == nullptr || (tail->GetValue() != nullptr && tail->GetValue()->GetProvinceID() < id))
    {
        list.AddTail(province);
        return;
    }
    CList<CProvince*>::CNode* node = list.GetHead();
    while (node != nullptr && (node->GetValue() == nullptr || node->GetValue()->GetProvinceID() < id))
        node = node->GetNext();
    list.InsertBefore(province, node);
}

void CCountry::AddRadarProvince(CProvince* province)
{
    AddInProvinceOrder(m_RadarProvinces, province);
    GetProvinceGameView().QueueProvinceUpdate(-1);
}

void CCountry::RemoveRadarProvince(CProvince* province)
{
    m_RadarProvinces.RemoveValue(province);
    GetProvinceGameView().QueueProvinceUpdate(-1);
}

void CCountry::TakeSavedRadarProvinces()
{
    if (!m_ReadRadarProvinces)
        return;
    const CMap* map = CMap::GetInstance();
    m_RadarProvinces.RemoveAll();
    for (const int id : *m_ReadRadarProvinces)
        if (CProvince* province = map != nullptr && id > 0 ? map->GetProvince(id) : nullptr)
            AddInProvinceOrder(m_RadarProvinces, province);
    m_ReadRadarProvinces.reset();
}

void GetAreaSupplyNeed(const CCountry& country, const CProvince& province, CFixedPoint& supplies, CFixedPoint& fuel)
{
    supplies = CFixedPoint();
    fuel = CFixedPoint();
    const COwnerArea& area = province.GetOwnerArea();
    if (!area.IsValid())
        return;
    const std::int64_t days = CDefines::GetInstance().Get(EMilitaryDefine::SUPPLYPOOL_DAYS).GetTruncated();
    std::int64_t drawn[2] = {};
    std::int64_t stock[2] = {};
    const auto addArea = [&](const COwnerArea& member) {
        for (CProvince* each : member.GetProvinces())
            for (int good = 0; good < 2; ++good)
            {
                drawn[good] += each->GetDrawn().Get(good).GetRaw();
                stock[good] += each->GetPool().Get(good).GetRaw();
            }
    };
    if (const CAreaGroup* group = area.GetAccessAreaGroup())
        for (const COwnerArea* member : group->GetAreas())
            addArea(*member);
    else
        addArea(area);
    const auto need = [&](int good) {
        const std::int64_t raw = drawn[good] * days - stock[good];
        return CFixedPoint::FromRaw(static_cast<std::int32_t>(std::clamp<std::int64_t>(raw, INT32_MIN, INT32_MAX)));
    };
    supplies = need(0);
    fuel = need(1);
    const CProvince* capital = country.GetActingCapitalLocation();
    if (province.GetSupplySource() != province.GetProvinceID() && capital != nullptr &&
        &capital->GetOwnerArea() == &area)
    {
        supplies = province.GetPortCapacity();
        fuel = supplies;
    }
}
