// The undergrounds a country runs in provinces its enemies hold: where it may
// found them, how strong they start, and their daily growth, detection and
// standing orders.

#include "country/country.h"

#include "country/country_game_state.h"
#include "map/building.h"
#include "map/map.h"
#include "map/map_lookups.h"
#include "map/map_province.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "maths/mersenne_twister.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type_names.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"
#include "text/localised_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace
{
// The effective infrastructure is bounded to this range, in thousandths,
// before it weighs a target.
constexpr std::int64_t LEAST_TARGET_INFRASTRUCTURE = 10;
constexpr std::int64_t MOST_TARGET_INFRASTRUCTURE = 1000;
// A target weighs at most this much; one of the country's own provinces
// three times as much.
constexpr std::int64_t TARGET_WEIGHT_SCALE = 50000;
constexpr std::int64_t OWN_PROVINCE_WEIGHT_FACTOR = 3;
// The fixed pick among the weighted targets.
constexpr std::int64_t TARGET_PICK = 757147;
constexpr std::int64_t DETECTION_DRAWS = 1000;

// Raw values are in thousandths, which is why the formulas below keep dividing by 1000.
std::int64_t UndergroundDefineRaw(EMilitaryDefine define)
{
    return CDefines::GetInstance().Get(define).GetRaw();
}

std::int64_t ModifierRaw(const CProvince& province, int modifier)
{
    return province.GetModifier().GetValue(modifier).GetRaw();
}

// Takes the province first and the id second, as std::lower_bound passes them; the
// std::upper_bound in UpdateUndergrounds needs the opposite order and has its own comparison.
bool ProvinceIdBefore(const CProvince* a, int id)
{
    return a->GetProvinceID() < id;
}

// The candidate's weight from its effective infrastructure, 0 to 50.
std::int64_t TargetWeight(const CProvince& province)
{
    // The local and global modifiers are added together before they scale the base: 800 with +100
    // and -300 gives 800 * 800 / 1000 = 640.
    const std::int64_t infrastructure =
        ModifierRaw(province, MODIFIER_INFRASTRUCTURE) *
        (1000 + ModifierRaw(province, MODIFIER_LOCAL_INFRASTRUCTURE) +
         ModifierRaw(province, MODIFIER_GLOBAL_INFRASTRUCTURE)) /
        1000;
    const std::int64_t bounded = std::clamp(infrastructure, LEAST_TARGET_INFRASTRUCTURE, MOST_TARGET_INFRASTRUCTURE);
    // An infrastructure of 640 weighs 32 and the full 1000 weighs 50. The division rounds down, so
    // anything below 20 weighs 0 and cannot be picked.
    return bounded * TARGET_WEIGHT_SCALE / 1000 / 1000;
}

// Tells the local player only, as the one who ran the underground or else as the one who controls
// the province. On a machine where the local player is neither, nothing is shown.
void ShowUndergroundRemoved(const CCountry& runner, CProvince& province)
{
    const CCountryGameState& game = GetCountryGameState();
    const char* typeName = nullptr;
    if (game.IsLocalPlayer(runner.GetTag()))
        typeName = MESSAGE_OURUNDERGROUNDREMOVED;
    else if (game.IsLocalPlayer(province.GetController()))
        typeName = MESSAGE_UNDERGROUNDREMOVED;
    if (typeName == nullptr)
        return;
    CMessageHandler& handler = CMessageHandler::GetInstance();
    CMessageType* type = handler.GetMessageType(typeName);
    CCountry* local = typeName == MESSAGE_OURUNDERGROUNDREMOVED ? FindTagCountry(runner.GetTag())
                                                                : FindTagCountry(province.GetController());
    if (type == nullptr || local == nullptr)
        return;
    CMessage::CTextValues values = local->UpdateTextParameters();
    const CCountry* owner = FindTagCountry(province.GetOwner());
    // The country named is the province's owner, who may be neither the runner nor the controller.
    // Without an owner the name is empty.
    values.emplace_back("COUNTRY", owner != nullptr ? owner->GetName() : std::string());
    values.emplace_back("PROV", province.GetName());
    ShowMessage(handler, &handler, &CMessageHandler::GoToMessageLocation,
                CMessage(type, std::move(values), &province, {}, {}, local->GetTag(), CCountryTag()));
}

// Whether the garrison finds the underground today. The draw is made
// whatever the chance, so every machine draws alike.
bool IsDetected(const CProvince& province)
{
    const std::int64_t chance =
        std::int64_t{province.GetTotalSuppression().GetRaw()} * UndergroundDefineRaw(EMilitaryDefine::UNDERGROUND_DETECT_CHANCE) /
        1000;
    // The threshold counts winning draws out of DETECTION_DRAWS: a chance of 25000 raw gives 25,
    // so draws 0 to 24 find the underground, or 2.5 percent. A threshold of 1000 or more always
    // finds it.
    const auto threshold = static_cast<std::int64_t>(std::nearbyint(static_cast<double>(chance) / 1000.0));
    // Read as unsigned, so that the remainder below cannot be negative and slip under the
    // threshold.
    const std::int64_t draw = static_cast<std::uint32_t>(GetRandom());
    return draw % DETECTION_DRAWS < threshold;
}

void GrowUnderground(CProvince& province)
{
    CProvinceBuilding* building = province.GetUndergroundBuilding();
    if (building == nullptr)
        return;
    const std::int64_t support = ModifierRaw(province, MODIFIER_LOCAL_PARTISAN_SUPPORT);
    // Each whole point of partisan support adds one percent to the gain: 5000 raw gives 1000 + 50,
    // so the gain is multiplied by 1.05.
    const std::int64_t gain =
        UndergroundDefineRaw(EMilitaryDefine::UNDERGROUND_STRENGTH_GAIN) * (1000 + support * 10 / 1000) / 1000;
    const std::int64_t before = building->GetCurrentSize().GetRaw();
    // Growth stops at the building's full size. At that limit nothing differs from before, and the
    // building is marked as unchanged.
    const std::int64_t after = std::min<std::int64_t>(before + gain, building->GetSize().GetRaw());
    building->SetSizes(SaturatedRaw(after), building->GetSize());
    building->SetChanged(after != before);
}
} // namespace

