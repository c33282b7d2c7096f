// The questions a province answers for the rest of the game: effective
// values, distances, neighbours, day and night, seasons, canals and straits,
// desperation, and what the player's intelligence shows of it.

#include "map/province.h"

#include "country/country.h"
#include "institutions/tech_statistics.h"
#include "institutions/technology_status.h"
#include "map/map.h"
#include "map/map_lookups.h"
#include "map/map_province.h"
#include "map/owner_area.h"
#include "map/province_building.h"
#include "map/province_kind.h"
#include "map/province_template.h"
#include "map/rebel_type.h"
#include "map/region.h"
#include "platform/log.h"
#include "rules/defines.h"
#include "rules/game_state_access.h"
#include "rules/modifier_key.h"
#include "core/string_helpers.h"
#include "text/localised_text.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace
{
// Answers questions about a province by combining its own values with modifiers, its controller or
// owner, and the template's position and neighbour records. Sums run on raw 64-bit thousandths and
// narrow only at the end. Neighbour questions all go through AnyNeighbour, and canal and strait
// questions through IsCanalOfDefineClosed, where the blocker's controller decides. UpdateNight and
// UpdateSeason store results in the province, so they have to run again as the date moves. Fog
// questions go through one shared view pointer, which falls back to this default when no view is
// set.
const CProvinceGameView s_DefaultView;
const CProvinceGameView* s_View = &s_DefaultView;

// Change of the day's length by month, in thousandths of an hour at latitude 1.0, measured from a
// 12-hour day. Entry 5 (12000) makes a 24-hour day and entry 11 (-12000) one without length. The
// low half of the map reads the table six months shifted.
constexpr std::array<std::int64_t, 12> DAY_LENGTH = {-6000, -3000, 0, 3000, 6000, 12000,
                                                     6000,  3000,  0, -3000, -6000, -12000};
// Indexed by good, in the same order as GOODS_GLOBAL. Only seven of the nine entries are filled
// and the rest are zero, so GOODS_WITH_MODIFIERS must bound every lookup.
constexpr std::array<int, 9> GOODS_LOCAL = {MODIFIER_LOCAL_SUPPLIES, MODIFIER_LOCAL_FUEL,   MODIFIER_LOCAL_MONEY,
                                            MODIFIER_LOCAL_CRUDE_OIL, MODIFIER_LOCAL_METAL, MODIFIER_LOCAL_ENERGY,
                                            MODIFIER_LOCAL_RARE_MATERIALS};
constexpr std::array<int, 9> GOODS_GLOBAL = {MODIFIER_GLOBAL_SUPPLIES,   MODIFIER_GLOBAL_FUEL,
                                             MODIFIER_GLOBAL_MONEY,      MODIFIER_GLOBAL_CRUDE_OIL,
                                             MODIFIER_GLOBAL_METAL,      MODIFIER_GLOBAL_ENERGY,
                                             MODIFIER_GLOBAL_RARE_MATERIALS};
constexpr int GOODS_WITH_MODIFIERS = 7;

// Raw thousandths: 1000 is 1.0, so a product of two of them has to be divided by 1000 once.
std::int64_t Value(const CModifier& modifier, int key)
{
    return modifier.GetValue(key).GetRaw();
}

// A tag without a country gives 0, which leaves the sums and factors of the callers unchanged.
std::int64_t CountryValue(const CCountryTag& tag, int key)
{
    const CCountry* country = tag.GetCountry();
    return country != nullptr ? Value(country->GetCumulativeModifier(), key) : 0;
}

// Calls test on every neighbour of the records (type 3 skipped unless all);
// true as soon as it answers true.
template <class Test>
bool AnyNeighbour(const CProvince& province, bool all, Test test)
{
    if (province.GetTemplate() == nullptr)
        return false;
    for (const SAdjacency& record : province.GetTemplate()->GetAdjacencies())
    {
        if (!all && record.m_Type == ADJACENCY_IMPASSABLE)
            continue;
        const CProvince* neighbour = FindMapProvince(record.m_Neighbour);
        if (neighbour != nullptr && test(*neighbour))
            return true;
    }
    return false;
}

// The canal provinces and their blockers, in the order the canal test meets them.
struct SCanal
{
    EMapDefine m_Canal;
    EMapDefine m_Blocker;
};
constexpr SCanal CANALS[] = {
    {EMapDefine::PANAMA, EMapDefine::PANAMA_BLOCKER},   {EMapDefine::SUEZ, EMapDefine::SUEZ_BLOCKER},
    {EMapDefine::BALTIC, EMapDefine::BALTIC_BLOCKER},   {EMapDefine::BLACKSEA, EMapDefine::BLACKSEA_BLOCKER},
    {EMapDefine::GIBRALTAR, EMapDefine::GIBRALTAR_BLOCKER},
};

// A canal or blocker id that names no province of the map never closes; it
// is logged once.
bool IsCanalOfDefineClosed(EMapDefine canal, EMapDefine blockerDefine, const CCountryTag& tag)
{
    const CDefines& defines = CDefines::GetInstance();
    const CProvince* blocker = FindMapProvince(defines.Get(blockerDefine));
    // Both ids are checked, although only the blocker's controller decides the answer.
    if (blocker == nullptr || FindMapProvince(defines.Get(canal)) == nullptr)
    {
        // Asked on the workers too: the first asker logs.
        static std::atomic<bool> s_Logged{false};
        // The map is tested first, so a question asked before there is a map does not use up the
        // one message. The flag is shared by all canals.
        if (CMap::GetInstance() != nullptr && !s_Logged.exchange(true))
        {
            LOG(LOG_CATEGORY_ERROR) << "A canal or blocker province of the defines is not on the map; that canal never closes"
                                    << std::endl;
        }
        return false;
    }
    // A blocker whose controller has no country leaves the canal open.
    const CCountry* holder = blocker->GetController().GetCountry();
    return holder != nullptr && holder->IsEnemy(tag);
}

bool IsRegion(const CRegion* region, const char* key)
{
    return region != nullptr && region->GetKey() == key;
}

// A land province with a port is replaced by the sea it opens to. Land without a port, or whose
// port sea is not found, comes back as it is, so the caller still has to test for land.
CProvince* PortSeaOrSelf(CProvince* province)
{
    while (province != nullptr && IsLandProvince(*province) && province->GetPort() != nullptr)
    {
        CProvince* sea = GetPortSeaProvince(*province);
        if (sea == nullptr || sea == province)
            break;
        province = sea;
    }
    return province;
}
} // namespace

