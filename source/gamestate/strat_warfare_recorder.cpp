// The recordings of the war-loss statistics, for every human player's country.

#include "gamestate/strat_warfare_recorder.h"

#include "combat/bombing.h"
#include "combat/combat.h"
#include "combat/combatant.h"
#include "country/convoy.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gamestate/pass_outbox.h"
#include "gamestate/strat_warfare_statistics.h"
#include "gamestate/strat_warfare_valuation.h"
#include "map/building.h"
#include "map/province.h"
#include "orders/order.h"
#include "persistence/keywords.h"
#include "rules/defines.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <algorithm>
#include <cassert>
#include <initializer_list>
#include <utility>
#include <vector>

namespace
{
// Land columns 0 and 1 hold the IC lost by the player and by the enemy, 2 and 3 their manpower.
// Naval columns 0 to 2 hold the convoy value, cargo value and raiders' ship losses of raids on the
// player's convoys, 3 to 5 the same for raids by the player.
constexpr int NAVAL_CATEGORY = CStratWarfareRecord::CATEGORY_NAVAL;
constexpr int AIR_CATEGORY = CStratWarfareRecord::CATEGORY_AIR;
constexpr int LAND_CATEGORY = CStratWarfareRecord::CATEGORY_LAND;

using TBookedValue = std::pair<int, CFixedPoint64>;

// Adds the values to their columns of the recording sample of the set's
// record against the enemy; nothing without an open record.
void BookInto(CStratWarfareSet& set, int enemyIndex, int category, std::initializer_list<TBookedValue> values)
{
    SStratWarfareSample* sample = set.FindRecordingSample(enemyIndex, category);
    if (sample == nullptr)
        return;
    for (const auto& [column, value] : values)
    {
        // The column is not checked against the sample's size, so callers must pass one that
        // exists. The value is added to the cell, so the losses of several battles on one day pile
        // up there.
        CFixedPoint64& cell = sample->m_Columns[static_cast<std::size_t>(column)];
        cell = strat_warfare::Sum(cell, value);
    }
}

bool SideLists(const std::vector<CCountryTag>& tags, int index)
{
    return std::any_of(tags.begin(), tags.end(), [index](const CCountryTag& tag) { return tag.GetIndex() == index; });
}

const CCountry* LiveCountryOf(const CCountryTag& tag)
{
    return tag.GetIndex() > 0 ? tag.GetCountry() : nullptr;
}

// The first of the tags whose country has a record in the set.
const CCountry* FirstWithWarRecord(const CStratWarfareSet& set, const std::vector<CCountryTag>& tags)
{
    for (const CCountryTag& tag : tags)
        if (set.HasRecord(tag.GetIndex()))
            return LiveCountryOf(tag);
    return nullptr;
}

// The side's land losses of the round owned by the country.
SLossValue RoundLandLossesOf(const CCombatant& side, int ownerIndex)
{
    SLossValue total;
    // A side that is not land gives zero, which lets RecordLandRound take a battle with one land
    // side through the same steps.
    if (!side.IsLand())
        return total;
    // The owner is tested on the sub-unit, not on its unit, so a unit with sub-units of two
    // countries has its losses split between them.
    for (const CUnit* unit : side.GetUnits())
        for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
            if (subUnit->GetOwner().GetIndex() == ownerIndex)
                total.Add(GetLossValue(*subUnit, subUnit->GetPendingStrengthLoss()));
    return total;
}

// The first unit of the side on a convoy raid.
const CUnit* FirstConvoyRaider(const CCombatant& side)
{
    for (const CUnit* unit : side.GetUnits())
        if (unit->GetOrder().GetType() == TOKEN_convoy_raid)
            return unit;
    return nullptr;
}

// Stops early at the end of a list shorter than the range asked for. Raw values and scale are both
// thousandths: 1000 keeps the amounts, another scale turns them into costs. Each product is cut to
// whole thousandths before it is added, so at scale 500 a raw 2500 adds 1250 and a raw 3 adds 1.
CFixedPoint64 SumOfTallies(const std::vector<CFixedPoint>& values, std::size_t from, std::size_t count,
                        std::int64_t scale)
{
    std::int64_t sum = 0;
    for (std::size_t i = from; i < from + count && i < values.size(); ++i)
        sum += std::int64_t{values[i].GetRaw()} * scale / 1000;
    return strat_warfare::FromThousandths(sum);
}

// An assert vanishes when NDEBUG is defined, so callers must keep to this rule themselves.
// BookInto reads a cell and writes it back without a lock, and two threads on one cell could lose
// a value.
void CheckRecordingThread()
{
    assert(!IsParallelPassRunning() && "war-loss recordings are made on the main thread, between the passes");
}
} // namespace

