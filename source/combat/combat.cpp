// The battle: joining and leaving, the validity of its sides, the hourly
// round and its draws, the tactic choice and sums, the end, the selection,
// and the saved form.

#include "combat/combat.h"

#include "combat/combat_services.h"
#include "combat/combat_tactic.h"
#include "combat/combatant.h"
#include "combat/unit_battles.h"
#include "country/country.h"
#include "country/value_lists.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/war.h"
#include "institutions/leader.h"
#include "institutions/strategic_warfare.h"
#include "map/map.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "map/search_inputs.h"
#include "map/terrain.h"
#include "maths/mersenne_twister.h"
#include "orders/order.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"
#include "rules/defines.h"
#include "text/localised_text.h"
#include "units/unit.h"
#include "units/unit_services.h"

#include <algorithm>

namespace
{
// A side may be beaten once more than this many hours were fought.
constexpr int LEAST_HOURS_TO_BEAT = 3;
// The remainder gives a roll from 0 to 9, not 1 to 10.
constexpr int DICE_SIDES = 10;

// The first-round credit for the attacker's first country.
CStrategicWarfare* FirstCountryWarfare(const CCombatant& side)
{
    // Credit goes to the first listed country alone. An empty list or a tag without a country
    // gives null, and CreditFirstRound then credits nothing.
    if (side.GetCountries().empty())
        return nullptr;
    CCountry* country = side.GetCountries().front().GetCountry();
    return country != nullptr ? &country->GetStrategicWarfare() : nullptr;
}

// One unit with the order is enough, however many others the side holds.
bool HasOrderOfType(const CCombatant& side, int type)
{
    for (const CUnit* unit : side.GetUnits())
        if (unit->GetOrder().GetType() == type)
            return true;
    return false;
}

// At war in the sense of the country lists: a war between them, or the
// rebels on either side; a country is never at war with itself.
bool AreAtWar(const CCountryTag& a, const CCountryTag& b)
{
    // Needed for the letters test below too: without it, two rebel tags that have no country would
    // count as at war with each other.
    if (a == b)
        return false;
    const CCountry* country = a.GetCountry();
    // The letters are looked at only when the first tag has no country; otherwise that country's
    // own enemies decide.
    if (country != nullptr)
        return country->IsEnemy(b);
    return a.GetLetters() == "REB" || b.GetLetters() == "REB";
}

bool AnyAtWar(const CCountryTag& tag, const std::vector<CCountryTag>& others)
{
    return std::any_of(others.begin(), others.end(), [&tag](const CCountryTag& other) { return AreAtWar(tag, other); });
}
} // namespace

CCombat::CCombat() = default;

CCombat::~CCombat()
{
    // A battle deleted without its removal still leaves no unit or province
    // pointing at it.
    if (m_Attacker && m_Defender)
        DetachUnits();
    if (m_Location != nullptr)
    {
        CSearchInputs::TouchProvince(m_Location);
        // Both places are cleared whatever the kind of battle, since a bombing is held as the
        // current battle and the others stand in the list.
        m_Location->GetBattles().RemoveValue(this);
        if (m_Location->GetCurrentBattle() == this)
            m_Location->SetCurrentBattle(nullptr);
    }
    // The sides were built with a reference to this battle, so they go while it still exists.
    m_Attacker.reset();
    m_Defender.reset();
    ReleaseMarkers();
}

void CCombat::SetCombatants(std::unique_ptr<CCombatant> attacker, std::unique_ptr<CCombatant> defender)
{
    m_Attacker = std::move(attacker);
    m_Defender = std::move(defender);
}

void CCombat::SetLocation(CProvince* province)
{
    m_Location = province;
    m_Terrain = province != nullptr && province->GetTemplate() != nullptr ? province->GetTemplate()->GetTerrain()
                                                                            : nullptr;
}

