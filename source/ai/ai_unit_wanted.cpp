// The wanted forces of a theatre agent: how many sub-units of each type its
// plan asks for ("min"), for a computer-run country and for a player's
// country, posted only when they changed.

#include "ai/ai_unit.h"

#include "ai/ai_strategy.h"
#include "ai/ai_unit_scoring.h"
#include "ai/orv_ai.h"
#include "country/country.h"
#include "institutions/technology_status.h"
#include "map/area_group.h"
#include "map/owner_area.h"
#include "map/terrain.h"
#include "persistence/id_registry.h"
#include "rules/goods_keys.h"
#include "rules/modifier_key.h"
#include "unitcommands/plan_commands.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace
{
// Threat per ship, summed over fleets in WeighFleet. The sum becomes the naval bomber want after
// rounding, so ten capital ships give 1.5 and ask for two bombers.
constexpr float HEAVY_CRUISER_THREAT = 0.07F;
constexpr float CAPITAL_SHIP_THREAT = 0.15F;
constexpr float OTHER_SHIP_THREAT = 0.02F;
constexpr int AIR_SHARE_DIVISOR = 40;

// Halves go up, on the negative side too: 2.5 gives 3 and -2.5 gives -2. Negative input does
// occur, because own fleets are subtracted from the naval threat.
int Round(float value)
{
    return static_cast<int>(std::floor(value + 0.5F));
}

// Whole units of a type's statistic.
int Whole(const CSubUnitDefinition& type, EUnitStatistic statistic)
{
    // The raw value holds thousandths and the division drops the fraction: raw 1500 gives 1, raw
    // 999 gives 0. Callers that divide by the result must expect zero.
    return type.GetStatistic(statistic).GetRaw() / 1000;
}

// One pass's wanted counts, by type index, and the types the country may have.
class CWantedForces
{
public:
    // Every type starts at zero, so a type that no rule touches is posted as not wanted.
    explicit CWantedForces(const CCountry& country)
        : m_Country(country), m_Types(CSubUnitDataBase::GetInstance()),
          m_Counts(static_cast<std::size_t>(m_Types.GetTypeCount()), 0)
    {
    }

    // The type of the slot when the country may build it; null otherwise.
    const CSubUnitDefinition* Available(ESubUnitSlot slot) const
    {
        // Returns the database's own object, not a copy; other code here compares types by address
        // and indexes counts through them.
        const CSubUnitDefinition& type = m_Types.GetSlot(slot);
        return type.IsValid() && m_Country.GetTechnologyStatus().IsUnitAvailable(type) ? &type : nullptr;
    }
    // The first available of the slots.
    const CSubUnitDefinition* Best(std::initializer_list<ESubUnitSlot> slots) const
    {
        // The list order is the order of preference, so callers put the strongest choice first and
        // the fallbacks after it.
        for (ESubUnitSlot slot : slots)
            if (const CSubUnitDefinition* type = Available(slot))
                return type;
        return nullptr;
    }
    int& At(const CSubUnitDefinition& type) { return m_Counts[static_cast<std::size_t>(type.GetIndex())]; }
    int Get(const CSubUnitDefinition* type) const
    {
        // Null counts as zero, so the result of Available or Best can be passed in unchecked. Add,
        // Set and AtLeast likewise ignore null.
        return type != nullptr ? m_Counts[static_cast<std::size_t>(type->GetIndex())] : 0;
    }
    // Accumulates, since several rules may land on one type when a fallback is chosen.
    void Add(const CSubUnitDefinition* type, int count)
    {
        if (type != nullptr)
            At(*type) += count;
    }
    // Overwrites what earlier rules gave the type, so its place among the other calls matters.
    void Set(const CSubUnitDefinition* type, int count)
    {
        if (type != nullptr)
            At(*type) = count;
    }
    // A floor: it raises a count that is too low and leaves a higher one alone.
    void AtLeast(const CSubUnitDefinition* type, int count)
    {
        if (type != nullptr)
            At(*type) = std::max(At(*type), count);
    }
    // Counts are never negative: a plan refuses a negative want.
    const std::vector<int>& Finish()
    {
        // Clamping waits until the end so that a count may dip below zero during a pass and be
        // lifted again by a later Add or AtLeast. The returned reference lives only as long as
        // this object.
        for (int& count : m_Counts)
            count = std::max(count, 0);
        return m_Counts;
    }

private:
    const CCountry& m_Country;
    // Must stay declared before m_Counts: members are initialised in declaration order, and the
    // size of m_Counts is read through m_Types.
    const CSubUnitDataBase& m_Types;
    std::vector<int> m_Counts;
};

int CountSubUnits(const std::vector<CArmy*>& armies)
{
    int total = 0;
    for (const CArmy* army : armies)
        total += army->GetSubUnitCount();
    return total;
}

// Transport planes to carry the weight.
int PlanesFor(int weight, const CSubUnitDefinition& plane, bool roundUp)
{
    // A plane that carries less than a whole unit carries nothing.
    const int capability = Whole(plane, STAT_TRANSPORT_CAPABILITY);
    // Keeps the division below from a zero divisor, and lets callers pass a zero weight without a
    // check of their own.
    if (capability <= 0 || weight <= 0)
        return 0;
    // Both sides become float first, as an integer division would drop the part load that the
    // rounding decides on. Weight 24 with capability 10 gives 2.4: three planes rounded up, two
    // rounded to nearest.
    const float ratio = static_cast<float>(weight) / static_cast<float>(capability);
    return roundUp ? static_cast<int>(std::ceil(ratio)) : Round(ratio);
}

// The bombing value of the strategic targets: industry and victory points.
int StrategicBombers(const CAIUnit& agent)
{
    // Every 300 points of industry plus victory points ask for one bomber. Targets worth 600 in
    // total give 2.
    float value = 0.0F;
    for (const CProvince* province : agent.m_StrategicTargets)
    {
        // Industry is cut to whole units per province, so fractions from several provinces don't
        // add up to a unit.
        const std::int64_t industry = province->GetModifier().GetValue(MODIFIER_LOCAL_IC).GetRaw() / 1000;
        value += static_cast<float>(industry + province->GetVictoryPoints()) / 300.0F;
    }
    // An operations area halves the want: a value of 2 becomes 1.
    if (!agent.m_OperationsArea.empty())
        value *= 0.5F;
    // A local industry modifier below zero could pull the sum under zero; that counts as no want.
    return value > 0.0F ? Round(value) : 0;
}

// Null when the id finds no object or one that isn't a unit; the cast passes a null lookup through
// as null.
const CNavy* FindFleet(const CID& id)
{
    const auto* unit = dynamic_cast<const CUnit*>(CIdRegistry::GetInstance().FindById(id));
    return unit != nullptr ? unit->AsNavy() : nullptr;
}

// The ship types the player's pass answers with the threat of a ship.
struct SShipAnswers
{
    // A type left null is skipped by CWantedForces::Add, so the country simply asks for no ship of
    // that kind.
    const CSubUnitDefinition* m_Cruiser = nullptr;
    const CSubUnitDefinition* m_Capital = nullptr;
    const CSubUnitDefinition* m_Destroyer = nullptr;
};

// Adds (sign 1) or takes away (sign -1) a fleet's ships from the threat, and
// with answers, the ships that answer them.
void WeighFleet(const CNavy& fleet, int sign, float& threat, CWantedForces* wants, const SShipAnswers& answers)
{
    for (const std::unique_ptr<CSubUnit>& ship : fleet.GetSubUnits())
    {
        const CSubUnitDefinition& type = ship->GetType();
        const CSubUnitDataBase& types = CSubUnitDataBase::GetInstance();
        // Tested before IsCapital, so a heavy cruiser gets its own lower weight even if its type
        // also counts as a capital ship.
        if (&type == &types.GetSlot(SLOT_HEAVY_CRUISER))
        {
            threat += static_cast<float>(sign) * HEAVY_CRUISER_THREAT;
            if (wants != nullptr)
                wants->Add(answers.m_Cruiser, sign);
        }
        else if (type.IsCapital())
        {
            threat += static_cast<float>(sign) * CAPITAL_SHIP_THREAT;
            if (wants != nullptr)
                wants->Add(answers.m_Capital, sign);
        }
        else
        {
            // Transport ships add threat but call for no destroyer, while submarines call for a
            // destroyer but add no threat.
            if (wants != nullptr && &type != &types.GetSlot(SLOT_TRANSPORT_SHIP))
                wants->Add(answers.m_Destroyer, sign);
            if (!type.IsSub())
                threat += static_cast<float>(sign) * OTHER_SHIP_THREAT;
        }
    }
}

// The naval threat of the hostile fleets less the own; their places become
// the naval strike targets.
float WeighNavalThreat(CAIUnit& agent, const CCountry& country, CWantedForces* wants, const SShipAnswers& answers)
{
    // The strike targets are rebuilt on each call, so this function has a lasting effect on the
    // agent besides its return value.
    agent.m_NavalStrikeTargets.clear();
    float threat = 0.0F;
    for (const CList<CID>::CNode* node = agent.m_EnemyFleets.GetHead(); node != nullptr; node = node->GetNext())
    {
        // An id in the list may be marked removed or no longer lead to a fleet; both cases are
        // skipped.
        const CNavy* fleet = node->IsRemoved() ? nullptr : FindFleet(node->GetValue());
        if (fleet == nullptr || !IsHostileHolder(country, fleet->GetOwner(), fleet->GetLocation()))
            continue;
        WeighFleet(*fleet, 1, threat, wants, answers);
        agent.m_NavalStrikeTargets.push_back(fleet->GetLocation());
    }
    // Own strength is subtracted and the result may be negative. Two hostile capital ships against
    // one own heavy cruiser leave 0.30 - 0.07 = 0.23. With answers, each own ship also cancels one
    // wanted ship of the matching kind.
    for (const CList<CID>::CNode* node = agent.m_FriendlyFleets.GetHead(); node != nullptr; node = node->GetNext())
        if (const CNavy* fleet = node->IsRemoved() ? nullptr : FindFleet(node->GetValue()))
            WeighFleet(*fleet, -1, threat, wants, answers);
    return threat;
}

// The caller must have checked that the agent has a unit. The player's pass makes this comparison
// itself, because it sends a second command along with the first.
void PostForces(CAIUnit& agent, const std::vector<int>& wanted)
{
    if (wanted == agent.GetUnit()->GetPlan().GetForces())
        return;
    agent.PostCommand(std::make_unique<CSetPlanForcesCommand>(*agent.GetUnit(), wanted));
}

// False when the country has no acting capital, which then skips the landing forces and the convoy
// escort floors.
bool IsCapitalTheatre(const CCountry& country, const CTheatre& theatre)
{
    const CProvince* capital = country.GetActingCapitalLocation();
    return capital != nullptr && IsTheatreProvince(theatre, *capital);
}

// The terrain shares of the player's pass: mountain and plains provinces.
struct STerrainShare
{
    // The two shares are counts to be divided by m_Count, so whoever divides must first rule out a
    // count of zero.
    int m_Mountain = 0;
    int m_Plains = 0;
    int m_Count = 0;

    void Count(const CProvince& province)
    {
        const CProvinceTemplate* provinceTemplate = province.GetTemplate();
        const CTerrain* terrain = provinceTemplate != nullptr ? provinceTemplate->GetTerrain() : nullptr;
        if (terrain != nullptr && terrain->IsMountain())
            ++m_Mountain;
        if (terrain != nullptr && terrain->IsPlains())
            ++m_Plains;
        // A province without a template or terrain still counts here, which lowers both shares.
        ++m_Count;
    }
};

// The day's income less expense over the seven goods the country keeps.
std::int64_t GetGoodsBalance(const CCountry& country)
{
    std::int64_t balance = 0;
    // The goods are summed together, so a surplus in one covers a deficit in another. Widening to
    // 64 bits before subtracting keeps the sum from overflowing.
    for (int good = 0; good < GOODS_TRADED_COUNT; ++good)
        balance += std::int64_t{country.GetDailyIncome(good).GetRaw()} - country.GetDailyExpense(good).GetRaw();
    return balance;
}

// Over the operations area and the border, else over the theatre's areas.
STerrainShare CountTerrain(const CAIUnit& agent, const CTheatre& theatre)
{
    // A province in both the operations area and the border is counted twice and so weighs double.
    STerrainShare share;
    for (const CProvince* province : agent.m_OperationsArea)
        share.Count(*province);
    for (const CProvince* province : agent.m_BorderProvinces)
        share.Count(*province);
    // The count can still be zero after this fallback, when the theatre's areas hold no provinces.
    // The caller has to check.
    if (share.m_Count == 0)
        for (const COwnerArea* area : theatre.GetAreas())
            for (const CProvince* province : area->GetProvinces())
                share.Count(*province);
    return share;
}

// Needs share.m_Count above zero. With base 40, ten provinces of which two are mountain and five
// plains, armour bias 0.4, readiness 1 and four key provinces: mountain 4, mobile 8, garrison 12,
// and infantry 40 - 4 - 12 - 16 = 8.
void WantLandForces(const CCountry& country, const CTheatre& theatre, const STerrainShare& share,
                    CWantedForces& wants, int base, float readiness)
{
    const float armour = static_cast<float>(country.GetAIStrategy().GetArmourBias().GetRaw()) / 1000.0F;
    const float count = static_cast<float>(share.m_Count);
    const int mountain = Round(0.5F * static_cast<float>(base) * static_cast<float>(share.m_Mountain) / count);
    int mobile = Round(armour * static_cast<float>(base) * static_cast<float>(share.m_Plains) / count);
    const int garrison =
        std::min(Round(3.0F * readiness * static_cast<float>(theatre.GetKeyProvinces().size())), base);
    // In wartime with expense above income the mobile part is halved, rounding down; the infantry
    // remainder below grows to match.
    if (country.IsAtWar() && GetGoodsBalance(country) < 0)
        mobile /= 2;
    const CSubUnitDefinition* motorised =
        wants.Best({SLOT_MECHANIZED_BRIGADE, SLOT_MOTORIZED_BRIGADE, SLOT_INFANTRY_BRIGADE});
    wants.Add(wants.Available(SLOT_BERGSJAEGER_BRIGADE), mountain);
    const CSubUnitDefinition* armoured = wants.Best({SLOT_ARMOR_BRIGADE, SLOT_LIGHT_ARMOR_BRIGADE});
    // Without any armour type the motorised choice takes this share as well as its own, so it is
    // added twice. That choice may itself have fallen back to infantry.
    wants.Add(armoured != nullptr ? armoured : motorised, mobile);
    wants.Add(motorised, mobile);
    wants.Add(wants.Available(SLOT_GARRISON_BRIGADE), garrison);
    // Mobile is subtracted twice because it was added twice, once as armour and once as motorised.
    // This adds to any infantry already given by a fallback.
    wants.Add(wants.Available(SLOT_INFANTRY_BRIGADE), std::max(0, base - mountain - garrison - mobile - mobile));
}

bool IsHostileProvince(const CCountry& country, const CProvince& province)
{
    return IsHostileHolder(country, province.GetController(), &province);
}

void WantLandingForces(const CAIUnit& agent, const CCountry& country, const CTheatre& theatre, CWantedForces& wants)
{
    // Raw thousandths over ten give a percentage: a raw share of 500 becomes 50, the lowest value
    // that passes the check below.
    const int need = country.GetAIStrategy().GetNavalShare().GetRaw() / 10;
    const CProvince* capital = country.GetActingCapitalLocation();
    if (need <= 49 || capital == nullptr || !IsCapitalTheatre(country, theatre))
        return;
    const CAreaGroup* home = capital->GetOwnerArea().GetOwnerAreaGroup();
    int overseas = 0;
    for (const CObjective& objective : agent.GetUnit()->GetPlan().GetObjectives())
    {
        const CProvince* province = CUnit::FindProvince(objective.GetProvince());
        if (province == nullptr || !IsHostileProvince(country, *province))
            continue;
        const COwnerArea& area = province->GetOwnerArea();
        if (area.GetOwnerAreaGroup() == home)
            continue;
        // One to three per objective by the size of its area: five provinces count 1, eight count
        // 2, twelve count 3. Objectives in the home area group were skipped, as they need no
        // landing.
        overseas += 1 + (area.GetProvinceCount() > 5 ? 1 : 0) + (area.GetProvinceCount() > 10 ? 1 : 0);
    }
    // Keeps a small landing force even without overseas objectives: a need of 80 gives 2.
    const int landing = std::max(overseas, need / 40);
    int marines = landing / 2;
    const int minimum = static_cast<int>(theatre.GetNavalBases().size());
    // Marines are lifted to the number of naval bases when they fall at least two short. Landing 6
    // gives 3 marines: with five bases they become 5, with four they stay 3.
    if (wants.Available(SLOT_MARINE_BRIGADE) != nullptr && marines < minimum - 1)
        marines = minimum;
    // Paratroopers are wanted only if a plane can carry them. The difference is negative when the
    // base count exceeds the landing, and Finish turns that into zero.
    if (wants.Available(SLOT_TRANSPORT_PLANE) != nullptr)
        wants.Add(wants.Available(SLOT_PARATROOPER_BRIGADE), landing - marines);
    wants.Set(wants.Available(SLOT_MARINE_BRIGADE), marines);
}

// Must run after WantLandingForces, since it reads the paratrooper want set there.
void WantTransportPlanes(const CAIUnit& agent, CWantedForces& wants)
{
    const CSubUnitDefinition* plane = wants.Available(SLOT_TRANSPORT_PLANE);
    if (plane == nullptr)
        return;
    const CSubUnitDefinition& paratrooper = CSubUnitDataBase::GetInstance().GetSlot(SLOT_PARATROOPER_BRIGADE);
    int weight = 0;
    // One paratrooper sub-unit is enough for the whole army's weight to count, as the army is
    // lifted together.
    for (const CArmy* army : agent.m_Armies)
        if (std::any_of(army->GetSubUnits().begin(), army->GetSubUnits().end(),
                        [&](const std::unique_ptr<CSubUnit>& subUnit) { return &subUnit->GetType() == &paratrooper; }))
            weight += army->GetTransportWeight();
    // The larger of existing and wanted weight, not their sum, because the wanted count is a total
    // that existing troops can fill. A negative want can't win here.
    weight = std::max(weight, Whole(paratrooper, STAT_TRANSPORT_WEIGHT) * wants.Get(&paratrooper));
    wants.Add(plane, PlanesFor(weight, *plane, true));
}

void WantSeaTransport(const CAIUnit& agent, const CCountry& country, CWantedForces& wants)
{
    const CSubUnitDefinition* ship = wants.Available(SLOT_TRANSPORT_SHIP);
    if (ship == nullptr)
        return;
    // Areas already counted. Several objectives may lie in one area, and the first of them decides
    // its share.
    std::vector<const COwnerArea*> counted;
    int landing = 0;
    for (const CObjective& objective : agent.GetUnit()->GetPlan().GetObjectives())
    {
        const CProvince* province = CUnit::FindProvince(objective.GetProvince());
        if (province == nullptr || !IsHostileProvince(country, *province))
            continue;
        const COwnerArea& area = province->GetOwnerArea();
        if (!area.IsValid() || std::find(counted.begin(), counted.end(), &area) != counted.end())
            continue;
        counted.push_back(&area);
        // A positive priority is used directly as the landing size. Otherwise the strategy's
        // requirement for the area is used, unless a border province already lies in that area.
        if (objective.GetPriority() > 0)
            landing += objective.GetPriority();
        else if (std::none_of(agent.m_BorderProvinces.begin(), agent.m_BorderProvinces.end(),
                              [&](const CProvince* border) { return &border->GetOwnerArea() == &area; }))
            landing += country.GetAIStrategy().GetAreaForceRequirement(&area, false);
    }
    const CSubUnitDefinition& infantry = CSubUnitDataBase::GetInstance().GetSlot(SLOT_INFANTRY_BRIGADE);
    // Four infantry brigades' weight per unit of landing, or the agent's own figure if larger.
    // Landing 3 at weight 10 gives 120, which ships of capability 50 carry in three loads.
    const int weight = std::max(4 * landing * Whole(infantry, STAT_TRANSPORT_WEIGHT), agent.m_TransportWeightNeeded);
    // A ship that carries less than a whole unit carries nothing.
    const int capability = Whole(*ship, STAT_TRANSPORT_CAPABILITY);
    const int ships = capability > 0 && weight > 0
                          ? static_cast<int>(std::ceil(static_cast<float>(weight) / static_cast<float>(capability)))
                          : 0;
    // Convoys and landings share ships, so the larger need counts, and the extra request goes on
    // top: convoy count 5, three ships and two needed give max(4, 3) + 2 = 6.
    wants.Add(ship, std::max(agent.m_ConvoyCount - 1, ships) + agent.m_TransportsNeeded);
}
} // namespace