CStratWarfareStatistics* CStratWarfareRecorder::FindLiveStatistics()
{
    CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr ? &state->GetStratWarfareStatistics() : nullptr;
}

// For each player's set the player's side is found, its losses are valued once, and the same
// figures are booked against the enemies with an open record. A player listed on both sides counts
// as attacker.
void CStratWarfareRecorder::RecordLandRound(const CCombat& battle) const
{
    CheckRecordingThread();
    const CCombatant& attacker = battle.GetAttacker();
    const CCombatant& defender = battle.GetDefender();
    if (!attacker.IsLand() && !defender.IsLand())
        return;
    for (auto& [player, set] : m_Statistics.GetSets())
    {
        const bool attacking = SideLists(attacker.GetCountries(), player);
        if (!attacking && !SideLists(defender.GetCountries(), player))
            continue;
        const CCombatant& own = attacking ? attacker : defender;
        const CCombatant& other = attacking ? defender : attacker;
        bool anyRecord = false;
        for (const CCountryTag& enemy : other.GetCountries())
            anyRecord = anyRecord || set.FindRecordingSample(enemy.GetIndex(), LAND_CATEGORY) != nullptr;
        if (!anyRecord)
            continue;
        const SLossValue ours = RoundLandLossesOf(own, player);
        for (const CCountryTag& enemy : other.GetCountries())
        {
            if (set.FindRecordingSample(enemy.GetIndex(), LAND_CATEGORY) == nullptr)
                continue;
            // Own losses go in full to each enemy's record, while enemy losses are split by owner.
            // A player who loses 10 IC against two enemies who lose 3 and 4 gets 10 and 3 in one
            // record, 10 and 4 in the other.
            const SLossValue theirs = RoundLandLossesOf(other, enemy.GetIndex());
            BookInto(set, enemy.GetIndex(), LAND_CATEGORY,
                  {{0, ours.m_IC}, {1, theirs.m_IC}, {2, ours.m_Manpower}, {3, theirs.m_Manpower}});
        }
    }
}

// Ship losses are booked only for a side with a unit on a convoy raid; a naval battle without one
// changes no sample.
void CStratWarfareRecorder::RecordNavalBattle(const CCombat& battle) const
{
    CheckRecordingThread();
    const CCombatant& attacker = battle.GetAttacker();
    const CCombatant& defender = battle.GetDefender();
    if (battle.IsResolvedAtOnce())
        return;
    if (!attacker.IsNaval() && !attacker.IsNavalTarget() && !defender.IsNaval() && !defender.IsNavalTarget())
        return;
    for (auto& [player, set] : m_Statistics.GetSets())
    {
        const bool attacking = SideLists(attacker.GetCountries(), player);
        if (!attacking && !SideLists(defender.GetCountries(), player))
            continue;
        const CCombatant& own = attacking ? attacker : defender;
        const CCombatant& other = attacking ? defender : attacker;
        // The owner of the first raider stands for the whole side when the ships are valued, and
        // may be another country than the player's. RecordConvoyAttack fills the same column 5
        // when the player raids.
        if (const CUnit* raider = FirstConvoyRaider(own))
            if (const CCountry* owner = LiveCountryOf(raider->GetOwner()))
            {
                const CFixedPoint64 lost = GetSideLossValue(own, *owner, ELossKind::SHIPS);
                for (const CCountryTag& enemy : other.GetCountries())
                    BookInto(set, enemy.GetIndex(), NAVAL_CATEGORY, {{5, lost}});
            }
        // Column 2 is the counterpart for enemy raiders. The loss goes to the record of the
        // raider's owner alone and is not valued when the set has no record of that country.
        if (const CUnit* raider = FirstConvoyRaider(other))
            if (const CCountry* owner = LiveCountryOf(raider->GetOwner()); owner != nullptr && set.HasRecord(owner->GetTag().GetIndex()))
                BookInto(set, owner->GetTag().GetIndex(), NAVAL_CATEGORY, {{2, GetSideLossValue(other, *owner, ELossKind::SHIPS)}});
    }
}