// A unit joins the side opposite the one that can engage it. If both sides or neither could engage
// it, it is refused and nothing has changed.
bool CCombat::AddUnit(CUnit& unit)
{
    CCombatant* side = nullptr;
    if (m_Defender->CanEngage(unit))
    {
        if (m_Attacker->CanEngage(unit))
            return false;
        side = m_Attacker.get();
    }
    else if (m_Attacker->CanEngage(unit))
    {
        // Aircraft in flight cannot join the target side of a bombing; those at their base can.
        if (IsBombing() && unit.IsAir() && !unit.IsAtBase())
            return false;
        side = m_Defender.get();
    }
    else
        return false;
    JoinSide(unit, side->IsAttacker());
    return true;
}

void CCombat::JoinSide(CUnit& unit, bool attacker)
{
    CCombatant& side = attacker ? *m_Attacker : *m_Defender;
    side.AddUnit(unit);
    // The entry in the battle registry must match the side's own list. RemoveUnit, DetachUnits and
    // LinkUnits keep the two in step.
    CUnitBattles::GetInstance().AddCombat(unit, *this);
    // A bombing does not put its units into the attacking state, which is why RemoveUnit tells
    // StopAttacking whether this is one.
    if (!IsBombing())
        unit.StartAttacking(attacker);
}

void CCombat::RemoveUnit(CUnit& unit, bool keepModelState)
{
    const auto isLast = [&unit](const CCombatant& side) {
        return side.GetUnits().GetSize() == 1 && side.HasUnit(unit);
    };
    // The end is reported before the unit is taken out, so its side still holds it at that moment.
    // The side losing its last unit is the loser.
    if (isLast(*m_Attacker))
        EndBattle(true);
    else if (isLast(*m_Defender))
        EndBattle(false);
    CUnitBattles::GetInstance().RemoveCombat(unit, *this);
    if (!keepModelState)
        unit.StopAttacking(IsBombing());
    // Each side is asked first, so the caller need not know where the unit fights.
    if (m_Attacker->HasUnit(unit))
        m_Attacker->RemoveUnit(unit);
    if (m_Defender->HasUnit(unit))
        m_Defender->RemoveUnit(unit);
}

bool CCombat::AreSidesAtWar() const
{
    const std::vector<CCountryTag>& attackers = m_Attacker->GetCountries();
    const std::vector<CCountryTag>& defenders = m_Defender->GetCountries();
    // A side without countries or without units makes the battle invalid, whatever the relations.
    if (attackers.empty() || defenders.empty() || m_Attacker->GetUnits().IsEmpty() ||
        m_Defender->GetUnits().IsEmpty())
        return false;
    // Each country needs an enemy on the other side and none on its own. If A and B attack C but
    // only A is at war with C, B fails the test and the whole battle is invalid.
    for (const CCountryTag& tag : attackers)
        if (AnyAtWar(tag, attackers) || !AnyAtWar(tag, defenders))
            return false;
    for (const CCountryTag& tag : defenders)
        if (AnyAtWar(tag, defenders) || !AnyAtWar(tag, attackers))
            return false;
    return true;
}

void CCombat::Begin()
{
    GetCombatServices().ReportStart(*this);
    m_Started = true;
}

void CCombat::MarkWarAction()
{
    const COrvDate now = GetUnitServices().GetDate();
    for (const CCountryTag& attacker : m_Attacker->GetCountries())
    {
        const CCountry* country = attacker.GetCountry();
        if (country == nullptr)
            continue;
        // Every attacker is paired with every defender, so each war being fought between the two
        // sides gets today's date, not just the one between the leading countries.
        for (const CCountryTag& defender : m_Defender->GetCountries())
        {
            const CDiplomacyStatus* status = country->GetRelation(defender.GetIndex());
            if (status != nullptr && status->HasWar() && status->GetWar() != nullptr)
                status->GetWar()->SetActionDate(now);
        }
    }
}