CProvinceGameView::~CProvinceGameView() = default;

bool CProvinceGameView::IsFogOfWar() const
{
    return true;
}

// Without a view the player is country index 0 and, by IsFogOfWar, sees through fog of war.
int CProvinceGameView::GetLocalCountryIndex() const
{
    return 0;
}

const CProvinceGameView& GetProvinceGameView()
{
    return *s_View;
}

// Keeps the pointer and takes no ownership: the view must live until another one is set. Null
// brings the default view back, so GetProvinceGameView can always dereference.
void SetProvinceGameView(const CProvinceGameView* view)
{
    s_View = view != nullptr ? view : &s_DefaultView;
}

std::string GetIntelLevelText(int level)
{
    static const char* const KEYS[] = {"INTEL_NONE", "INTEL_STRUCTURES", "INTEL_UNITS", "INTEL_2", "INTEL_3",
                                       "INTEL_4",    "INTEL_5",          "INTEL_6",     "INTEL_7", "MAX_INTEL_LEVEL"};
    // The bound 9 is the last index of KEYS; both have to change together. Other levels give an
    // empty text.
    if (level < 0 || level > 9)
        return std::string();
    return GetLocalisedText(KEYS[level]);
}

// Partisan support (m_RevoltRisk) counts only while an enemy of the owner controls the province.
// The country and local modifiers are then added and the suppression is taken off. No floor is
// applied here, so suppression above the risk makes the sum negative.
CFixedPoint CProvince::GetRevoltRisk() const
{
    std::int64_t risk = 0;
    const CCountry* controller = m_Controller.GetCountry();
    if (controller != nullptr && controller->IsEnemy(m_Owner))
        risk = m_RevoltRisk.GetRaw();
    // Under rebel control the owner's national modifier is used in place of the rebels' own.
    if (m_Controller.IsValid())
        risk += CountryValue(m_Controller.IsRebel() ? m_Owner : m_Controller, MODIFIER_GLOBAL_REVOLT_RISK);
    risk += Value(m_Modifier, MODIFIER_LOCAL_REVOLT_RISK) - m_CachedTotalSuppression.GetRaw();
    return SaturatedRaw(risk);
}