void CStratWarfareRecorder::RecordAirBattle(const CCombat& battle) const
{
    CheckRecordingThread();
    const CCombatant& attacker = battle.GetAttacker();
    const CCombatant& defender = battle.GetDefender();
    for (auto& [player, set] : m_Statistics.GetSets())
    {
        const CCountry* country = set.GetPlayer().GetIndex() > 0 ? set.GetPlayer().GetCountry() : nullptr;
        if (country == nullptr)
            continue;
        for (const bool attacking : {true, false})
        {
            const CCombatant& own = attacking ? attacker : defender;
            if (!SideLists(own.GetCountries(), player))
                continue;
            const CFixedPoint64 lost = GetSideLossValue(own, *country, ELossKind::BOMBERS);
            if (lost.GetRaw() <= 0)
                continue;
            for (const CCountryTag& enemy : own.GetEnemy().GetCountries())
                BookInto(set, enemy.GetIndex(), AIR_CATEGORY, {{attacking ? 0 : 4, lost}});
        }
    }
}

// The damage's IC: the buildings' costs and the goods destroyed.
void CStratWarfareRecorder::RecordBombing(const CCombatant& bombers) const
{
    CheckRecordingThread();
    // The building, pool and production tallies are reached through the bomber type, so a side of
    // another kind has nothing to record here.
    const auto* bomber = dynamic_cast<const CBomberCombatant*>(&bombers);
    if (bomber == nullptr || !bombers.IsAttacker())
        return;
    const CCombatant& bombed = bombers.GetEnemy();
    std::int64_t buildingIC = 0;
    std::int64_t damaged = 0;
    const std::vector<CFixedPoint>& buildings = bomber->GetBuildingTally();
    // The tally's index is the building's index in the database. Cost and damage are both
    // thousandths, hence the division by 1000: a cost of 5000 and a damage of 500 give 2500, or
    // 2.5 IC. Damage at an index without a building type still counts in the amount but adds no
    // IC.
    for (std::size_t i = 0; i < buildings.size(); ++i)
    {
        damaged += buildings[i].GetRaw();
        if (const CBuilding* type = CBuildingDataBase::GetInstance().GetAt(static_cast<int>(i)))
            buildingIC += std::int64_t{type->GetCost().GetRaw()} * buildings[i].GetRaw() / 1000;
    }
    const std::int64_t resourceCost = CDefines::GetInstance().Get(EEconomyDefine::RESOURCE_TO_IC_COST).GetRaw();
    // The same goods tallies are summed twice: here at scale 1000 for the amount destroyed, then
    // at the resource cost for their worth in IC.
    const CFixedPoint64 goods = strat_warfare::Sum(SumOfTallies(bomber->GetPoolTally(), 0, CBomberCombatant::GOODS_COUNT, 1000),
                                    SumOfTallies(bomber->GetProductionTally(), 0, CBomberCombatant::GOODS_COUNT, 1000));
    const CFixedPoint64 goodsIC = strat_warfare::Sum(SumOfTallies(bomber->GetPoolTally(), 0, CBomberCombatant::GOODS_COUNT, resourceCost),
                                      SumOfTallies(bomber->GetProductionTally(), 0, CBomberCombatant::GOODS_COUNT, resourceCost));
    const std::int64_t struck = bomber->GetStrengthTally().GetRaw();
    std::int64_t bombersLost = 0;
    // Losses are looked up by the definition's index, and the list may be shorter than that index.
    // The cast turns a negative index into a huge one, so the one comparison covers both ends.
    for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
        if (type != nullptr && type->IsBomber() && static_cast<std::size_t>(type->GetIndex()) < bombers.GetTypeLosses().size())
            bombersLost += bombers.GetTypeLosses()[static_cast<std::size_t>(type->GetIndex())].GetRaw();

    for (auto& [player, set] : m_Statistics.GetSets())
    {
        const CCountry* country = LiveCountryOf(set.GetPlayer());
        const bool bombing = SideLists(bombers.GetCountries(), player);
        // A bombing by others on others is no war of the player's.
        if (country == nullptr || (!bombing && !SideLists(bombed.GetCountries(), player)))
            continue;
        // One enemy alone is charged, the first on the opposite side with a record, so a bombing
        // that involves several enemies enters a player's set once.
        const CCountry* enemy = FirstWithWarRecord(set, bombing ? bombed.GetCountries() : bombers.GetCountries());
        if (enemy == nullptr)
            continue;
        const CCountry& bomberOwner = bombing ? *country : *enemy;
        const CCountry& bombedOwner = bombing ? *enemy : *country;
        CFixedPoint64 damageIC = strat_warfare::Sum(strat_warfare::FromThousandths(buildingIC), goodsIC);
        CFixedPoint64 amount = strat_warfare::Sum(strat_warfare::FromThousandths(damaged), goods);
        if (struck > 0)
        {
            damageIC = strat_warfare::Sum(damageIC, GetSideLossValue(bombed, bombedOwner, ELossKind::REGIMENTS));
            amount = strat_warfare::Sum(amount, strat_warfare::FromThousandths(struck));
        }
        // A bombing by the player's side fills columns 4 to 7, one suffered fills 0 to 3. In order
        // they hold the bombers' value, the damage in IC, the bomber losses summed over the types
        // and the amount destroyed.
        const int base = bombing ? 4 : 0;
        BookInto(set, enemy->GetTag().GetIndex(), AIR_CATEGORY,
              {{base, GetSideLossValue(bombers, bomberOwner, ELossKind::BOMBERS)},
               {base + 1, damageIC},
               {base + 2, strat_warfare::FromThousandths(bombersLost)},
               {base + 3, amount}});
    }
}