// Fights one round and returns true when a side was beaten in it. The steps run in a fixed order
// that also fixes the order of the random draws: tactics, dice, preparation, then fighting with
// the attacker first.
bool CCombat::Update()
{
    MarkWarAction();
    // The define is in thousandths, and the floor of one prevents a remainder by zero. 12000 gives
    // 12, so tactics change at durations 0, 12 and 24.
    const int period = std::max(1, MilitaryDefine(EMilitaryDefine::TACTIC_SWAP_FREQUENCEY).GetRaw() / 1000);
    // Tested before the duration is raised, so a new battle chooses at duration 0. A side left
    // without a tactic causes another try each round.
    if (m_Attacker->GetTactic() == nullptr || m_Defender->GetTactic() == nullptr || m_Duration % period == 0)
        ChooseTactics();
    ++m_Duration;
    // A day of -1 marks a battle whose first round is not yet credited. The day is saved, so a
    // reloaded battle is not credited again.
    if (m_Day == -1)
    {
        CreditFirstRound();
        m_Day = 0;
    }
    m_Attacker->SetDice(GetRandom() % DICE_SIDES);
    m_Defender->SetDice(GetRandom() % DICE_SIDES);
    // Both sides are prepared before either fights, so the defender's modifiers are in place when
    // the attacker strikes.
    m_Attacker->PrepareRound(*m_Defender);
    m_Defender->PrepareRound(*m_Attacker);
    m_Attacker->Fight(*m_Defender);
    m_Defender->Fight(*m_Attacker);
    GetCombatServices().RecordLandRound(*this);
    // Losses are tallied before destroyed sub-units are removed, while those are still in their
    // units.
    m_Attacker->TallyRoundLosses();
    m_Defender->TallyRoundLosses();
    m_Attacker->GetUnits().RemoveDestroyedSubUnits(false);
    m_Defender->GetUnits().RemoveDestroyedSubUnits(false);
    // A battle resolved at once is not ended from here. Others can be decided from the fourth
    // round on, when the duration reaches 4.
    if (!m_ResolvedAtOnce && m_Duration > LEAST_HOURS_TO_BEAT)
    {
        // The attacker is tested first and the second test is then skipped, so if both sides are
        // beaten in one round the attacker loses.
        if (IsBeaten(*m_Attacker) || IsBeaten(*m_Defender))
            return true;
        if (!IsBombing() && GetKind() == KIND_LAND)
        {
            const CCountryTag player = GetUnitServices().GetLocalPlayer();
            const auto fights = [&player](const CCombatant& side) {
                const std::vector<CCountryTag>& tags = side.GetCountries();
                return std::find(tags.begin(), tags.end(), player) != tags.end();
            };
            // The marker is refreshed only for land battles in which the local player's country is
            // listed on a side.
            if (player.IsValid() && (fights(*m_Defender) || fights(*m_Attacker)))
                GetCombatServices().UpdateStatusMarker(*this);
        }
    }
    ++m_Day;
    return false;
}

// More than a question: a beaten side ends the battle and retreats here. EndBattle comes first so
// that units leaving during the retreat cannot cause a second report.
bool CCombat::IsBeaten(CCombatant& side)
{
    if (!side.IsDefeated())
        return false;
    EndBattle(side.IsAttacker());
    side.RetreatAll();
    return true;
}

