// The recalculation of a country's live strategy from the world: its
// personality, force mix and division size, its goal lists and the validity
// of its war targets. It runs only in serial steps, draws nothing and reads
// "controlled by the AI" from the controller table, so every machine
// computes the same record.

#include "ai/ai_strategy.h"

#include "ai/orv_ai.h"
#include "country/country.h"
#include "country/country_database.h"
#include "diplomacy/casus_belli_use.h"
#include "diplomacy/diplomacy_status.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "gamestate/strategic_resource_access.h"
#include "institutions/faction.h"
#include "institutions/government.h"
#include "institutions/ideology.h"
#include "institutions/victory_conditions.h"
#include "map/adjacency.h"
#include "map/area_path.h"
#include "map/map.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "platform/prefetch.h"
#include "rules/strategic_resource.h"
#include "rules/value_records.h"
#include "script/active_mission.h"
#include "script/decision.h"
#include "script/event_scope.h"
#include "script/mission.h"
#include "units/owned_units.h"
#include "units/unit.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace
{
// Fixed-point constants, in thousandths.
constexpr CFixedPoint Raw(std::int32_t raw)
{
    // The argument is the stored number itself: Raw(400) is 0.4.
    return CFixedPoint::FromRaw(raw);
}
// Whole(3) stores 3000. The product is formed in int, so with a 32-bit int the value must not
// exceed 2,147,483.
constexpr CFixedPoint Whole(int value)
{
    return CFixedPoint::FromRaw(value * 1000);
}

// The provinces the country rules name.
constexpr int PROVINCE_ENGLISH_CHANNEL = 1964;
constexpr int PROVINCE_GERMAN_NAVY = 1409;
constexpr int PROVINCE_SOVIET_NAVY = 1861;

// The threshold of a personality's share of the three scores.
constexpr CFixedPoint PERSONALITY_SHARE = Raw(400);

// Counts the sub-units inside the land units, not the units: two land units of 4 and 3 sub-units
// give 7.
int Regiments(const CCountry& country)
{
    int count = 0;
    for (const std::unique_ptr<CUnit>& unit : country.GetUnits().GetUnits())
        if (unit->IsLand())
            count += unit->GetSubUnitCount();
    return count;
}

const CCountryTag& Fixed(int slot)
{
    return CCountryDataBase::GetInstance().GetFixedTag(slot);
}

// Checked for validity first, so that a slot without a country matches nobody, not even an invalid
// tag.
bool IsTag(const CCountryTag& tag, int slot)
{
    const CCountryTag& fixed = Fixed(slot);
    return fixed.IsValid() && tag == fixed;
}

// The direction matters: this asks about a casus belli of the first country against the second.
// Without a relation record the answer is no.
bool CanUseCB(const CCountry& from, const CCountryTag& to)
{
    const CDiplomacyStatus* status = from.GetRelation(to.GetIndex());
    return status != nullptr && CanUseAnyCasusBelli(*status, from.GetTag(), to);
}

// One-sided: only the first country's own list is read, so the answer may differ with the two
// swapped.
bool IsHistoricalFriend(const CCountry& country, const CCountryTag& other)
{
    for (const CCountryTag& tag : country.GetHistoricalFriends())
        if (tag == other)
            return true;
    return false;
}

// Null for a country without a faction. IsGroup takes null and answers false, so callers can chain
// the two without a test between them.
const CIdeologyGroup* FactionGroup(const CFaction& faction)
{
    return faction.IsValid() ? faction.GetIdeologyGroup() : nullptr;
}

bool IsGroup(const CIdeologyGroup* group, const char* key)
{
    return group != nullptr && group->GetKey() == key;
}

// The game's province of the id; null for an id the map lacks.
const CProvince* ProvinceOf(int id)
{
    const CCurrentGameState* game = CCurrentGameState::Peek();
    return game != nullptr ? game->GetProvince(id) : nullptr;
}

// A province that isn't there and an invalid tag both give false, so the country rules can pass a
// fixed tag without checking it.
bool IsOwnedBy(int provinceId, const CCountryTag& tag)
{
    const CProvince* province = ProvinceOf(provinceId);
    return province != nullptr && tag.IsValid() && province->GetOwner() == tag;
}

bool IsControlledByAI(const CCountryTag& tag)
{
    const CCurrentGameState* game = CCurrentGameState::Peek();
    return game != nullptr && game->GetController(tag.GetIndex()) == CGameState::CONTROLLER_AI;
}

// The local player of a single-player game hands the country's production
// to the AI; in multiplayer only the controller table counts.
bool IsProductionAutomated(const CCountryTag& tag)
{
    CCurrentGameState* game = CCurrentGameState::Peek();
    if (game == nullptr || game->IsMultiplayer())
        return false;
    const CHumanPlayer& player = game->GetLocalHumanPlayer();
    return !player.IsNull() && player.GetCountry() == tag &&
           player.GetAutomation(COrvAI::AUTOMATION_PRODUCTION) != 0;
}

// Only whole levels count: a building at 0.9 is level 0, the same as none at all.
std::int32_t BuildingLevel(const CProvinceBuilding* building)
{
    return building != nullptr ? building->GetSize().GetTruncated() : 0;
}

bool HasStrategicResource(const CProvince& province)
{
    return province.GetStrategicResource().IsValid();
}

// The military access price of an area, asked once per run: the searches
// from the capital's area to each other area of the country meet the same
// areas again, and nothing changes while the run lasts.
class CRememberedAccessCost : public CAreaCostCallback
{
public:
    // Room for the ids of the map's provinces from the start.
    explicit CRememberedAccessCost(const CCountryTag& tag) : CAreaCostCallback(tag), m_Price(tag)
    {
        // One slot more than there are provinces, so an id equal to their count still fits.
        // Without a map the table starts empty and GetCost grows it as needed.
        if (const CMap* map = CMap::GetInstance())
            m_Costs.assign(map->GetProvinces().size() + 1, UNPRICED);
    }
    // Kept by the area's lowest province id, which no other area shares;
    // an empty area has none and is priced each time.
    float GetCost(const COwnerArea& area) const override
    {
        const int first = area.GetFirstProvinceId();
        if (area.IsEmpty() || first < 0)
            return m_Price.GetCost(area);
        const auto slot = static_cast<std::size_t>(first);
        if (slot >= m_Costs.size())
            m_Costs.resize(slot + 1, UNPRICED);
        // The reference may be taken only after the resize, which can move the table's storage.
        float& cost = m_Costs[slot];
        // Comparing floats for equality is sound here: the marker is stored and compared as the
        // same exactly representable constant.
        if (cost == UNPRICED)
            cost = m_Price.GetCost(area);
        return cost;
    }

private:
    // No price is below -1.
    static constexpr float UNPRICED = -2.0f;

    CMilAccessAreaCostCallback m_Price;
    // Mutable because GetCost is const but remembers what it finds; one object must therefore not
    // be used by two threads at once.
    mutable std::vector<float> m_Costs;
};
} // namespace

// One run of the recalculation for the strategy's country.
class CAIStrategyCalculation
{
public:
    // Strategy and country are held by reference and must outlive the object; Recalculate makes it
    // as a temporary for a single Run.
    CAIStrategyCalculation(CAIStrategy& strategy, const CCountry& country)
        : m_Strategy(strategy), m_Country(country), m_Tag(country.GetTag())
    {
    }