// Lists the parts that GetRevoltRisk adds up, under the same conditions, so a change to the one
// needs the same change to the other. The likely rebel type and the minimum risk are shown as
// well, though they are not part of that sum.
std::string CProvince::GetRevoltRiskTooltip() const
{
    if (IsUnderFogForPlayer())
        return GetLocalisedText("CANT_SEE_UNDER_FOW");
    std::string text;
    if (const CRebelType* likely = ChooseRebelType(CRebelTypeDataBase::GetInstance(), *this, false, CCountryTag()))
        text += GetLocalisedText("LIKELY_REBELS") + ": \xA7Y" + likely->GetTitle() + "\xA7W\n";
    const CCountry* controller = m_Controller.GetCountry();
    if (m_RevoltRisk.GetRaw() > 0 && controller != nullptr && controller->IsEnemy(m_Owner))
        text += GetLocalisedText("PARTISAN_SUPPORT") + ": \xA7R+" + ThousandthsToString(m_RevoltRisk.GetRaw(), 2) +
                "\xA7W\n";
    if (const CCountry* country = (m_Controller.IsRebel() ? m_Owner : m_Controller).GetCountry())
        text += country->GetCumulativeModifier().GetBreakdownText(MODIFIER_GLOBAL_REVOLT_RISK, CFixedPoint(1));
    // Trimming before adding the line break keeps one break between the blocks, even when a
    // breakdown is empty or ends with its own.
    text = TrimWhiteSpace(text) + "\n";
    text += m_Modifier.GetBreakdownText(MODIFIER_LOCAL_REVOLT_RISK, CFixedPoint(1));
    text = TrimWhiteSpace(text) + "\n";
    if (m_CachedTotalSuppression.GetRaw() != 0)
        text += GetLocalisedText("SUPPRESSION") + ": \xA7G-" + ThousandthsToString(m_CachedTotalSuppression.GetRaw(), 2) +
                "\xA7W\n";
    const CModifierDefinition* minimum = GetModifierKey(MODIFIER_MINIMUM_REVOLT_RISK);
    text += (minimum != nullptr ? minimum->GetDisplayName() : std::string()) + ": \xA7Y" +
            ThousandthsToString(m_Modifier.GetValue(MODIFIER_MINIMUM_REVOLT_RISK).GetRaw(), 2) + "%\xA7W\n";
    return TrimWhiteSpace(text);
}

void CProvince::SetInitialRebels(const CRebelType* type, int strength)
{
    m_InitialRebelType = type;
    m_InitialRebelStrength = strength;
}

// The local amount is added before the percentages, which add to each other. A base of 2000 with
// modifiers of 100 and 150 gives 2000 * 1250 / 1000 = 2500, that is 2.5.
CFixedPoint CProvince::GetManpower() const
{
    const std::int64_t base = static_cast<std::int64_t>(m_Manpower.GetRaw()) + Value(m_Modifier, MODIFIER_LOCAL_MANPOWER);
    // The factor is held at 0 on its own: a negative base times a negative factor would otherwise
    // turn into positive manpower, which the outer limit could not catch.
    const std::int64_t factor = std::max<std::int64_t>(
        0, 1000 + Value(m_Modifier, MODIFIER_LOCAL_MANPOWER_MODIFIER) + CountryValue(m_Owner, MODIFIER_GLOBAL_MANPOWER_MODIFIER));
    return SaturatedRaw(std::max<std::int64_t>(0, base * factor / 1000));
}