// Asks for aircraft only; land and ship types stay at zero in the posted list.
void CAIUnit::UpdateWantedForcesAI(CAIUnit& agent)
{
    const CCountry* country = agent.GetCountry();
    if (country == nullptr || agent.m_Unit == nullptr)
        return;
    CWantedForces wants(*country);
    const int enemies = 3 * agent.m_EnemyDivisions + agent.m_DivisionsNeeded;
    const int subUnits = CountSubUnits(agent.m_Armies);

    if (const CSubUnitDefinition* plane = wants.Available(SLOT_TRANSPORT_PLANE))
    {
        int weight = 0;
        for (const CArmy* army : agent.m_Paratroopers)
            weight += army->GetTransportWeight();
        // Rounds to nearest, so less than half a load asks for no plane, unlike the player's pass,
        // which rounds up.
        wants.Add(plane, PlanesFor(weight, *plane, false));
    }
    const CSubUnitDefinition* support = wants.Best({SLOT_TACTICAL_BOMBER, SLOT_CAS});
    // One per forty sub-units on both sides together: 100 own and 60 enemy give 4. It stays zero
    // without a buildable type, so that the multi-role want below doesn't grow for absent bombers.
    const int closeSupport = support != nullptr ? (subUnits + enemies) / AIR_SHARE_DIVISOR : 0;
    wants.Add(support, closeSupport);
    const CSubUnitDefinition* bomber = wants.Available(SLOT_STRATEGIC_BOMBER);
    const int strategic = bomber != nullptr ? StrategicBombers(agent) : 0;
    wants.Add(bomber, strategic);

    // With no wants passed in, this yields the threat and refreshes the strike targets without
    // asking for ships.
    const float threat = WeighNavalThreat(agent, *country, nullptr, SShipAnswers());
    wants.Set(wants.Available(SLOT_NAVAL_BOMBER), Round(threat));
    // Half of each of the three: close support 4, threat 1.5 and strategic 2 give 3.75, so four.
    wants.Add(wants.Available(SLOT_MULTI_ROLE),
              Round(0.5F * static_cast<float>(closeSupport) + 0.5F * threat + 0.5F * static_cast<float>(strategic)));
    wants.Add(wants.Available(SLOT_INTERCEPTOR), (enemies + subUnits) / AIR_SHARE_DIVISOR);
    PostForces(agent, wants.Finish());
}