    void Run();

private:
    void ChoosePersonality();
    void ChooseForceMix();
    void ApplyCountryRules(CFixedPoint desperation);
    void CollectHints();
    void AddMilitaryAccessGoals();
    void AddConquestGoals();
    // The land resource provinces of the areas next to ours, in id order:
    // with mutual links, every one the conquest step can name.
    std::vector<const CProvince*> ConquestCandidates(const CStrategicResourceAccess& access) const;
    void AddDefenceGoals();
    void AddThreats();
    void AddAntagonismAndRivals();
    void AddRival(const CCountry& other, CFixedPoint comparable);
    void AddFriendsAndVassals();
    void AddProtection();
    void ValidateWarTargets();
    bool IsWarTargetValid(const CCountryWarTargetValue& target) const;

    // Counted once per run.
    void CountWorld();
    // Counted when first asked: most countries are no candidate of any step.
    int RegimentsOf(const CCountry& country) const
    {
        // A reference into the table, so the count replaces the -1 in place. CountWorld must have
        // sized the table before.
        int& count = m_Regiments[Index(country)];
        if (count < 0)
            count = Regiments(country);
        return count;
    }
    int BorderWith(const CCountry& country) const { return m_Borders[Index(country)]; }
    // The slot of a country in all the per-country tables here. CountWorld sizes them and keeps
    // only countries whose index fits, which is why the lookups above do no range check.
    static std::size_t Index(const CCountry& country) { return static_cast<std::size_t>(country.GetTag().GetIndex()); }
    // The other countries the threat, antagonism and friendship steps weigh.
    bool IsCandidate(const CCountry& other) const;
    bool IsThreatCandidate(const CCountry& other) const;
    bool IsFriendCandidate(const CCountry& other, bool puppetRule) const;
    bool CapitalAreaBorders(const CCountry& other) const { return m_CapitalAreaBorders[Index(other)] != 0; }
    bool OwnsProvinceNextToCapital(const CCountry& other) const { return m_NextToCapital[Index(other)] != 0; }
    // Both asked for most countries: the capital's area and neighbours are
    // walked once, marking the owners met.
    void MarkCapitalNeighbours();
    CFixedPoint Reach() const;
    // Counted when first asked, as the regiments.
    CFixedPoint Distance(const CCountry& other) const
    {
        // An optional instead of a marker number, since no distance has to be reserved to mean
        // "not asked yet".
        std::optional<CFixedPoint>& distance = m_Distances[Index(other)];
        if (!distance)
            distance = m_Country.GetDiplomaticDistance(other.GetTag());
        return *distance;
    }
    // Whether we may use a casus belli against the country, asked once per
    // run: the validity triggers read nothing the steps change.
    bool CanUseCBOn(const CCountryTag& other) const;
    // A member of our faction; marked once per run.
    bool IsFactionMember(const CCountry& other) const { return m_FactionMembers[Index(other)] != 0; }
    void MarkFactionMembers();
    // The conquest goals' values summed by the owners of their provinces.
    std::vector<int> ConquestByOwner() const;
    bool IsPersonality(int personality) const { return m_Strategy.m_Personality == personality; }

    // A threat as the friendship step weighs it.
    struct SFeared
    {
        // Copies of what the friendship step needs for each pair of country and threat, so that
        // its inner loop doesn't look up the index and province count again.
        const CCountry* m_Country;
        std::int32_t m_Index;
        int m_Value;
        int m_Provinces;
    };

    CAIStrategy& m_Strategy;
    const CCountry& m_Country;
    const CCountryTag m_Tag;
    // Our own country is in here as well; IsCandidate drops it in each step.
    std::vector<const CCountry*> m_Others;
    mutable std::vector<int> m_Regiments;
    mutable std::vector<std::optional<CFixedPoint>> m_Distances;
    // Counts links, not provinces: one foreign province that touches two of ours counts twice.
    std::vector<int> m_Borders;
    std::vector<char> m_CapitalAreaBorders;
    std::vector<char> m_NextToCapital;
    // -1 while not asked yet.
    mutable std::vector<std::int8_t> m_CasusBelli;
    std::vector<char> m_FactionMembers;
    int m_OwnProvinces = 0;
    int m_OwnRegiments = 0;
};

// Prepares the tables that all later steps read. Within it the order matters too: RegimentsOf
// writes into m_Regiments, and the two marking functions take their size from m_Borders.
void CAIStrategyCalculation::CountWorld()
{
    const std::vector<CCountry*>& countries = CCountryDataBase::GetInstance().GetCountries();
    m_Regiments.assign(countries.size(), -1);
    m_Distances.assign(countries.size(), std::nullopt);
    m_Others.reserve(countries.size());
    m_Borders.assign(countries.size(), 0);
    for (const CCountry* other : countries)
    {
        // A negative index turns into a huge unsigned number in Index and is dropped here along
        // with those past the end.
        if (other == nullptr || Index(*other) >= countries.size())
            continue;
        m_Others.push_back(other);
    }
    // Adjacencies of our provinces to provinces another owns and controls.
    for (const CProvince* province : m_Country.GetOwnedProvinces())
    {
        if (province->GetTemplate() == nullptr)
            continue;
        for (const SAdjacency& link : province->GetTemplate()->GetAdjacencies())
        {
            const CProvince* next = ProvinceOf(link.m_Neighbour);
            // Provinces under occupation don't count as border, for their owner or for the
            // occupier.
            if (next == nullptr || !(next->GetOwner() == next->GetController()) || next->GetOwner() == m_Tag)
                continue;
            const auto index = static_cast<std::size_t>(next->GetOwner().GetIndex());
            // Slot 0 belongs to the null country, so provinces without an owner are not counted.
            if (index > 0 && index < m_Borders.size())
                ++m_Borders[index];
        }
    }
    m_OwnProvinces = m_Country.GetNumberOfOwnedProvinces();
    m_OwnRegiments = RegimentsOf(m_Country);
    m_CasusBelli.assign(countries.size(), -1);
    MarkFactionMembers();
    MarkCapitalNeighbours();
}

void CAIStrategyCalculation::MarkFactionMembers()
{
    m_FactionMembers.assign(m_Borders.size(), 0);
    const CFaction& faction = m_Country.GetFaction();
    // The marks are already all zero at this point, so without a faction nobody counts as a fellow
    // member.
    if (!faction.IsValid())
        return;
    for (auto node = faction.GetMembers().GetHead(); node != nullptr; node = node->GetNext())
    {
        const std::int32_t index = node->GetValue().GetIndex();
        // A removed member can still be linked in the list, so each node has to be asked.
        if (!node->IsRemoved() && index >= 0 && static_cast<std::size_t>(index) < m_FactionMembers.size())
            m_FactionMembers[static_cast<std::size_t>(index)] = 1;
    }
}

bool CAIStrategyCalculation::CanUseCBOn(const CCountryTag& other) const
{
    const auto index = static_cast<std::size_t>(other.GetIndex());
    // An index outside the table is answered directly and not remembered.
    if (other.GetIndex() < 0 || index >= m_CasusBelli.size())
        return CanUseCB(m_Country, other);
    std::int8_t& usable = m_CasusBelli[index];
    // Three states: -1 is not asked, 0 is no, 1 is yes. The relation's casus belli are thus
    // examined once per country, though the antagonism, rival, friendship and protection steps all
    // ask.
    if (usable < 0)
        usable = CanUseCB(m_Country, other) ? 1 : 0;
    return usable == 1;
}