void CCombat::CreditFirstRound()
{
    CStrategicWarfare* warfare = FirstCountryWarfare(*m_Attacker);
    if (warfare == nullptr)
        return;
    const COrvDate now = GetUnitServices().GetDate();
    if (GetKind() == KIND_NAVAL)
    {
        // A naval battle earns credit only when it is resolved at once and the defender has a unit
        // on convoy raid or patrol.
        if (m_ResolvedAtOnce &&
            (HasOrderOfType(*m_Defender, TOKEN_convoy_raid) || HasOrderOfType(*m_Defender, TOKEN_patrol)))
            warfare->AddConvoyImpact(now, MilitaryDefine(EMilitaryDefine::STRAT_RAIDER_FOUGHT_IMPACT));
        return;
    }
    if (GetKind() != KIND_AIR)
        return;
    const std::int64_t subUnits = m_Attacker->GetUnits().GetTotalNumOfSubUnits();
    if (HasOrderOfType(*m_Defender, TOKEN_strategic_bomb))
    {
        // The define is the impact for five sub-units: ten of them at a raw impact of 100 give 10
        // * 100 / 5 = 200.
        std::int64_t value = subUnits * MilitaryDefine(EMilitaryDefine::STRAT_BOMBER_FOUGHT_IMPACT).GetRaw() / 5;
        const bool land = m_Location != nullptr && m_Location->GetTemplate() != nullptr &&
                          m_Location->GetTemplate()->IsLand();
        // The credit is cut when a defending country controls this land province without having a
        // core on it. The break keeps the fraction from being applied twice.
        for (const CCountryTag& tag : m_Defender->GetCountries())
        {
            if (m_Location != nullptr && m_Location->HasCore(tag))
                continue;
            if (land && m_Location->GetController() == tag)
            {
                value = value * MilitaryDefine(EMilitaryDefine::STRAT_BOMBER_NONCRIT_IMPACT_FRACTION).GetRaw() / RAW_ONE;
                break;
            }
        }
        warfare->AddBombingImpact(now, CFixedPoint::FromRaw(static_cast<std::int32_t>(value)));
    }
    // Tested apart from the strategic bombers, so one air battle can earn both kinds of credit.
    if (HasOrderOfType(*m_Defender, TOKEN_air_convoy_raid))
        warfare->AddConvoyImpact(now, CFixedPoint::FromRaw(static_cast<std::int32_t>(
                                          subUnits * MilitaryDefine(EMilitaryDefine::STRAT_AIR_RAIDER_FOUGHT_IMPACT).GetRaw() / 5)));
}

void CCombat::ChooseTactics()
{
    if (GetKind() != KIND_LAND || IsBombing())
        return;
    // Without countries on both sides the old tactics stay, but their sums are set to zero.
    if (m_Attacker->GetCountries().empty() || m_Defender->GetCountries().empty())
    {
        UpdateTacticEffects();
        return;
    }
    const CLeader& attackerLeader = m_Attacker->GetBestLeader();
    const CLeader& defenderLeader = m_Defender->GetBestLeader();
    // A side without a valid leader counts as skill 0, so any leader of skill 1 or more chooses
    // after it.
    const int attackerSkill = attackerLeader.IsValid() ? attackerLeader.GetSkill() : 0;
    const int defenderSkill = defenderLeader.IsValid() ? defenderLeader.GetSkill() : 0;
    const CUnit* commanded = attackerLeader.IsValid() ? attackerLeader.GetUnit() : nullptr;
    // Comes from the unit that the attacker's best leader commands. The defender's choice is given
    // zero in every branch.
    const CFixedPoint aggressiveness = commanded != nullptr ? commanded->GetAggression() : CFixedPoint();
    const auto counterOf = [](const CCombatant& side) {
        return side.GetTactic() != nullptr ? side.GetTactic()->GetCounterIndex() : 0;
    };
    // The less skilled side chooses first and blind. The better one then chooses knowing which
    // tactic counters the first, along with the gap in skill: 5 against 3 passes 2.
    if (attackerSkill > defenderSkill)
    {
        m_Defender->ChooseTactic(CFixedPoint(), 0, 0);
        m_Attacker->ChooseTactic(aggressiveness, counterOf(*m_Defender), attackerSkill - defenderSkill);
    }
    else if (defenderSkill > attackerSkill)
    {
        m_Attacker->ChooseTactic(aggressiveness, 0, 0);
        m_Defender->ChooseTactic(CFixedPoint(), counterOf(*m_Attacker), defenderSkill - attackerSkill);
    }
    else
    {
        // With equal skill neither side learns anything of the other's choice, so both pass zero
        // for counter and gap.
        m_Attacker->ChooseTactic(aggressiveness, 0, 0);
        m_Defender->ChooseTactic(CFixedPoint(), 0, 0);
    }
    // The sums depend on whether either tactic counters the other, so they wait until both are
    // chosen.
    UpdateTacticEffects();
}