// The province must be held by an enemy of this country and owned by a friend. With requireNone,
// one that already has an underground is refused, which suits founding a new one.
bool CCountry::CanSupportUndergroundIn(const CProvince& province, bool requireNone) const
{
    if (requireNone && province.HasUnderGround())
        return false;
    const CCountry* controller = FindTagCountry(province.GetController());
    if (controller == nullptr || controller == this || !controller->IsEnemy(m_Tag))
        return false;
    if (!IsFriend(province.GetOwner(), true))
        return false;
    // A major power may act in any friend's province, a lesser country only in its own. The
    // callers therefore search the allies' provinces only for a major.
    return IsMajor() || province.GetOwner() == m_Tag;
}

bool CCountry::CanBuildUndergrounds() const
{
    if (!IsAtWar())
        return false;
    // An exiled government at war passes without a search for a province, so true does not promise
    // that GetRandomUnderGroundTarget finds one.
    if (IsGovernmentInExile())
        return true;
    if (IsMajor())
        for (const CCountryTag& ally : GetAllies())
            if (const CCountry* country = FindTagCountry(ally))
                for (const CProvince* province : country->GetOwnedProvinces())
                    if (CanSupportUndergroundIn(*province, true))
                        return true;
    for (const CProvince* province : GetOwnedProvinces())
        if (CanSupportUndergroundIn(*province, true))
            return true;
    return false;
}

std::string CCountry::GetUndergroundBuildTooltip() const
{
    // An empty text means that undergrounds can be built. The one message covers both peace and a
    // war without a suitable province.
    return !IsAtWar() || !CanBuildUndergrounds() ? GetLocalisedText("UNDERGROUND_NOT_AT_WAR") : std::string();
}