// Fills two marks of different reach: owners of areas that touch the capital's whole area, and
// owners of provinces right next to the capital itself. The threat and antagonism steps raise
// their scores for each one separately.
void CAIStrategyCalculation::MarkCapitalNeighbours()
{
    m_CapitalAreaBorders.assign(m_Borders.size(), 0);
    m_NextToCapital.assign(m_Borders.size(), 0);
    // Drops an index outside the table, a negative one included. Our own country may be marked as
    // well, but the marks are read only for other countries.
    const auto mark = [](std::vector<char>& marks, std::int32_t index) {
        if (index >= 0 && static_cast<std::size_t>(index) < marks.size())
            marks[static_cast<std::size_t>(index)] = 1;
    };
    const CProvince* acting = m_Country.GetActingCapitalLocation();
    if (acting != nullptr && acting->GetOwnerArea().IsValid())
        for (const COwnerArea::SNeighbourLink& link : acting->GetOwnerArea().GetNeighbourLinks())
            mark(m_CapitalAreaBorders, link.m_Area->GetOwnerTag().GetIndex());
    // The first mark starts from the acting capital, this one from the capital proper; the two can
    // be different provinces, and either can be missing without affecting the other.
    const CProvince* capital = m_Country.GetCapitalLocation();
    if (capital == nullptr || capital->GetTemplate() == nullptr)
        return;
    for (const SAdjacency& link : capital->GetTemplate()->GetAdjacencies())
    {
        if (link.m_Type == ADJACENCY_IMPASSABLE)
            continue;
        const CProvince* next = ProvinceOf(link.m_Neighbour);
        if (next != nullptr && next->GetTemplate() != nullptr && next->GetTemplate()->IsInPlay())
            mark(m_NextToCapital, next->GetOwner().GetIndex());
    }
}

void CAIStrategyCalculation::Run()
{
    // Has to come first: the steps index the per-country tables without checking that they are
    // filled.
    CountWorld();
    // Before any goal step, since these weigh conquest, antagonism, rivals and friends by
    // personality.
    ChoosePersonality();
    ChooseForceMix();
    // Five divisions' worth per whole point of IC: 12.9 is cut to 12 and gives 60. The lower limit
    // of 1 covers a country whose IC is cut to zero.
    m_Strategy.m_MaxSubUnits = std::max(5 * m_Country.GetConnectedCoreIC().GetTruncated(), 1);
    // The prepared goals of the country and its events go in before any computed ones, so the
    // later steps find them: a holder with an access score, for instance, isn't given a second
    // one.
    m_Strategy.Add(m_Country.GetHardAIStrategy());
    m_Strategy.Add(m_Country.GetEventAIStrategy());
    if (IsControlledByAI(m_Tag) || IsProductionAutomated(m_Tag))
        CollectHints();
    // Outside the test below, so a static strategy gets access goals too.
    AddMilitaryAccessGoals();
    // A static strategy keeps what was merged in above and gains no computed conquest, defence or
    // country scores.
    if (!m_Strategy.m_Static)
    {
        // Must precede the antagonism step, which adds up the conquest goals by owner.
        AddConquestGoals();
        AddDefenceGoals();
        AddThreats();
        // Each list is normalised before a later step reads it: the friendship step compares
        // threats and antagonism, and raw sums would be on another scale.
        m_Strategy.Normalise(CAIStrategy::LIST_THREAT);
        AddAntagonismAndRivals();
        m_Strategy.Normalise(CAIStrategy::LIST_ANTAGONIZE);
        m_Strategy.Normalise(CAIStrategy::LIST_RIVAL);
        AddFriendsAndVassals();
        m_Strategy.Normalise(CAIStrategy::LIST_BEFRIEND);
        m_Strategy.Normalise(CAIStrategy::LIST_VASSAL);
        AddProtection();
        m_Strategy.Normalise(CAIStrategy::LIST_PROTECT);
    }
    // Runs for static strategies too, so outdated war targets are dropped there as well.
    ValidateWarTargets();
}

void CAIStrategyCalculation::ChoosePersonality()
{
    // An event's choice beats the hard strategy's, and balanced fills in when neither has one. A
    // static strategy stops at this result; for the others the ideology scores below replace it.
    const int event = m_Country.GetEventAIStrategy().GetPersonality();
    const int hard = m_Country.GetHardAIStrategy().GetPersonality();
    m_Strategy.m_Personality =
        event != CAIGoals::AI_UNDEFINED ? event : hard != CAIGoals::AI_UNDEFINED ? hard : CAIGoals::AI_BALANCED;
    if (m_Strategy.m_Static)
        return;
    const CList<CIdeology*>& ideologies = m_Country.GetGovernment().GetIdeologies();
    // At least 1, because the weight below divides by it.
    const int count = std::max(ideologies.GetSize(), 1);
    const CIdeology* ruling = &m_Country.GetRulingIdeology();
    CFixedPoint militarist;
    CFixedPoint industrialist;
    CFixedPoint diplomat;
    for (const CIdeology* ideology : ideologies)
    {
        const CIdeologyGroup* group = ideology != nullptr ? ideology->GetGroup() : nullptr;
        if (group == nullptr)
            continue;
        // Every ideology gets an equal share and the ruling one double: with four ideologies each
        // weighs 0.25 and the ruling one 0.5.
        CFixedPoint weight = Whole(1) / Whole(count);
        if (ideology == ruling)
            weight = weight * Whole(2);
        const CFixedPoint x = group->GetX();
        const CFixedPoint y = group->GetY();
        CFixedPoint lean;
        // Only a positive y adds a lean. For x = 100 and y = 100 it is 0.5 * 200 = 100, which with
        // half of y gives a militarist score of 150; for x = -100 it is 0.33 * 200 = 66, giving
        // 116.
        if (y > CFixedPoint())
            lean = x < CFixedPoint() ? Raw(330) * (y - x) : Raw(500) * (y + x);
        militarist += weight * (y / Whole(2) + lean);
        const CFixedPoint industry =
            x < CFixedPoint() ? -x : (y < CFixedPoint() ? (x + y) / Whole(2) : CFixedPoint());
        // A negative x counts in full; otherwise the score is zero or, with a negative y, half the
        // sum. For x = 0 and y = -100 it is -50.
        industrialist += weight * industry;
        const int wholeX = std::abs(x.GetTruncated());
        // Highest for a negative y and an x near zero: x = 0 and y = -100 give 50 + 100 = 150,
        // while x = 100 and y = 100 give -50 + 50 = 0.
        diplomat += weight * (-y / Whole(2) + (Whole(200) - Whole(wholeX)) / Whole(2));
    }
    // Scores can be negative, so the sum can be zero or below; the floor of 1 keeps the divisions
    // valid. Scores of -50, -50 and 150 add up to 50, and the diplomat's share is then 3, not a
    // fraction of one.
    const CFixedPoint total = std::max(militarist + industrialist + diplomat, Whole(1));
    // Tested in a fixed order, so when two shares reach the threshold militarist goes before
    // diplomat and diplomat before industrialist. With 30, 25 and 45 for militarist, industrialist
    // and diplomat, only the last reaches 0.4.
    if (militarist / total >= PERSONALITY_SHARE)
        m_Strategy.m_Personality = CAIGoals::AI_MILITARIST;
    else if (diplomat / total >= PERSONALITY_SHARE)
        m_Strategy.m_Personality = CAIGoals::AI_DIPLOMAT;
    else if (industrialist / total >= PERSONALITY_SHARE)
        m_Strategy.m_Personality = CAIGoals::AI_INDUSTRIALIST;
    else
        m_Strategy.m_Personality = CAIGoals::AI_BALANCED;
}