// Works like GetManpower, but with local modifiers only: the owner has no part in it.
CFixedPoint CProvince::GetLeadership() const
{
    const std::int64_t base = static_cast<std::int64_t>(m_Leadership.GetRaw()) + Value(m_Modifier, MODIFIER_LOCAL_LEADERSHIP);
    const std::int64_t factor = std::max<std::int64_t>(0, 1000 + Value(m_Modifier, MODIFIER_LOCAL_LEADERSHIP_MODIFIER));
    return SaturatedRaw(std::max<std::int64_t>(0, base * factor / 1000));
}

// The controller's technology and national modifiers count here, not the owner's. The technology
// bonus multiplies first, then the four modifiers work as one summed factor: 2000 with a bonus of
// 100 becomes 2200, and modifiers of 500 in total make it 3300. Goods from 7 on give 0.
CFixedPoint CProvince::GetProduction(int good) const
{
    if (good < 0 || good >= GOODS_WITH_MODIFIERS)
        return CFixedPoint();
    std::int64_t produced = m_CurrentProduction.Get(good).GetRaw();
    if (produced == 0)
        return CFixedPoint();
    const CCountry* controller = m_Controller.GetCountry();
    static constexpr ETechValue BONUS[] = {TECH_METAL_PRODUCTION, TECH_ENERGY_PRODUCTION, TECH_RARES_PRODUCTION};
    // Goods 4, 5 and 6 are metal, energy and rare materials, in the order of BONUS; the range
    // check above keeps good - 4 within its three entries.
    if (good >= 4 && controller != nullptr)
        produced = produced *
                   (1000 + controller->GetTechnologyStatus().GetValue(BONUS[good - 4]).GetRaw()) / 1000;
    const std::int64_t factor = std::max<std::int64_t>(
        0, 1000 + Value(m_Modifier, GOODS_LOCAL[static_cast<std::size_t>(good)]) +
               CountryValue(m_Controller, GOODS_GLOBAL[static_cast<std::size_t>(good)]) +
               Value(m_Modifier, MODIFIER_LOCAL_RESOURCES) + CountryValue(m_Controller, MODIFIER_GLOBAL_RESOURCES));
    return SaturatedRaw(produced * factor / 1000);
}

// Squared pixel distance between the centres, times 16, which makes each pixel count as 4 units of
// length. Callers compare against squared limits. It is also 0 when the map or a template is
// missing.
std::int64_t CProvince::GetSquaredDistance(const CProvince& other) const
{
    const CMap* map = CMap::GetInstance();
    if (map == nullptr || m_Template == nullptr || other.m_Template == nullptr)
        return 0;
    std::int64_t dx = static_cast<std::int64_t>(m_Template->GetCentreX()) - other.m_Template->GetCentreX();
    const std::int64_t dy = static_cast<std::int64_t>(m_Template->GetCentreY()) - other.m_Template->GetCentreY();
    // The map wraps from east to west, so the shorter way round is taken. With a width of 1000,
    // centres at 100 and 900 are 800 apart and count as 200. North to south does not wrap.
    if (std::llabs(dx) > map->GetWidth() / 2)
        dx = map->GetWidth() - std::llabs(dx);
    return (dx * dx + dy * dy) * 16;
}