// Returns a province id, or 0 when there is no candidate or all of them weigh nothing. No random
// number is drawn: the same candidates in the same order give the same target.
int CCountry::GetRandomUnderGroundTarget() const
{
    std::vector<std::pair<const CProvince*, std::int64_t>> candidates;
    const auto consider = [&](const CCountry& owner) {
        for (const CProvince* province : owner.GetOwnedProvinces())
            if (CanSupportUndergroundIn(*province, true))
                candidates.emplace_back(province, TargetWeight(*province) *
                                                      (&owner == this ? OWN_PROVINCE_WEIGHT_FACTOR : 1));
    };
    if (IsMajor())
        for (const CCountryTag& ally : GetAllies())
            if (const CCountry* country = FindTagCountry(ally))
                consider(*country);
    // The country's own provinces come after those of its allies. The order matters, since it
    // decides which stretch of the total each candidate covers.
    consider(*this);

    std::int64_t total = 0;
    for (const auto& candidate : candidates)
        total += candidate.second;
    if (candidates.empty() || total == 0)
        return 0;
    // With weights 25, 50 and 25 the total is 100 and the pick is 757147 % 100 = 47. The
    // candidates cover 0 to 24, 25 to 74 and 75 to 99, so the second is chosen.
    const std::int64_t pick = TARGET_PICK % total;
    std::int64_t runningTotal = 0;
    for (const auto& [province, weight] : candidates)
    {
        if (runningTotal <= pick && pick < runningTotal + weight)
            return province->GetProvinceID();
        runningTotal += weight;
    }
    return candidates.back().first->GetProvinceID();
}

// Finds the nearest air base of this country or its allies within the greatest underground
// distance, or null. The country's own bases are looked at first, and an ally's base replaces one
// only when it is strictly nearer.
const CProvince* CCountry::FindUndergroundSupportBase(const CProvince& province) const
{
    const CMap* map = CMap::GetInstance();
    const CProvinceTemplate* at = province.GetTemplate();
    if (map == nullptr || at == nullptr)
        return nullptr;
    const std::int64_t most = UndergroundDefineRaw(EMilitaryDefine::MAX_UNDERGROUND_DISTANCE) / 1000;
    // The search starts from the square of the limit, so a base exactly at the limit is already
    // too far. Comparing squares spares the root.
    std::int64_t best = most * most;
    const CProvince* result = nullptr;
    const auto consider = [&](const CCountry& country) {
        for (const CProvince* base : country.GetAirBases())
        {
            const CProvinceTemplate* there = base->GetTemplate();
            if (there == nullptr)
                continue;
            std::int64_t dx = std::int64_t{at->GetCentreX()} - there->GetCentreX();
            const std::int64_t dy = std::int64_t{at->GetCentreY()} - there->GetCentreY();
            // The map wraps round from east to west, so the shorter way is taken: on a width of
            // 5000, a gap of 4900 becomes 100. The sign lost here does not matter once squared.
            if (std::abs(dx) > map->GetWidth() / 2)
                dx = map->GetWidth() - std::abs(dx);
            // The factor 16 counts each unit of the map's coordinates as 4 units of distance: a
            // gap of 3 by 4 gives 16 * 25 = 400, which is a distance of 20.
            const std::int64_t squared = 16 * (dx * dx + dy * dy);
            if (squared < best)
            {
                best = squared;
                result = base;
            }
        }
    };
    consider(*this);
    for (const CCountryTag& ally : GetAllies())
        if (const CCountry* country = FindTagCountry(ally))
            consider(*country);
    return result;
}

CFixedPoint CCountry::GetUndergroundInitialStrength(const CProvince& province) const
{
    const std::int64_t initial = UndergroundDefineRaw(EMilitaryDefine::UNDERGOUND_INITIAL_STRENGTH);
    // An exiled government needs no air base in a province of its own and starts at full strength
    // there.
    if (IsGovernmentInExile() && province.GetOwner() == m_Tag)
        return SaturatedRaw(initial);
    const CProvince* base = FindUndergroundSupportBase(province);
    const CMap* map = CMap::GetInstance();
    // Without a base in reach the strength is 0.
    if (base == nullptr || map == nullptr)
        return CFixedPoint();
    const std::int64_t most = UndergroundDefineRaw(EMilitaryDefine::MAX_UNDERGROUND_DISTANCE);
    const std::int64_t distance = map->GetDistance(province.GetProvinceID(), base->GetProvinceID());
    // The share of the greatest distance that is used up, in thousandths. With a limit of 400
    // (400000 raw) and a base 100 away it is 250, which leaves three quarters of the initial
    // strength.
    const std::int64_t fraction = most == 0 ? -1 : distance * 1000 * 1000 / most;
    return SaturatedRaw(initial * (1000 - fraction) / 1000);
}