// Sets starting shares and lets each later rule overwrite the earlier ones, so the order of the
// blocks decides the result. Land is never chosen directly: it takes what navy and air leave.
void CAIStrategyCalculation::ChooseForceMix()
{
    CAIStrategy& s = m_Strategy;
    s.m_AirShare = Raw(50);
    s.m_NavalShare = CFixedPoint();
    s.m_ArmourBias = Raw(250);
    const CProvince* capital = m_Country.GetActingCapitalLocation();
    const COwnerArea* capitalArea = capital != nullptr ? &capital->GetOwnerArea() : nullptr;
    int total = 0;
    int seaProvinces = 0;
    bool anyPort = false;
    for (const COwnerArea* area : m_Country.GetOwnerAreas())
    {
        // Counted before the port test, so areas without a port lower the naval share through the
        // total.
        total += area->GetProvinceCount();
        if (area->IsPortLess())
            continue;
        anyPort = true;
        // The capital's own area is not counted as overseas even when it has ports; without an
        // acting capital every area with a port is.
        if (area != capitalArea)
            seaProvinces += area->GetProvinceCount();
    }
    // Between 0.1 and 0.5: with 20 of 50 provinces overseas it is 0.4 * 20 / 50 + 0.1 = 0.26.
    s.m_NavalShare = (total > 0 ? Raw(400) * Whole(seaProvinces) / Whole(total) : CFixedPoint()) + Raw(100);
    // Below 50 IC a country at war builds neither ships nor aircraft, and one at peace halves its
    // naval share, from 0.26 to 0.13.
    if (m_Country.GetTotalIC() < 50)
    {
        if (m_Country.IsAtWar())
        {
            s.m_NavalShare = CFixedPoint();
            s.m_AirShare = CFixedPoint();
        }
        else
            s.m_NavalShare = s.m_NavalShare / Whole(2);
    }
    // Taken before the country rules, which need it as well. Those may set the air share again:
    // the USA and ENG rules put it back to 0.1 however high the desperation.
    const CFixedPoint desperation = m_Country.CalcDesperation();
    if (desperation > Raw(100))
        s.m_AirShare = CFixedPoint();
    ApplyCountryRules(desperation);
    // After the country rules, so that no rule can give a navy to a country without a port.
    if (!anyPort)
        s.m_NavalShare = CFixedPoint();
    // The last step, once both other shares are final: 0.26 naval and 0.05 air leave 0.69 for
    // land, so the three add up to 1.
    s.m_LandShare = Whole(1) - s.m_NavalShare - s.m_AirShare;
}

void CAIStrategyCalculation::ApplyCountryRules(CFixedPoint desperation)
{
    CAIStrategy& s = m_Strategy;
    const CCountry& c = m_Country;
    // Applies only while GER leads its own faction. The branch returns on its own, and when it
    // isn't met no rule of the chain below fits GER, so the shares stay as computed.
    if (IsTag(m_Tag, SLOT_GER) && c.GetFaction().IsValid() && c.GetFaction().GetFactionLeader() == m_Tag)
    {
        s.m_ArmourBias = Raw(330);
        const CCountryTag& england = Fixed(SLOT_ENG);
        const bool channel = IsOwnedBy(PROVINCE_ENGLISH_CHANNEL, england) && !c.IsFriend(england, false);
        const bool america = Fixed(SLOT_USA).IsValid() && c.IsEnemy(Fixed(SLOT_USA));
        // The naval share is touched only while desperation is below 0.1 and there is a reason
        // across the sea; otherwise the computed one stands.
        if (desperation < Raw(100) && (channel || america))
        {
            // Either the named province is ours or SOV is a friend; failing both, the share is
            // only lifted to 0.1, which matters for a small country whose share was halved.
            if (IsOwnedBy(PROVINCE_GERMAN_NAVY, m_Tag) || (Fixed(SLOT_SOV).IsValid() && c.IsFriend(Fixed(SLOT_SOV), false)))
                s.m_NavalShare = Raw(400);
            else
                s.m_NavalShare = std::max(s.m_NavalShare, Raw(100));
        }
        return;
    }
    // One chain, so at most one rule applies. Those using max only raise the share, while the ITA
    // rule clamps it from both sides: 0.1 becomes 0.25 and 0.5 becomes 0.33.
    if (IsTag(m_Tag, SLOT_FRA) && !c.IsFriend(Fixed(SLOT_GER), false))
        s.m_NavalShare = CFixedPoint();
    else if (IsTag(m_Tag, SLOT_USA) && !c.IsPuppet())
    {
        s.m_AirShare = Raw(100);
        s.m_NavalShare = std::max(s.m_NavalShare, Raw(250));
    }
    else if (IsTag(m_Tag, SLOT_JAP))
    {
        s.m_ArmourBias = Raw(50);
        s.m_NavalShare = std::max(s.m_NavalShare, Raw(300));
    }
    else if (IsTag(m_Tag, SLOT_ENG) && !c.IsPuppet())
    {
        s.m_AirShare = Raw(100);
        s.m_NavalShare = std::max(s.m_NavalShare, Raw(330));
    }
    else if (IsTag(m_Tag, SLOT_ITA) && !c.IsPuppet())
        s.m_NavalShare = std::clamp(s.m_NavalShare, Raw(250), Raw(330));
    else if (IsTag(m_Tag, SLOT_SOV) && !c.IsPuppet())
    {
        const CProvince* base = ProvinceOf(PROVINCE_SOVIET_NAVY);
        // A missing province counts like one in unfriendly hands: no navy. Otherwise the computed
        // share stays.
        if (base == nullptr || !c.IsFriend(base->GetOwner(), false))
            s.m_NavalShare = CFixedPoint();
    }
}

void CAIStrategyCalculation::CollectHints()
{
    const CActiveMission& mission = m_Country.GetActiveMission();
    // Only an ordinary mission is asked for goals; they are collected from its success condition,
    // within the mission's own scope.
    if (mission.IsOrdinary())
        mission.GetMission().GetSuccess().CollectAIGoals(m_Strategy, mission.GetScope(), false, 600);
    const CFaction& faction = m_Country.GetFaction();
    const CCurrentGameState* game = CCurrentGameState::Peek();
    if (!faction.IsValid() || game == nullptr)
        return;
    const CVictoryConditionManager& victory = game->GetVictoryConditions();
    const int place = victory.FindFaction(faction);
    // A negative place means that the victory conditions don't list our faction.
    if (place < 0)
        return;
    // Unlike a mission, a victory condition brings no scope along, so one is built here with our
    // country in it.
    CEventScope scope(0, nullptr);
    scope.SetCountry(m_Tag);
    for (const std::unique_ptr<CVictoryCondition>& condition : victory.GetConditions(place))
        condition->GetTrigger().CollectAIGoals(m_Strategy, scope, false, 200);
}