bool CCombat::IsAttackerTacticCountered() const
{
    const CCombatTactic* attacker = m_Attacker->GetTactic();
    const CCombatTactic* defender = m_Defender->GetTactic();
    // A tactic names the index of the one that beats it. Both sides can be countered at the same
    // time, and then neither adds to the sums.
    return attacker != nullptr && defender != nullptr && defender->GetIndex() == attacker->GetCounterIndex();
}

bool CCombat::IsDefenderTacticCountered() const
{
    const CCombatTactic* attacker = m_Attacker->GetTactic();
    const CCombatTactic* defender = m_Defender->GetTactic();
    return attacker != nullptr && defender != nullptr && attacker->GetIndex() == defender->GetCounterIndex();
}

void CCombat::UpdateTacticEffects()
{
    // The sums are rebuilt from zero, or each new choice would pile onto the last.
    m_TacticEffects.fill(CFixedPoint());
    if (m_Attacker->GetCountries().empty() || m_Defender->GetCountries().empty())
        return;
    const auto add = [this](const CCombatTactic* tactic, bool countered) {
        if (tactic == nullptr || countered)
            return;
        // Both sides feed the same four sums, so each tactic can change the damage of either side.
        // A countered tactic is left out entirely.
        m_TacticEffects[EFFECT_COMBAT_WIDTH] += tactic->GetCombatWidth();
        m_TacticEffects[EFFECT_ATTACKER] += tactic->GetAttackerDamage();
        m_TacticEffects[EFFECT_DEFENDER] += tactic->GetDefenderDamage();
        m_TacticEffects[EFFECT_MOVEMENT_SPEED] += tactic->GetMovementSpeed();
    };
    add(m_Attacker->GetTactic(), IsAttackerTacticCountered());
    add(m_Defender->GetTactic(), IsDefenderTacticCountered());
}

std::string CCombat::GetEffectsText(bool attackerLines, bool defenderLines) const
{
    std::string text = FormatTacticEffectLine("COMEV_COMBATWIDTH", m_TacticEffects[EFFECT_COMBAT_WIDTH], false);
    if (attackerLines)
        text += FormatTacticEffectLine("COMEV_DAMAGE_ATTACKER", m_TacticEffects[EFFECT_ATTACKER], true);
    if (defenderLines)
        text += FormatTacticEffectLine("COMEV_DAMAGE_DEFENDER", m_TacticEffects[EFFECT_DEFENDER], true);
    // Movement speed is shown with the attacker's lines; combat width appears whichever lines are
    // asked for.
    if (attackerLines)
        text += FormatTacticEffectLine("COMEV_MOVEMENTSPEED", m_TacticEffects[EFFECT_MOVEMENT_SPEED], true);
    return text;
}

void CCombat::EndBattle(bool attackerLost)
{
    // A battle fought out at once by other code never ends by itself.
    if (m_Ended || m_ResolvedAtOnce)
        return;
    // Set before the report, so a call coming back in from it returns at once. The flag is saved,
    // which keeps a loaded battle from reporting its end twice.
    m_Ended = true;
    GetCombatServices().ReportEnd(*this, attackerLost);
}

void CCombat::Finish()
{
    m_Finished = true;
    // The bombing results are worked out before ReleaseAll is called on either side.
    m_Attacker->DoStrategicBombing();
    m_Defender->DoStrategicBombing();
    m_Attacker->ReleaseAll();
    m_Defender->ReleaseAll();
    if (m_Location == nullptr)
        return;
    if (IsBombing())
    {
        // Another bombing may hold the province's single place for a current battle, and that one
        // must stay.
        if (m_Location->GetCurrentBattle() == this)
            m_Location->SetCurrentBattle(nullptr);
    }
    else
    {
        CSearchInputs::TouchProvince(m_Location);
        m_Location->GetBattles().RemoveValue(this);
    }
}