// Looks up the sea-distance table by naval index and turns whole units into thousandths. Zero is
// also the answer when either province has no index, so it does not prove that the two are close.
CFixedPoint CProvince::GetNavalDistance(int otherId) const
{
    const CMap* map = CMap::GetInstance();
    const CProvince* other = FindMapProvince(otherId);
    if (map == nullptr || other == nullptr)
        return CFixedPoint();
    const auto navalIndex = [map](const CProvince& province) {
        const CProvinceTemplate* definition = province.GetTemplate();
        if (definition == nullptr)
            return -1;
        // A province's own index comes first; a port without one borrows the index of its sea, and
        // -1 means neither exists.
        if (definition->GetNavalIndex() >= 0)
            return definition->GetNavalIndex();
        const CProvinceTemplate* sea = map->GetProvinceTemplate(definition->GetPortSeaZone());
        return definition->GetPortSeaZone() != 0 && sea != nullptr ? sea->GetNavalIndex() : -1;
    };
    const int first = navalIndex(*this);
    const int second = navalIndex(*other);
    if (first < 0 || second < 0)
        return CFixedPoint();
    return SaturatedRaw(static_cast<std::int64_t>(map->GetSeaDistance(first, second)) * 1000);
}

// True when a land neighbour over a passable link is held by another controller who is at war with
// this one. With requireArmies that neighbour must also hold a land unit. A province without a
// valid owner, or whose controller has no country, is no front.
bool CProvince::IsFrontProvince(bool requireArmies) const
{
    if (!m_Owner.IsValid())
        return false;
    if (m_Controller.GetCountry() == nullptr)
        return false;
    return AnyNeighbour(*this, false, [&](const CProvince& neighbour) {
        if (!IsLandProvince(neighbour) || neighbour.GetController().GetIndex() == m_Controller.GetIndex() ||
            !neighbour.GetOwnerArea().IsValid())
            return false;
        const CCountry* holder = neighbour.GetController().GetCountry();
        if (holder == nullptr || !holder->IsAtWarWith(m_Controller, this))
            return false;
        if (!requireArmies)
            return true;
        for (const CUnit* unit : neighbour.GetUnits())
            if (unit->IsLand())
                return true;
        return false;
    });
}

// The tag need not hold this province: the question is whether a neighbour's controller is at war
// with the tag. The neighbour is handed to the war test as the place.
bool CProvince::HasAdjacentEnemyOrCB(const CCountryTag& tag) const
{
    const CCountry* country = tag.GetCountry();
    return country != nullptr && AnyNeighbour(*this, false, [&](const CProvince& neighbour) {
               return IsProvinceInPlay(neighbour) && neighbour.GetController().GetIndex() != tag.GetIndex() &&
                      country->IsAtWarWith(neighbour.GetController(), &neighbour);
           });
}

// Asks over impassable links too, unlike the other neighbour questions here.
bool CProvince::HasForeignControlledNeighbour() const
{
    return AnyNeighbour(*this, true, [this](const CProvince& neighbour) {
        return IsLandProvince(neighbour) && IsProvinceInPlay(neighbour) &&
               neighbour.GetController().GetIndex() != m_Controller.GetIndex();
    });
}

bool CProvince::HasNeighbourControlledBy(const CCountryTag& tag) const
{
    return AnyNeighbour(*this, false, [&tag](const CProvince& neighbour) {
        return IsProvinceInPlay(neighbour) && neighbour.GetController().GetIndex() == tag.GetIndex();
    });
}

bool CProvince::HasNeighbourOwnedBy(const CCountryTag& tag) const
{
    return AnyNeighbour(*this, false, [&tag](const CProvince& neighbour) {
        return IsProvinceInPlay(neighbour) && neighbour.GetOwner().GetIndex() == tag.GetIndex();
    });
}

bool CProvince::HasNeighbourInArea(const COwnerArea& area) const
{
    return AnyNeighbour(*this, false, [&area](const CProvince& neighbour) {
        // Areas are compared by address, so the caller must pass the very object the provinces
        // refer to, not a copy.
        return IsProvinceInPlay(neighbour) && &neighbour.GetOwnerArea() == &area;
    });
}

// True for an owner area of a single province, not an island, that borders no area of a friend of
// the tag. A tag without a country has no friends here, so the neighbour links cannot make the
// answer false.
bool CProvince::IsIsolatedPocket(const CCountryTag& tag) const
{
    const COwnerArea& area = GetOwnerArea();
    if (!area.IsValid() || area.GetProvinceCount() >= 2 || m_Template == nullptr || m_Template->IsIsland())
        return false;
    const CCountry* country = tag.GetCountry();
    for (const COwnerArea::SNeighbourLink& link : area.GetNeighbourLinks())
        if (country != nullptr && country->IsFriend(link.m_Area->GetOwnerTag(), true))
            return false;
    return true;
}