void CAIStrategyCalculation::AddMilitaryAccessGoals()
{
    const CProvince* capital = m_Country.GetActingCapitalLocation();
    const std::vector<COwnerArea*>& areas = m_Country.GetOwnerAreas();
    // With a single area there is nothing to connect, and without a valid home area there is
    // nowhere to start from.
    if (capital == nullptr || !capital->GetOwnerArea().IsValid() || areas.size() < 2)
        return;
    COwnerArea& home = capital->GetOwnerArea();
    // One object for the whole search, so the prices remembered for one target serve the others.
    const CRememberedAccessCost cost(m_Tag);
    std::vector<std::vector<COwnerArea*>> paths;
    std::vector<char> reached;
    // The results run parallel to the areas: paths[i] and reached[i] belong to areas[i].
    FindAreaPaths(home, areas, cost, paths, reached);
    for (std::size_t i = 0; i < areas.size(); ++i)
    {
        const COwnerArea* area = areas[i];
        if (area == &home || reached[i] == 0)
            continue;
        // The bonus applies when either end of the path has no port, where the link between the
        // two can't rest on ports at both ends.
        const int bonus = home.IsPortLess() || area->IsPortLess() ? 200 : 0;
        for (const COwnerArea* step : paths[i])
        {
            // Must come before the test below, which reads the area's first province.
            if (step->IsEmpty())
                continue;
            const CCountryTag holder = step->GetOwnerTag();
            // The area's tag has to agree with the owner of its first province. The last test
            // gives each holder one score only: the first area of its land met on a path sets it,
            // and a score merged in earlier is left alone.
            if (!holder.IsValid() || holder.IsRebel() || !(step->GetProvinces().front()->GetOwner() == holder) ||
                holder == m_Tag || m_Strategy.GetAccessScore(holder) != 0)
                continue;
            const int neighbour = m_Country.IsNeighbour(holder.GetIndex()) ? 50 : 0;
            // An area of 12 provinces held by a neighbour scores 12 + 100 + 50 = 162, or 362 with
            // the port bonus.
            m_Strategy.AddMilitaryAccess(step->GetProvinceCount() + 100 + neighbour + bonus, holder);
        }
    }
}

std::vector<const CProvince*> CAIStrategyCalculation::ConquestCandidates(const CStrategicResourceAccess& access) const
{
    std::vector<const COwnerArea*> around;
    for (const COwnerArea* area : m_Country.GetOwnerAreas())
        for (const COwnerArea::SNeighbourLink& link : area->GetNeighbourLinks())
            around.push_back(link.m_Area);
    // Several of our areas can touch the same one. Sorting by address serves only to bring equal
    // pointers together for the removal.
    std::sort(around.begin(), around.end());
    around.erase(std::unique(around.begin(), around.end()), around.end());
    // The areas are disjoint: no province comes twice.
    std::vector<const CProvince*> candidates;
    for (const COwnerArea* area : around)
        for (const CProvince* province : area->GetProvinces())
            if (access.IsLandResourceProvince(province->GetProvinceID()))
                candidates.push_back(province);
    // The areas came in address order, which differs from machine to machine; sorting by id makes
    // the goals come out in the same order everywhere.
    std::sort(candidates.begin(), candidates.end(),
              [](const CProvince* a, const CProvince* b) { return a->GetProvinceID() < b->GetProvinceID(); });
    return candidates;
}

void CAIStrategyCalculation::AddConquestGoals()
{
    const CCurrentGameState* game = CCurrentGameState::Peek();
    if (game == nullptr)
        return;
    const CStrategicResourceAccess& access = game->GetStrategicResourceAccess();
    const bool militarist = IsPersonality(CAIGoals::AI_MILITARIST);
    // Whether an owner is an enemy and whether an area borders us, each
    // asked once per run.
    std::vector<std::int8_t> enemyOwners;
    // Kept in address order: a few hundred areas at most.
    std::vector<std::pair<const COwnerArea*, bool>> bordering;
    // Relies on consider having checked that the owner is valid: the index goes straight into the
    // table, which grows to fit it.
    const auto isEnemy = [&](const CCountryTag& owner) {
        const auto index = static_cast<std::size_t>(owner.GetIndex());
        if (index >= enemyOwners.size())
            enemyOwners.resize(index + 1, -1);
        if (enemyOwners[index] < 0)
            enemyOwners[index] = m_Country.IsEnemy(owner) ? 1 : 0;
        return enemyOwners[index] == 1;
    };
    // Binary search over a sorted vector, with the answer inserted where it belongs so that the
    // order holds. The address order never reaches the goals, as the vector is only looked up in.
    const auto borders = [&](const COwnerArea& area) {
        const auto at = std::lower_bound(bordering.begin(), bordering.end(), &area,
                                         [](const auto& entry, const COwnerArea* key) { return entry.first < key; });
        if (at != bordering.end() && at->first == &area)
            return at->second;
        return bordering.insert(at, {&area, area.BordersCountry(m_Tag)})->second;
    };
    // The tests are free of side effects; the area test, which most
    // provinces fail, comes before the resource's records are read.
    const auto consider = [&](const CProvince& province) {
        // A militarist looks at provinces of any owner, the other personalities only at those of
        // enemies. What we already control is never a goal.
        const CCountryTag& owner = province.GetOwner();
        if (!owner.IsValid() || province.GetController() == m_Tag || !(militarist || isEnemy(owner)))
            return;
        if (!(owner == m_Tag || borders(province.GetOwnerArea())))
            return;
        if (HasStrategicResource(province))
            m_Strategy.AddConquerProvince(province.GetProvinceID(), 50);
    };
    // Only land provinces with a strategic resource can count, walked in id
    // order. The list takes none of ours; with mutual links, any other that
    // passes lies in an area next to ours: those are the candidates.
    if (AreOwnerAreaLinksMutual() && CMap::GetInstance() != nullptr)
    {
        // Reached only when area links are mutual; with one-way links an area could border us
        // without being listed among our neighbours, so the full walk below is used.
        for (const CProvince* province : ConquestCandidates(access))
            consider(*province);
        return;
    }
    const std::vector<CProvince*>& provinces = access.GetLandResourceProvincesById();
    // The record's owner and controller are asked for ahead.
    constexpr std::size_t AHEAD = 8;
    for (std::size_t at = 0; at < provinces.size(); ++at)
    {
        // The prefetch only warms the cache and changes no result; the test keeps it from reading
        // past the end for the last eight provinces.
        if (at + AHEAD < provinces.size())
        {
            PrefetchBlock(&provinces[at + AHEAD]->GetOwner());
            PrefetchBlock(&provinces[at + AHEAD]->GetController());
        }
        consider(*provinces[at]);
    }
}

void CAIStrategyCalculation::AddDefenceGoals()
{
    // The capital gets its value whether or not we control it at the moment; the loop below goes
    // over controlled provinces only.
    if (const CProvince* capital = m_Country.GetCapitalLocation())
        m_Strategy.AddDefendProvince(capital->GetProvinceID(), 200);
    for (const CProvince* province : m_Country.GetControlledProvinces())
    {
        // A strategic resource is worth 50 and an air base of at least one whole level 20, so a
        // province with both scores 70; one with neither is not added.
        int value = HasStrategicResource(*province) ? 50 : 0;
        if (BuildingLevel(province->GetAirBaseBuilding()) > 0)
            value += 20;
        if (value > 0)
            m_Strategy.AddDefendProvince(province->GetProvinceID(), value);
    }
}

// The common filter of all country steps. It also guarantees at least one owned province, which
// lets the steps divide by the other's province count.
bool CAIStrategyCalculation::IsCandidate(const CCountry& other) const
{
    const CCountryTag& tag = other.GetTag();
    return tag.IsValid() && !tag.IsRebel() && !(tag == m_Tag) && other.GetNumberOfOwnedProvinces() > 0;
}