// Clears the registry but leaves the units in the sides' lists. Both sides must exist, which the
// destructor checks before calling.
void CCombat::DetachUnits()
{
    for (CCombatant* side : {m_Attacker.get(), m_Defender.get()})
        for (CUnit* unit : side->GetUnits())
            CUnitBattles::GetInstance().RemoveCombat(*unit, *this);
}

void CCombat::Detach()
{
    DetachUnits();
    ReleaseMarkers();
}

void CCombat::ReleaseMarkers()
{
    if (IsSelected())
        GetCombatServices().ClearSelection();
    GetCombatServices().ReleaseMarkers(*this);
}

void CCombat::GetAttackerShare(CFixedPoint& share) const
{
    // The floor of one avoids a division by zero. Values of 3000 and 1000 give the attacker 750
    // thousandths, and two sides worth nothing get 500 each.
    const std::int64_t a = std::max<std::int64_t>(m_Attacker->GetCombatValue().GetRaw(), 1);
    const std::int64_t d = std::max<std::int64_t>(m_Defender->GetCombatValue().GetRaw(), 1);
    share = CFixedPoint::FromRaw(static_cast<std::int32_t>(a * RAW_ONE / (a + d)));
}

void CCombat::DamageProvinceBuildings()
{
    if (m_Location == nullptr)
        return;
    // Thousandths of a percent become whole percent: 20000 damages a building on 20 draws in 100.
    const int chance = MilitaryDefine(EMilitaryDefine::COMBAT_PUSHBACK_CHANCE_FOR_DAMAGE).GetRaw() / 1000;
    const CFixedPoint damage = MilitaryDefine(EMilitaryDefine::COMBAT_PUSHBACK_DAMAGE);
    for (const std::unique_ptr<CProvinceBuilding>& building : m_Location->GetBuildings())
    {
        // A building with no size left is passed over without using up a draw.
        if (building->GetCurrentSize().GetRaw() <= 0)
            continue;
        if (GetRandom() % 100 < chance)
            building->Damage(damage);
    }
}

void CCombat::OnSelected(CSelection&)
{
    GetCombatServices().ShowCombatView(this);
}

void CCombat::OnDeselected()
{
    // The view may already show another battle, which must not be closed.
    if (GetCombatServices().GetCombatView() == this)
        GetCombatServices().ShowCombatView(nullptr);
}

std::string CCombat::GetName() const
{
    return GetLocalisedText(IsBombing() ? "BOMBING_OF" : "BATTLE_OF") + " " +
           (m_Location != nullptr ? m_Location->GetName() : std::string());
}

void CCombat::OrderUnits(CProvince& target, int flag)
{
    const CCountryTag player = GetUnitServices().GetLocalPlayer();
    for (CCombatant* side : {m_Attacker.get(), m_Defender.get()})
    {
        const std::vector<CCountryTag>& tags = side->GetCountries();
        if (!player.IsValid() || std::find(tags.begin(), tags.end(), player) == tags.end())
            continue;
        // A copy is walked because an order may take a unit out of this battle and so change the
        // side's list.
        const std::vector<CUnit*> units(side->GetUnits().begin(), side->GetUnits().end());
        for (CUnit* unit : units)
            if (unit->GetOwner() == player)
                GetCombatServices().OrderUnit(*unit, target, flag);
        // The player's first matching side ends the search, the attacker being looked at before
        // the defender.
        return;
    }
}

void CCombat::WriteMembers(CWriter& writer) const
{
    // Zero stands for no province, and ReadMember takes it as a failed location.
    writer.WriteInt(TOKEN_location, m_Location != nullptr ? m_Location->GetProvinceID() : 0);
    writer.WriteInt(TOKEN_day, m_Day);
    writer.WriteInt(TOKEN_duration, m_Duration);
    writer.WriteObjectMember(TOKEN_attacker, *m_Attacker);
    writer.WriteObjectMember(TOKEN_defender, *m_Defender);
    if (m_Terrain != nullptr)
        writer.WriteStringMember(TOKEN_terrain, m_Terrain->GetKey());
    if (m_Ended)
        writer.WriteBool(TOKEN_ended, true);
    // The sums stand as the last choice of tactics made them: a side that
    // lost its last country since keeps them until the next choice.
    if (GetKind() == KIND_LAND)
        WriteFixedPointVector(TOKEN_tactic_effects,
                              std::vector<CFixedPoint>(m_TacticEffects.begin(), m_TacticEffects.end()), writer);
}