void CAIUnit::UpdateWantedForcesPlayer(CAIUnit& agent)
{
    const CCountry* country = agent.GetCountry();
    const CTheatre* theatre = GetTheatre(agent);
    if (country == nullptr || theatre == nullptr || agent.m_Unit == nullptr)
        return;
    CWantedForces wants(*country);

    float readiness = 1.0F;
    const float officers = static_cast<float>(country->GetOfficerRatio().GetRaw()) / 1000.0F;
    // A shortage of officers raises the need smoothly from 1 at a ratio of 0.2 to 1.5 at zero; a
    // ratio of 0.1 gives 1.25.
    if (officers < 0.2F)
        readiness = (0.2F - officers) * 2.5F + 1.0F;
    int theirPower = 0;
    // Fills theirPower through the reference and returns the enemy count that scales the land
    // forces.
    const int enemies = agent.GetEnemyPower(theirPower);
    // With ten divisions needed, eight enemies and readiness 1.25, base is 10 + 30 = 40.
    const int base = agent.m_DivisionsNeeded + Round(3.0F * readiness * static_cast<float>(enemies));
    std::int64_t ourPower = 0;
    for (const CArmy* army : agent.m_Armies)
        ourPower += army->GetCombatValue().GetRaw();
    const int subUnits = CountSubUnits(agent.m_Armies);

    const STerrainShare share = CountTerrain(agent, *theatre);
    // Returns before the shares are divided by zero; the plan keeps its present wants.
    if (share.m_Count == 0)
        return;
    WantLandForces(*country, *theatre, share, wants, base, readiness);
    WantLandingForces(agent, *country, *theatre, wants);
    WantTransportPlanes(agent, wants);

    const CSubUnitDefinition* bomber = wants.Available(SLOT_STRATEGIC_BOMBER);
    const int strategic = bomber != nullptr ? StrategicBombers(agent) : 0;
    wants.Add(bomber, strategic);
    const CSubUnitDefinition* support = wants.Best({SLOT_TACTICAL_BOMBER, SLOT_CAS});
    const int closeSupport = support != nullptr ? (base + subUnits) / AIR_SHARE_DIVISOR : 0;
    wants.Add(support, closeSupport);
    wants.Add(wants.Best({SLOT_NUCLEAR_SUBMARINE, SLOT_SUBMARINE}), agent.m_SubmarineNeed);
    // Has to come before the destroyer floor below, which reads the transport ship want.
    WantSeaTransport(agent, *country, wants);

    // With fallbacks, the cruiser and capital answers can be the same type, and then their wants
    // add up in one count.
    SShipAnswers answers;
    answers.m_Cruiser = wants.Best({SLOT_HEAVY_CRUISER, SLOT_LIGHT_CRUISER});
    answers.m_Capital = wants.Best({SLOT_BATTLESHIP, SLOT_HEAVY_CRUISER, SLOT_LIGHT_CRUISER});
    answers.m_Destroyer = wants.Available(SLOT_DESTROYER);
    const float threat = WeighNavalThreat(agent, *country, &wants, answers);
    if (answers.m_Destroyer != nullptr)
    {
        const int transports = wants.Get(wants.Available(SLOT_TRANSPORT_SHIP));
        // One destroyer for every two net hostile ships, then a floor of one per three transports
        // plus one per wanted capital. Net 9 gives 4; six transports and three capitals lift it to
        // 5.
        wants.Set(answers.m_Destroyer, wants.Get(answers.m_Destroyer) / 2);
        wants.AtLeast(answers.m_Destroyer, transports / 3 + wants.Get(answers.m_Capital));
    }
    wants.Set(wants.Available(SLOT_NAVAL_BOMBER), Round(threat));
    if (IsCapitalTheatre(*country, *theatre))
    {
        // Floors for convoy escort, applied last so that they see the final ship counts. 400
        // convoys ask for at least 20 destroyers, 11 light cruisers, 8 cruisers, 4 capitals and 2
        // carriers. Where two floors meet on one type, the higher stands.
        const int convoys = country->GetTotalConvoyTransports();
        wants.AtLeast(answers.m_Destroyer, convoys / 20);
        wants.AtLeast(wants.Available(SLOT_LIGHT_CRUISER), convoys / 35);
        wants.AtLeast(answers.m_Cruiser, convoys / 50);
        wants.AtLeast(answers.m_Capital, convoys / 100);
        wants.AtLeast(wants.Available(SLOT_CARRIER), convoys / 200);
    }
    wants.Add(wants.Available(SLOT_MULTI_ROLE),
              Round(0.5F * static_cast<float>(closeSupport) + 0.5F * threat + 0.5F * static_cast<float>(strategic)));
    wants.Add(wants.Available(SLOT_INTERCEPTOR), (base + subUnits) / AIR_SHARE_DIVISOR);

    const std::vector<int>& wanted = wants.Finish();
    // The power figures go out only together with changed wants; a change in power alone posts
    // nothing.
    if (wanted == agent.m_Unit->GetPlan().GetForces())
        return;
    agent.PostCommand(std::make_unique<CSetPlanForcesCommand>(*agent.m_Unit, wanted));
    // The sum is kept in 64 bits and capped here, because the fixed-point value is built from 32
    // bits and a plain cast could wrap.
    const auto ours = static_cast<std::int32_t>(std::min<std::int64_t>(ourPower, INT32_MAX));
    agent.PostCommand(std::make_unique<CSetPlanAttributesCommand>(
        *agent.m_Unit, CSetPlanAttributesCommand::KEEP_STANCE, CSetPlanAttributesCommand::KEEP_SUPPORT_STANCE,
        CSetPlanAttributesCommand::KEEP_SUPPORT_STANCE, CFixedPoint::FromRaw(ours), CFixedPoint::FromRaw(theirPower)));
}