// A stored supply source counts only while it has the same controller as this province. After it
// changes hands the first province of the owner area stands in for it.
int CProvince::GetSupplySourceForController() const
{
    const CProvince* source = FindMapProvince(m_SupplySource);
    if (source != nullptr && source->GetController().GetIndex() == m_Controller.GetIndex())
        return m_SupplySource;
    return GetOwnerArea().GetFirstProvinceId();
}

CRegion* CProvince::GetFirstRegion() const
{
    return m_Regions.IsEmpty() ? nullptr : m_Regions.GetHead()->GetValue();
}

// Daylight runs evenly around local noon. At latitude 1000 in month 5 the half day is 6 + 6 = 12
// hours, so it is never night; in month 11 it is 0, so only hour 12 is day.
bool CProvince::IsNight(int hour, int month) const
{
    const CMap* map = CMap::GetInstance();
    if (map == nullptr || m_Template == nullptr || map->GetWidth() <= 0)
        return false;
    // The unit position gives the time zone: a province at half the map's width adds 12 hours, so
    // hour 0 is also its local midnight, (12 + 0 + 12) % 24 = 0.
    const std::int64_t local = (static_cast<std::int64_t>(m_Template->GetUnitX()) * 24 / map->GetWidth() + hour + 12) % 24;
    if (!m_Template->IsHighHalf())
        month = (month + 6) % 12;
    const std::int64_t a = static_cast<std::int64_t>(m_Latitude.GetRaw()) * DAY_LENGTH[static_cast<std::size_t>(month % 12)] / 1000;
    const std::int64_t b = a * 1000 / 2000;
    const std::int64_t half = 6 + b / 1000;
    return !(12 - half <= local && local <= 12 + half);
}

bool CProvince::IsNightAtDate(const COrvDate& date) const
{
    return IsNight(date.GetHour(), date.GetMonthOfYear());
}

// Stores the answer for the current date; it stays as it is until the next call.
void CProvince::UpdateNight()
{
    m_Night = IsNightAtDate(GetCurrentGameDate());
}

namespace
{
// Half the day's length in whole hours. Here the 12 hours are added before the division cuts off
// the fraction, while IsNight cuts first: latitude 500 in month 0 gives 4 hours here and 5 there.
// Negative months are wrapped into the table.
std::int64_t HalfDayHours(const CProvince& province, int month)
{
    if (province.GetTemplate() != nullptr && !province.GetTemplate()->IsHighHalf())
        month = (month + 6) % 12;
    const std::int64_t a = static_cast<std::int64_t>(province.GetLatitude().GetRaw()) *
                           DAY_LENGTH[static_cast<std::size_t>(((month % 12) + 12) % 12)] / 1000;
    return ((a + 12000) * 1000 / 2000) / 1000;
}
} // namespace

// Ranges from 12 to 24 for latitudes from 0 to 1: the longest day ends at 24, not at 0, and starts
// at 0 in GetSunriseHour.
int CProvince::GetSunsetHour(int month) const
{
    return static_cast<int>(12 + HalfDayHours(*this, month));
}

int CProvince::GetSunriseHour(int month) const
{
    return static_cast<int>(12 - HalfDayHours(*this, month));
}