bool CAIStrategyCalculation::IsThreatCandidate(const CCountry& other) const
{
    if (!IsCandidate(other))
        return false;
    if (IsFactionMember(other))
        return false;
    // Only our own puppets are left out; another country's puppet stays a candidate.
    return !(other.GetOverlord() == m_Tag && other.IsPuppet());
}

bool CAIStrategyCalculation::IsFriendCandidate(const CCountry& other, bool puppetRule) const
{
    if (!IsCandidate(other))
        return false;
    // With the rule on, puppets of others are refused while our own pass. The friendship step
    // switches it on, the protection step off.
    return !puppetRule || !other.IsPuppet() || other.GetOverlord() == m_Tag;
}

CFixedPoint CAIStrategyCalculation::Reach() const
{
    // Grows with our size up to a cap: 10 provinces reach 280, 42 reach 1176, and from 43 on it is
    // 1200.
    return std::min(Whole(28) * Whole(m_OwnProvinces), Whole(1200));
}

void CAIStrategyCalculation::AddThreats()
{
    // The added 1 keeps a country without regiments from causing a division by zero: 7 regiments
    // count as 4, none as 0.5.
    const CFixedPoint ownForce = (Whole(m_OwnRegiments) + Whole(1)) / Whole(2);
    const CFaction& ownFaction = m_Country.GetFaction();
    for (const CCountry* other : m_Others)
    {
        if (!IsThreatCandidate(*other))
            continue;
        const int provinces = other->GetNumberOfOwnedProvinces();
        const bool neighbour = other->IsNeighbour(m_Tag.GetIndex());
        // A distant country scores only within reach and when larger: its
        // forces need not be counted otherwise.
        if (!neighbour && !(provinces > m_OwnProvinces && Distance(*other) <= Reach()))
            continue;
        const CFixedPoint theirForce = (Whole(RegimentsOf(*other)) + Whole(1)) / Whole(2);
        const CFixedPoint forceRatio = theirForce / ownForce;
        const CFixedPoint provinceRatio = Whole(m_OwnProvinces) / Whole(provinces);
        // Somebody with less than a third of our provinces and less than half our force is no
        // threat, even as a neighbour.
        if (provinceRatio > Whole(3) && forceRatio < Raw(500))
            continue;
        CFixedPoint score;
        // Asks the reverse of CanUseCBOn, whether they can use one against us, so the remembered
        // answers don't apply.
        if (CanUseCB(*other, m_Tag))
            score += Whole(100);
        const CFaction& theirs = other->GetFaction();
        // Counts only for a faction other than ours. Leading it doubles the value for the first
        // two groups; the democratic one counts only if we are in a faction ourselves, and more if
        // that faction is fascist.
        if (theirs.IsValid() && !(ownFaction.IsValid() && theirs == ownFaction))
        {
            const CIdeologyGroup* group = FactionGroup(theirs);
            const bool first = theirs.GetFactionLeader() == other->GetTag();
            if (IsGroup(group, "fascism"))
                score += Whole(first ? 400 : 200);
            else if (IsGroup(group, "communism"))
                score += Whole(first ? 200 : 100);
            else if (IsGroup(group, "democracy") && ownFaction.IsValid())
                score += Whole(IsGroup(FactionGroup(ownFaction), "fascism") ? 300 : 200);
        }
        // A country down to one province fears anybody larger: a neighbour of 3 provinces adds
        // 150, and from 4 on it is 200.
        if (m_OwnProvinces == 1 && provinces > 1)
            score += Whole(50 * std::min(provinces, 4));
        // Reads the other's personality as it stands now, which may date from its own last
        // recalculation.
        if (IsControlledByAI(other->GetTag()) &&
            other->GetAIStrategy().GetPersonality() == CAIGoals::AI_MILITARIST)
            score = score * Raw(1500);
        if (neighbour)
        {
            // Four border links give 200; if the country also touches our capital's area and the
            // capital itself, 200 * 1.5 * 1.5 = 450. Added after the militarist factor, so that
            // factor doesn't raise it.
            CFixedPoint value = Whole(25 * BorderWith(*other) + 100);
            if (CapitalAreaBorders(*other))
                value = value * Raw(1500);
            if (OwnsProvinceNextToCapital(*other))
                value = value * Raw(1500);
            score += value;
        }
        // Scales the whole sum by relative force: one with half our force counts half, and more
        // than four times our force counts as four.
        score = score * std::min(forceRatio, Whole(4));
        if (!neighbour)
        {
            const CFixedPoint reach = Reach();
            const CFixedPoint distance = Distance(*other);
            // For a distant country the early test already ensured reach and size; what remains is
            // that its force must exceed ours. The score then fades with distance: at 70 of a
            // reach of 280 it keeps 0.75.
            if (distance <= reach && provinces > m_OwnProvinces && theirForce > ownForce)
                score = score * ((reach - distance) / reach);
            else
                score = CFixedPoint();
        }
        if (score > Whole(1))
            m_Strategy.AddThreat(RoundFixedTiesEven(score), other->GetTag());
    }
}

std::vector<int> CAIStrategyCalculation::ConquestByOwner() const
{
    // At least as long as the other per-country tables, so the antagonism step can index it with
    // Index without a check.
    std::vector<int> sums(m_Regiments.size(), 0);
    for (const CAIStrategy::SProvinceGoal& goal : m_Strategy.GetConquer())
    {
        const CProvince* province = ProvinceOf(goal.m_Province);
        // A goal whose province isn't in the game counts as ownerless and is passed over.
        const std::int32_t owner = province != nullptr ? province->GetOwner().GetIndex() : 0;
        // No candidate is the null country.
        if (owner <= 0)
            continue;
        const auto index = static_cast<std::size_t>(owner);
        if (index >= sums.size())
            sums.resize(index + 1, 0);
        sums[index] += goal.m_Value;
    }
    return sums;
}