void CStratWarfareRecorder::RecordConvoyAttack(const CCountryTag& raider, const CConvoy& convoy, int sunk,
                                               const CCombatant* raid) const
{
    CheckRecordingThread();
    const CCountry* owner = LiveCountryOf(convoy.GetOwner());
    const CCountry* raiding = LiveCountryOf(raider);
    if (owner == nullptr || raiding == nullptr)
        return;
    const int ships = convoy.GetTransports();
    for (auto& [player, set] : m_Statistics.GetSets())
    {
        // An enemy of 0 marks a raid that does not concern this player. The columns start at 0 for
        // the convoy's owner and at 3 for the raider; when humans play both countries, the raid
        // enters both sets, seen from opposite ends.
        int enemy = 0;
        int base = 0;
        if (owner->GetTag().GetIndex() == player)
            enemy = raider.GetIndex();
        else if (raider.GetIndex() == player)
        {
            enemy = owner->GetTag().GetIndex();
            base = 3;
        }
        if (enemy == 0 || set.FindRecordingSample(enemy, NAVAL_CATEGORY) == nullptr)
            continue;
        // Without a raid side the ship losses are zero. RecordNavalBattle adds to the same columns
        // 2 and 5, so a raid's ship losses must reach them by one way alone or they count twice.
        const CFixedPoint64 raidLosses = raid != nullptr ? GetSideLossValue(*raid, *raiding, ELossKind::SHIPS) : CFixedPoint64();
        BookInto(set, enemy, NAVAL_CATEGORY,
              {{base, GetConvoyValue(convoy, *owner, sunk, ships)},
               {base + 1, GetCargoValue(convoy.GetDaily(), sunk, ships)},
               {base + 2, raidLosses}});
    }
}