// Walks the day of the year through half the winter, 91 days, the summer, 91 days and the rest of
// the winter. At latitude 625 the winter has 91 days and the summer 92, so in the high half code 5
// lasts to day 45, 1 to day 90, 2 to day 136, 3 to day 228, 4 to day 319, then 5 again.
void CProvince::UpdateSeason()
{
    m_Season = 3;
    const std::int64_t latitude = m_Latitude.GetRaw();
    // Up to latitude 0.25 the season is 3 all year. The return also keeps the winter length below
    // from turning negative.
    if (latitude <= 250)
        return;
    const bool high = m_Template != nullptr && m_Template->IsHighHalf();
    // The low half uses the same walk with its codes half a year apart. A province without a
    // template counts as low half.
    const std::array<int, 6> codes = high ? std::array<int, 6>{1, 2, 3, 4, 4, 5} : std::array<int, 6>{4, 4, 5, 1, 2, 3};
    const std::int64_t x = (latitude - 250) * 1000 / 750;
    // The winter grows from 0 days at latitude 0.25 to 183 at latitude 1.0, and the summer shrinks
    // by as much, so together they stay at 183.
    const std::int64_t winter = x * 183000 / 1000 / 1000;
    const std::int64_t summer = 183 - winter;
    std::int64_t g = GetCurrentGameDate().GetDayOfYear() - winter / 2;
    if (g <= 0)
    {
        m_Season = codes[5];
        return;
    }
    g -= 91;
    if (g <= 0)
    {
        // The 91 days between winter and summer are split in the middle: g runs from -90 to 0, and
        // below -45 is the first part.
        m_Season = g < -45 ? codes[0] : codes[1];
        return;
    }
    g -= summer;
    if (g <= 0)
    {
        m_Season = codes[2];
        return;
    }
    g -= 91;
    m_Season = g > 0 ? codes[5] : (g < -45 ? codes[3] : codes[4]);
}

// Looks for this province among the canal ids of the defines; a province that is no canal is never
// closed.
bool CProvince::IsCanalClosedFor(const CCountryTag& tag) const
{
    const CDefines& defines = CDefines::GetInstance();
    for (const SCanal& canal : CANALS)
        if (defines.Get(canal.m_Canal) == m_Id)
            return IsCanalOfDefineClosed(canal.m_Canal, canal.m_Blocker, tag);
    return false;
}

// Tests only what leaving the region of from requires, so one call is half an answer. From the
// Baltic to the Black Sea it asks only about the Baltic; the call with the ends swapped asks about
// the Black Sea and the outer exits. CanCrossBetween makes both calls.
bool CProvince::IsPassageOpen(const CProvince& from, const CCountryTag& tag, const CProvince& to)
{
    const CRegion* rf = from.GetFirstRegion();
    const CRegion* rt = to.GetFirstRegion();
    // Also true when neither province has a region, as both are null then.
    if (rf == rt)
        return true;
    const auto closed = [&tag](EMapDefine canal, EMapDefine blocker) {
        return IsCanalOfDefineClosed(canal, blocker, tag);
    };
    // The Mediterranean has two ways out, so both Gibraltar and Suez must be closed before it is
    // cut off.
    const auto outer = [&]() {
        return !(closed(EMapDefine::GIBRALTAR, EMapDefine::GIBRALTAR_BLOCKER) &&
                 closed(EMapDefine::SUEZ, EMapDefine::SUEZ_BLOCKER));
    };
    if (IsRegion(rf, "black_sea_region"))
    {
        if (closed(EMapDefine::BLACKSEA, EMapDefine::BLACKSEA_BLOCKER))
            return false;
        if (IsRegion(rt, "mediterranean_region") || IsRegion(rt, "black_sea_region"))
            return true;
        return outer();
    }
    if (IsRegion(rf, "baltic_sea_region"))
        return !closed(EMapDefine::BALTIC, EMapDefine::BALTIC_BLOCKER);
    if (!IsRegion(rf, "mediterranean_region"))
        return true;
    if (IsRegion(rt, "black_sea_region"))
        return !closed(EMapDefine::BLACKSEA, EMapDefine::BLACKSEA_BLOCKER);
    if (IsRegion(rt, "mediterranean_region"))
        return true;
    return outer();
}