void CAIStrategyCalculation::AddAntagonismAndRivals()
{
    const int countryCount = static_cast<int>(m_Others.size());
    const bool militarist = IsPersonality(CAIGoals::AI_MILITARIST);
    // The antagonism and rivals steps add to no conquest goal.
    const std::vector<int> conquestByOwner = ConquestByOwner();
    for (const CCountry* other : m_Others)
    {
        if (!IsThreatCandidate(*other))
            continue;
        const CCountryTag& tag = other->GetTag();
        const int provinces = other->GetNumberOfOwnedProvinces();
        const int conquest = conquestByOwner[Index(*other)];
        // The top overlord, followed at most once per country.
        const CCountry* top = other;
        // The step limit ends the walk even if overlords formed a ring.
        for (int step = 0; top->IsPuppet() && step < countryCount; ++step)
        {
            const CCountry* overlord = top->GetOverlord().GetCountry();
            if (overlord == nullptr || overlord == top)
                break;
            top = overlord;
        }
        // What we want from a puppet is charged to its top overlord, and the puppet then gets
        // neither antagonism nor rivalry of its own. If that overlord is a historical friend we
        // have nothing against, the puppet is scored as usual.
        if (top != other && conquest > 0)
        {
            const CCountryTag& master = top->GetTag();
            if (!IsHistoricalFriend(m_Country, master) || CanUseCBOn(master) ||
                m_Strategy.GetAntagonism(master) > 0)
            {
                m_Strategy.AddAntagonize(conquest, master);
                continue;
            }
        }
        // The fewer provinces the other has, the more each wanted one weighs: 100 points of
        // conquest against 3 provinces give 200, against 6 or more just 100. The cap is 800.
        CFixedPoint x = std::min(Whole(800), Whole(conquest) * Whole(6) / Whole(std::min(provinces, 6)));
        const bool neighbour = m_Country.IsNeighbour(tag.GetIndex());
        const bool overlord = m_Country.IsPuppet() && m_Country.GetOverlord() == tag;
        // The strength counts the other's forces: only a possible rival or
        // our overlord needs it.
        const bool weighed = neighbour || overlord || Distance(*other) < Reach();
        // The mean of two ratios: 19 regiments against our 9 give 20 / 10 = 2, equal province
        // counts give 1, so the strength is 1.5. Left at zero for a country that is too far off to
        // matter.
        const CFixedPoint strength =
            weighed ? ((Whole(RegimentsOf(*other)) + Whole(1)) / (Whole(m_OwnRegiments) + Whole(1)) +
                       Whole(provinces) / Whole(m_OwnProvinces)) /
                          Whole(2)
                    : CFixedPoint();
        const bool comparable = weighed && strength >= Raw(340) && strength <= Whole(3);
        const bool borders = CapitalAreaBorders(*other);
        // Border friction moves only a militarist: 3 links give 325, raised by a quarter for each
        // of the two capital marks.
        if (neighbour && militarist)
        {
            CFixedPoint value = Whole(100 * BorderWith(*other) + 25);
            if (borders)
                value = value * Raw(1250);
            if (OwnsProvinceNextToCapital(*other))
                value = value * Raw(1250);
            x += value;
        }
        const bool casusBelli = CanUseCBOn(tag);
        if (casusBelli)
            x += Whole(50);
        // A puppet turns against a weak overlord: at a strength of 0.6 this adds 1.5 * 300 = 450,
        // and from 2 on nothing.
        if (overlord && strength < Whole(2))
            x += (Raw(2100) - strength) * Whole(300);
        // Clears what has gathered so far for a historical friend we hold nothing against. The
        // terms below still apply, so the final score can be positive again.
        if (IsHistoricalFriend(m_Country, tag) && m_Strategy.GetAntagonism(tag) < 1 && !casusBelli)
            x = CFixedPoint();
        const CDiplomacyStatus* status = m_Country.GetRelation(tag.GetIndex());
        const CIdeology& ruling = m_Country.GetRulingIdeology();
        const CIdeology& theirRuling = other->GetRulingIdeology();
        // Alliance and shared ideology don't add up: the alliance goes first, and only without it
        // does the ideology count.
        if (status != nullptr && status->HasAlliance())
            x -= Whole(400);
        else if (&ruling == &theirRuling)
            x -= Whole(militarist ? 200 : IsPersonality(CAIGoals::AI_DIPLOMAT) ? 400 : 300);
        if (ruling.GetGroup() != theirRuling.GetGroup())
        {
            x += Whole(50);
            if (borders || (neighbour && militarist))
                x += Whole(150);
        }
        // Members of our own faction were filtered out, so this is a foreign one: a reason for
        // antagonism if we are in a faction too, a deterrent if we stand alone.
        if (other->GetFaction().IsValid())
            x += Whole(m_Country.GetFaction().IsValid() ? 400 : -400);
        if (x > CFixedPoint())
        {
            const CFixedPoint ratio = Whole(provinces) / Whole(m_OwnProvinces);
            // A smaller country draws more antagonism, but only when there is some already: at 0.4
            // of our size a balanced personality adds 100 * 0.6 * 0.75 = 45.
            if (ratio < Whole(1))
            {
                const CFixedPoint weight =
                    IsPersonality(CAIGoals::AI_BALANCED) ? Raw(750) : militarist ? Whole(1) : Raw(500);
                x += Whole(100) * (Whole(1) - ratio) * weight;
            }
            if (x >= Whole(1))
                m_Strategy.AddAntagonize(RoundFixedTiesEven(x), tag);
        }
        // Independent of the antagonism above: a country of similar strength is weighed as a rival
        // even when its antagonism came to nothing.
        if (comparable)
            AddRival(*other, strength);
    }
}

void CAIStrategyCalculation::AddRival(const CCountry& other, CFixedPoint strength)
{
    const CCountryTag& tag = other.GetTag();
    CFixedPoint rival;
    if (m_Country.IsNeighbour(tag.GetIndex()))
        rival = Whole(100);
    else
    {
        const CFixedPoint reach = Reach();
        const CFixedPoint distance = Distance(other);
        // Half of the reach that is left: at distance 80 of a reach of 280 it is 100, the same as
        // for a neighbour.
        if (distance < reach)
            rival = (reach - distance) / Whole(2);
    }
    // Without nearness there is no rivalry, and the additions below can't create one.
    if (rival <= CFixedPoint())
        return;
    const CDiplomacyStatus* status = m_Country.GetRelation(tag.GetIndex());
    if (status != nullptr && status->HasWar())
        rival += Whole(50);
    if (CanUseCBOn(tag))
        rival += Whole(50);
    if (IsPersonality(CAIGoals::AI_INDUSTRIALIST) &&
        other.GetAIStrategy().GetPersonality() == CAIGoals::AI_INDUSTRIALIST)
        rival += Whole(100);
    rival += Whole(25);
    const CFixedPoint factor = std::min(std::max(strength, Raw(340)), Whole(3));
    // Rivalry peaks between equals and falls off on both sides. A neighbour with no other reason
    // has 125, which a strength of 0.5 and one of 2 both turn into 62.5, rounded to the even 62.
    rival = strength < Whole(1) ? rival * factor : rival / factor;
    if (rival >= Whole(1))
        m_Strategy.AddRival(RoundFixedTiesEven(rival), tag);
}