bool CCombat::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_location:
    {
        const int id = reader.ReadInt();
        m_Location = id > 0 ? CUnit::FindProvince(id) : nullptr;
        if (m_Location == nullptr)
        {
            // The failure is noted and reading goes on, so the rest of the block is still
            // consumed.
            m_ReadFailed = true;
            LOG(LOG_CATEGORY_ERROR) << "battle: location names no province " << id << " in file: \""
                                    << reader.GetPath() << "\" near line: " << reader.GetLine() << std::endl;
        }
        return true;
    }
    case TOKEN_day: reader.ReadInt(m_Day); return true;
    case TOKEN_duration: reader.ReadInt(m_Duration); return true;
    case TOKEN_attacker: reader.ReadBlock(*m_Attacker); return true;
    case TOKEN_defender: reader.ReadBlock(*m_Defender); return true;
    case TOKEN_terrain:
    {
        const std::string name = reader.ReadString();
        CMap* map = CMap::GetInstance();
        // Replaces the terrain saved by name; without a map or a match it is null.
        m_Terrain = map != nullptr ? map->FindTerrainByName(name) : nullptr;
        return true;
    }
    case TOKEN_ended: reader.ReadBool(m_Ended); return true;
    case TOKEN_tactic_effects: ReadTacticEffects(reader); return true;
    default: return false;
    }
}

void CCombat::ReadTacticEffects(CReader& reader)
{
    // A list of another length is no list of the sums: they are summed
    // again as for an older save.
    std::vector<CFixedPoint> values;
    ReadFixedPointList(reader, values);
    if (values.size() != m_TacticEffects.size())
        return;
    std::copy(values.begin(), values.end(), m_TacticEffects.begin());
    // Set only after a list of the right length was copied, so it tells real sums from ones still
    // to be worked out.
    m_TacticEffectsRead = true;
}

void CCombat::Read(CReader& reader)
{
    CPersistent::Read(reader);
    // A block with errors skips PostRead; its units are linked all the same,
    // so that no unit is held by a side it does not know of.
    PostRead();
}

void CCombat::PostRead()
{
    // Read calls this as well, so it can run twice for one battle. The flag keeps units and
    // province from being linked a second time.
    if (m_Linked)
        return;
    m_Linked = true;
    // The pass begins a battle and fights its first hour together, so one that
    // has fought no hour was made after the last pass and has not begun: the
    // next pass begins it, with its draws, as it does in the running game.
    m_Started = m_Duration > 0;
    m_Finished = false;
    // The sides finish their own reading first, because LinkUnits walks the units they hold.
    m_Attacker->FinishReading();
    m_Defender->FinishReading();
    LinkUnits();
    if (m_Location != nullptr)
    {
        if (IsBombing())
        {
            // When several bombings were saved for one province, the first one linked keeps the
            // place.
            if (m_Location->GetCurrentBattle() == nullptr)
                m_Location->SetCurrentBattle(this);
        }
        else
            m_Location->AddBattle(this);
    }
    // Called last, when the sides and the location are ready; a ground bombing uses it to list the
    // controller.
    OnRelinked();
}

// Goes straight to the registry. JoinSide would add each unit to its side again and start it
// attacking.
void CCombat::LinkUnits()
{
    for (CCombatant* side : {m_Attacker.get(), m_Defender.get()})
        for (const CUnit* unit : side->GetUnits())
            CUnitBattles::GetInstance().AddCombat(*unit, *this);
}