void CCountry::AddUnderground(CProvince& province)
{
    std::vector<CProvince*>& list = m_Lists.m_UndergroundProvinces;
    // Inserted at its place by province id, because UpdateUndergrounds searches the list by id. A
    // province already listed is not entered twice.
    const auto place = std::lower_bound(list.begin(), list.end(), province.GetProvinceID(), ProvinceIdBefore);
    if (place == list.end() || *place != &province)
        list.insert(place, &province);
}

// Only the list entry goes; the building and the province's own record are left to the caller. An
// id that is not listed changes nothing.
void CCountry::RemoveUnderground(int provinceId)
{
    std::vector<CProvince*>& list = m_Lists.m_UndergroundProvinces;
    const auto place =
        std::find_if(list.begin(), list.end(), [provinceId](const CProvince* p) { return p->GetProvinceID() == provinceId; });
    if (place != list.end())
        list.erase(place);
}

void CCountry::RebuildUndergrounds()
{
    std::vector<CProvince*>& list = m_Lists.m_UndergroundProvinces;
    // Cleared before the map is looked up, so without a map the list ends up empty rather than
    // stale.
    list.clear();
    const CMap* map = CMap::GetInstance();
    if (map == nullptr)
        return;
    for (CMapProvince* province : map->GetProvinces())
        if (province != nullptr && province->GetUndergroundOwner() == m_Tag && province->HasUnderGround())
            list.push_back(province);
    // Restores the order by id that AddUnderground and UpdateUndergrounds depend on, whatever
    // order the map gives.
    std::sort(list.begin(), list.end(), [](const CProvince* a, const CProvince* b) { return a->GetProvinceID() < b->GetProvinceID(); });
}

// The walk goes by province id: an underground founded during it is handled
// the same day only when its id follows that of the entry being handled.
void CCountry::UpdateUndergrounds()
{
    // Removals and partisan risings wait until the walk is over. A province enters at most one of
    // the two lists, since a removal skips its standing order.
    std::vector<CProvince*> removals;
    std::vector<CProvince*> spawns;
    const std::vector<CProvince*>& list = m_Lists.m_UndergroundProvinces;
    int handledId = -1;
    for (;;)
    {
        // The next entry is searched for anew by id at each step. An iterator kept across
        // SpreadUnderground could be left dangling if an underground founded there is inserted
        // into this same list.
        const auto next = std::upper_bound(list.begin(), list.end(), handledId,
                                           [](int id, const CProvince* p) { return id < p->GetProvinceID(); });
        if (next == list.end())
            break;
        CProvince& province = **next;
        handledId = province.GetProvinceID();

        GrowUnderground(province);
        // Drawn before the test of the owner below, so each underground handled uses up one random
        // number, even one that is about to be dissolved anyway.
        if (IsDetected(province))
        {
            removals.push_back(&province);
            ShowUndergroundRemoved(*this, province);
            continue;
        }
        // Once the owner controls the province again the underground has no purpose, and it is
        // dissolved without a message.
        if (province.GetOwner() == province.GetController())
        {
            removals.push_back(&province);
            continue;
        }
        if (province.GetUnderGroundAction() == UNDERGROUND_ACTION_PARTISAN && CanSpawnPartisans(province))
            spawns.push_back(&province);
        else if (province.GetUnderGroundAction() == UNDERGROUND_ACTION_SPREAD && CanSpreadUnderground(province))
            province.SpreadUnderground();
    }
    for (CProvince* province : spawns)
        SpawnPartisans(*province);
    for (CProvince* province : removals)
    {
        // The removal touches three records: the building's level, this country's list and the
        // province's own underground data. Leaving one out would make them disagree, and
        // RebuildUndergrounds reads the list back from the province.
        province->SetBuildingLevel(CBuildingDataBase::GetInstance().GetUnderground(), CFixedPoint(), true);
        RemoveUnderground(province->GetProvinceID());
        province->ClearUnderground();
    }
}