void CStratWarfareRecorder::RecordUnitLoss(const CSubUnit& subUnit, int loserIndex, int winnerIndex) const
{
    CheckRecordingThread();
    const CCountry* loser = subUnit.GetOwnerCountry();
    if (loser == nullptr)
        return;
    for (auto& [player, set] : m_Statistics.GetSets())
    {
        const bool ours = loserIndex == player;
        const CCountry* country = LiveCountryOf(set.GetPlayer());
        // The player's own loss is taken without a test for war, while a loss inflicted needs the
        // loser to be an enemy of the player's country.
        const bool theirs = !ours && winnerIndex == player && country != nullptr && country->IsEnemy(loser->GetTag());
        if (!ours && !theirs)
            continue;
        const int enemy = ours ? winnerIndex : loserIndex;
        if (set.FindRecordingSample(enemy, LAND_CATEGORY) == nullptr)
            continue;
        const SLossValue value = GetSubUnitValue(subUnit.GetType(), *loser);
        // An own loss goes to columns 0 and 2, an enemy's to 1 and 3. With humans on both sides
        // the same value is entered once in each set, in different columns.
        BookInto(set, enemy, LAND_CATEGORY, {{ours ? 0 : 1, value.m_IC}, {ours ? 2 : 3, value.m_Manpower}});
    }
}

void CStratWarfareRecorder::RecordSubUnitLoss(const CSubUnit& subUnit, const CCombatant& side) const
{
    CheckRecordingThread();
    // The pending loss is read and left in place, so it must still stand on the sub-unit when this
    // is called.
    const CFixedPoint amount = subUnit.GetPendingStrengthLoss();
    if (amount.GetRaw() <= 0)
        return;
    const int owner = subUnit.GetOwner().GetIndex();
    for (auto& [player, set] : m_Statistics.GetSets())
    {
        const CCountry* country = LiveCountryOf(set.GetPlayer());
        for (const CCountryTag& other : side.GetEnemy().GetCountries())
        {
            // A player who owns the sub-unit is charged in the record of each country opposite, as
            // in RecordLandRound. A player on the opposite side is matched at its own tag and
            // books the loss against the owner.
            const bool ours = owner == player;
            const bool theirs = !ours && other.GetIndex() == player && country != nullptr &&
                                country->IsEnemy(subUnit.GetOwner());
            if (!ours && !theirs)
                continue;
            const int enemy = ours ? other.GetIndex() : owner;
            if (set.FindRecordingSample(enemy, LAND_CATEGORY) == nullptr)
                continue;
            const SLossValue value = GetLossValue(subUnit, amount);
            BookInto(set, enemy, LAND_CATEGORY, {{ours ? 0 : 1, value.m_IC}, {ours ? 2 : 3, value.m_Manpower}});
        }
    }
}

void CStratWarfareRecorder::RecordStrengthLoss(const CSubUnit& subUnit, CFixedPoint amount) const
{
    CheckRecordingThread();
    const CUnit* unit = subUnit.GetUnit();
    const CProvince* location = unit != nullptr ? unit->GetLocation() : nullptr;
    if (location == nullptr)
        return;
    const CCountryTag attacker = location->GetController();
    const int owner = subUnit.GetOwner().GetIndex();
    const CCountry* ownerCountry = subUnit.GetOwnerCountry();
    // A loss on ground its owner controls, or on ground without a controller, has no opponent to
    // book it against.
    if (attacker.GetIndex() <= 0 || attacker.GetIndex() == owner || ownerCountry == nullptr)
        return;
    for (auto& [player, set] : m_Statistics.GetSets())
    {
        const CCountry* country = LiveCountryOf(set.GetPlayer());
        if (country == nullptr)
            continue;
        // Both cases need the two countries to be enemies, unlike an own loss in RecordUnitLoss,
        // so strength lost on the ground of a country that is no enemy is not charged to it.
        const bool ours = owner == player && country->IsEnemy(attacker);
        const bool theirs = attacker.GetIndex() == player && ownerCountry->IsEnemy(set.GetPlayer());
        if (!ours && !theirs)
            continue;
        const int enemy = ours ? attacker.GetIndex() : owner;
        if (set.FindRecordingSample(enemy, LAND_CATEGORY) == nullptr)
            continue;
        const SLossValue value = GetLossValue(subUnit, amount);
        BookInto(set, enemy, LAND_CATEGORY, {{ours ? 0 : 1, value.m_IC}, {ours ? 2 : 3, value.m_Manpower}});
    }
}