void CAIStrategyCalculation::AddFriendsAndVassals()
{
    const bool diplomat = IsPersonality(CAIGoals::AI_DIPLOMAT);
    const CFaction& ownFaction = m_Country.GetFaction();
    const CIdeology& ruling = m_Country.GetRulingIdeology();
    // The threats that can count: their countries still own provinces.
    std::vector<SFeared> feared;
    // The list has been normalised by now, so the values copied here are on the same scale as the
    // GetThreat result they are compared with.
    for (const CAIStrategy::SGoal& entry : m_Strategy.GetThreats())
    {
        const CCountry* country = entry.m_Country.GetCountry();
        if (country != nullptr && country->GetNumberOfOwnedProvinces() != 0)
            feared.push_back(SFeared{country, entry.m_Country.GetIndex(), entry.m_Value,
                                     country->GetNumberOfOwnedProvinces()});
    }
    for (const CCountry* other : m_Others)
    {
        if (!IsFriendCandidate(*other, true))
            continue;
        const CCountryTag& tag = other->GetTag();
        const int provinces = other->GetNumberOfOwnedProvinces();
        const bool neighbour = m_Country.IsNeighbour(tag.GetIndex());
        // A neighbour clearly below one and a half times our size: with 11 provinces the limit is
        // 16.5, rounded to the even 16, so the other may own at most 15.
        const bool candidate =
            neighbour && provinces < RoundFixedTiesEven(Raw(1500) * Whole(m_OwnProvinces));
        const bool casusBelli = CanUseCBOn(tag);
        const bool historical = IsHistoricalFriend(m_Country, tag);
        const bool ourPuppet = other->IsPuppet() && other->GetOverlord() == m_Tag;
        // A neighbour whose land we want is no friend, unless it is our puppet or we are a
        // diplomat and it is small enough. A historical friend we hold nothing against is spared
        // this test.
        if (neighbour && !(historical && m_Strategy.GetAntagonism(tag) <= 0 && !casusBelli))
        {
            const bool wanted = std::any_of(m_Strategy.GetConquer().begin(), m_Strategy.GetConquer().end(),
                                            [&tag](const CAIStrategy::SProvinceGoal& goal)
                                            { return IsOwnedBy(goal.m_Province, tag); });
            if (wanted && !(ourPuppet || (diplomat && candidate)))
                continue;
        }
        const int threat = m_Strategy.GetThreat(tag);
        CFixedPoint friendship;
        for (const SFeared& entry : feared)
        {
            // The enemy of our enemy: only threats at least as great as the one this country poses
            // count, and only if it borders them.
            if (entry.m_Value < threat || entry.m_Country == other || !other->IsNeighbour(entry.m_Index))
                continue;
            // Measures how well this country matches the feared one: 5 regiments against 11 and 10
            // provinces against 20 give (0.5 + 0.5) * 0.5 = 0.5, so a threat of 200 adds 100.
            // Capped at 4.
            const CFixedPoint share =
                std::min(((Whole(RegimentsOf(*other)) + Whole(1)) / (Whole(RegimentsOf(*entry.m_Country)) + Whole(1)) +
                          Whole(provinces) / Whole(entry.m_Provinces)) *
                             Raw(500),
                         Whole(4));
            friendship += share * Whole(entry.m_Value);
        }
        const CIdeology& theirRuling = other->GetRulingIdeology();
        if (&ruling == &theirRuling)
            friendship += Whole(100);
        else if (ruling.GetGroup() == theirRuling.GetGroup())
            friendship += Whole(50);
        else
            friendship -= Whole(100);
        if (candidate)
        {
            // Ten points per province we are ahead: 30 against 12 give 180. It goes negative when
            // the neighbour is larger, which bars it as a vassal and lowers the friendship with a
            // puppet of ours.
            const int vassal = (m_OwnProvinces - provinces) * 10;
            if (diplomat && vassal > 0)
                m_Strategy.AddVassal(vassal, tag);
            if (ourPuppet)
                friendship += Whole(vassal);
        }
        // A diplomat courts those it fears, by half their threat in whole numbers: 75 adds 37.
        if (diplomat)
            friendship += Whole(threat / 2);
        if (ownFaction.IsValid())
        {
            if (IsFactionMember(*other))
                friendship += Whole(600);
            else if (other->GetFaction().IsValid())
                friendship -= Whole(200);
        }
        if (historical && m_Strategy.GetAntagonism(tag) < 1 && !casusBelli)
            friendship += Whole(400);
        if (friendship > CFixedPoint() && friendship >= Whole(1))
            m_Strategy.AddBefriend(RoundFixedTiesEven(friendship), tag);
    }
}

void CAIStrategyCalculation::AddProtection()
{
    // A country of nine provinces or fewer protects nobody.
    if (m_OwnProvinces <= 9)
        return;
    // At least 1, as the strength below divides by it.
    const int ownRegiments = std::max(m_OwnRegiments, 1);
    for (const CCountry* other : m_Others)
    {
        // The puppet rule is off, so a neighbour that is somebody else's puppet can be protected
        // too.
        if (!IsFriendCandidate(*other, false))
            continue;
        const CCountryTag& tag = other->GetTag();
        const int provinces = other->GetNumberOfOwnedProvinces();
        if (!m_Country.IsNeighbour(tag.GetIndex()))
            continue;
        const CFixedPoint provinceRatio = Whole(provinces) / Whole(m_OwnProvinces);
        const CFixedPoint strength =
            (Whole(RegimentsOf(*other)) / Whole(ownRegiments) + provinceRatio) / Whole(2);
        CFixedPoint protection;
        // Only a neighbour below about two thirds of our strength gets any protection, which takes
        // a usable casus belli on our side or a size of at most a fifth of ours.
        if (strength < Raw(660))
        {
            if (CanUseCBOn(tag))
                protection += Whole(25);
            if (provinceRatio <= Raw(200))
                protection += Whole(25);
        }
        if (protection <= CFixedPoint())
            continue;
        // Added only on top of another reason. Against our 20 provinces a neighbour with one, and
        // no casus belli, gets 25 + 10 = 35.
        if (provinces == 1)
            protection += Whole(10);
        if (protection >= Whole(1))
            m_Strategy.AddProtect(RoundFixedTiesEven(protection), tag);
    }
}

// The tests go from the plain facts about the target to the costlier rules; the first that fails
// removes it.
bool CAIStrategyCalculation::IsWarTargetValid(const CCountryWarTargetValue& target) const
{
    const CCountry* other = target.m_Country.GetCountry();
    // A country without land stays a valid target while its government is in exile.
    if (other == nullptr || (other->GetNumberOfOwnedProvinces() == 0 && !other->IsGovernmentInExile()))
        return false;
    if (other->GetOverlord() == m_Tag)
        return false;
    const CFaction& faction = m_Country.GetFaction();
    if (faction.IsValid() && faction.IsMember(target.m_Country))
        return false;
    // A target tied to a decision stands or falls with that decision's potential for us; whether
    // war could be declared outright is then not asked.
    if (target.m_Decision != nullptr)
    {
        CEventScope scope(0, nullptr);
        scope.SetCountry(m_Tag);
        return target.m_Decision->IsPotential(scope);
    }
    return COrvAI::CanDeclareWar(m_Tag, target.m_Country);
}

void CAIStrategyCalculation::ValidateWarTargets()
{
    // The position moves on only when a target is kept: after a removal the next one has slid into
    // the same place and would otherwise be passed over.
    for (std::size_t at = 0; at < m_Strategy.m_WarTargets.size();)
        if (IsWarTargetValid(*m_Strategy.m_WarTargets[at]))
            ++at;
        else
            m_Strategy.RemoveWarTargetAt(at);
}

// Compares whole days, so a record made on day 100 is renewed from day 110 on. Without a running
// game nothing happens.
void CAIStrategy::RecalculateWhenAged()
{
    constexpr int AGE_DAYS = 10;
    const CCurrentGameState* game = CCurrentGameState::Peek();
    if (game != nullptr && game->GetDate().GetTotalDays() - m_LastEvaluation.GetTotalDays() >= AGE_DAYS)
        Recalculate();
}

void CAIStrategy::Recalculate()
{
    CCountry* country = GetOwnerCountry();
    // The flag stops a call that comes back here while a run is under way. The province test also
    // protects the run itself, which divides by our province count.
    if (m_Computing || country == nullptr || !m_Country.IsValid() || m_Country.IsRebel() ||
        country->GetNumberOfOwnedProvinces() == 0)
        return;
    const CProvince* capital = country->GetActingCapitalLocation();
    if (capital == nullptr || !capital->GetOwnerArea().IsValid())
        return;
    m_Computing = true;
    // Cleared only after every check has passed, so a call that is turned away leaves the former
    // strategy and its date whole, and RecalculateWhenAged will try again.
    Clear(false);
    // Stamped with the game's date, not the machine's clock, as the value is saved and hashed.
    if (const CCurrentGameState* game = CCurrentGameState::Peek())
        m_LastEvaluation = game->GetDate();
    CAIStrategyCalculation(*this, *country).Run();
    // Set only after a full run; a call that returned early leaves the flag as it was.
    m_Initialised = true;
    m_Computing = false;
}