// Ports are replaced by their seas first, and both ends must then be water. Land without a port
// therefore answers false.
bool CMap::CanCrossBetween(int fromId, int toId, const CCountryTag& tag) const
{
    CProvince* to = PortSeaOrSelf(GetProvince(toId));
    CProvince* from = PortSeaOrSelf(GetProvince(fromId));
    if (to == nullptr || from == nullptr || IsLandProvince(*to) || IsLandProvince(*from))
        return false;
    return CProvince::IsPassageOpen(*from, tag, *to) && CProvince::IsPassageOpen(*to, tag, *from);
}

// The current size, or 0 when the port opens to the Baltic and that passage is closed to the
// owner. The owner is asked, not the controller.
CFixedPoint CProvince::GetUsableNavalBaseSize() const
{
    if (m_NavalBaseBuilding == nullptr)
        return CFixedPoint();
    const CFixedPoint size = m_NavalBaseBuilding->GetCurrentSize();
    if (m_Owner.IsValid() && m_Port != nullptr && m_NavalBaseBuilding->GetSize().GetRaw() > 0)
    {
        const CProvince* sea = GetPortSeaProvince(*this);
        if (sea != nullptr && IsRegion(sea->GetFirstRegion(), "baltic_sea_region") &&
            IsCanalOfDefineClosed(EMapDefine::BALTIC, EMapDefine::BALTIC_BLOCKER, m_Owner))
            return CFixedPoint();
    }
    return size;
}

// Base manpower in whole units plus 1; at home the fort level is added, elsewhere a fifth remains.
// Manpower 9 gives 10, so 13 at home with a level 3 fort and 2 abroad. The result is at least 1,
// so it can serve as a weight without a zero check.
int CProvince::GetDesperationWeight() const
{
    const CCountry* owner = m_Owner.GetCountry();
    if (!m_Owner.IsValid() || owner == nullptr)
        return 1;
    int weight = m_Manpower.GetRaw() / 1000 + 1;
    const CProvince* capital = owner->GetActingCapitalLocation();
    // Home is the owner area of the acting capital or, failing that, its continent.
    const bool home = capital != nullptr && ((GetOwnerArea().IsValid() && &capital->GetOwnerArea() == &GetOwnerArea()) ||
                                             (m_Continent != nullptr && capital->GetContinent() == m_Continent));
    if (home)
        weight += m_Modifier.GetValue(MODIFIER_FORT_LEVEL).GetRaw() / 1000;
    else
        weight /= 5;
    return std::max(weight, 1);
}

bool CProvince::IsUnderFogForPlayer() const
{
    const CProvinceGameView& view = GetProvinceGameView();
    // Level 2 is INTEL_UNITS, the first level at which the fog lifts.
    return view.IsFogOfWar() && GetIntelLevel(view.GetLocalCountryIndex()) < 2;
}

// 1.0 plus the best radio strength times technology times the define. Strength 2000, technology
// 50000 (cut to 500) and a define of 500 give 1000 + 1000 * 500 / 1000 = 1500. Without units or a
// controlling country it stays 1.0.
CFixedPoint CProvince::GetRadioFactor() const
{
    std::int64_t best = 1000;
    for (const CUnit* unit : m_Units)
        if (!unit->GetSubUnits().empty())
            best = std::max<std::int64_t>(best, unit->GetSubUnits().front()->GetType().GetStatistic(STAT_RADIO_STRENGTH).GetRaw());
    const CCountry* controller = m_Controller.GetCountry();
    if (!m_Controller.IsValid() || controller == nullptr || m_Units.IsEmpty())
        return CFixedPoint::FromRaw(1000);
    const std::int64_t technology =
        static_cast<std::int64_t>(controller->GetTechnologyStatus().GetValue(TECH_RADIO_STRENGTH).GetRaw()) * 1000 / 100000;
    // A floor of 0.1 lets the radio strength count a little even without the technology.
    const std::int64_t effect = std::max<std::int64_t>(technology, 100);
    const std::int64_t base = CDefines::GetInstance().Get(EMilitaryDefine::BASE_RADIO_STRENGTH).GetRaw();
    return SaturatedRaw(1000 + (best * effect / 1000) * base / 1000);
}
