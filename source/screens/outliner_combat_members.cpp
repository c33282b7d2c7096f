// The outliner's land, naval and air battle rows.

#include "screens/outliner_combat_members.h"

#include "application/element_tooltips.h"
#include "application/in_game_idler.h"
#include "combat/combat.h"
#include "combat/combatant.h"
#include "combat/combatant_kinds.h"
#include "core/string_helpers.h"
#include "gamestate/current_game_state.h"
#include "gui/button.h"
#include "gui/window.h"
#include "institutions/leader.h"
#include "map/province.h"
#include "maths/fixed_point.h"
#include "screens/outliner_collection.h"
#include "units/unit_list.h"

#include <algorithm>
#include <cstdint>

namespace
{

// Matches by the index of the local country's tag, so a player who fights on neither side also
// yields false.
bool IsPlayerOnSide(const CCombatant& side)
{
    const int player = CCurrentGameState::Get().GetLocalTag().GetIndex();
    const std::vector<CCountryTag>& countries = side.GetCountries();
    return std::any_of(countries.begin(), countries.end(),
                       [player](const CCountryTag& tag) { return tag.GetIndex() == player; });
}

std::string LeaderName(const CCombatant& side)
{
    // An invalid leader gives the localised no-commander text, so the land tooltip fills its
    // leader slot even for a side without one.
    const CLeader& leader = side.GetBestLeader();
    return leader.IsValid() ? std::string(leader.GetName()) : ElementTooltips::Render("NO_COMMANDER");
}

// The line vectors have no regiment total of their own, so the units are put in a temporary list
// for the sake of its count.
int CountRegiments(const std::vector<CUnit*>& units)
{
    CUnitList list;
    for (CUnit* unit : units)
        list.AddTail(unit);
    return list.GetTotalNumOfRegiments();
}

// The regiments at the front and in reserve; a side without lines counts
// all its units at the front.
void CountLines(const CCombatant& side, int& front, int& reserve)
{
    // The cast gives null for a combatant that is not a land one, which then falls through to the
    // total over all its units.
    if (const auto* land = dynamic_cast<const CLandCombatant*>(&side))
    {
        front = CountRegiments(land->GetFront());
        reserve = CountRegiments(land->GetReserves());
        return;
    }
    front = side.GetUnits().GetTotalNumOfRegiments();
    reserve = 0;
}
} // namespace

// An expected kind of 0 accepts a battle of any kind. On a mismatch the constructor returns with
// battle and province still null, which makes Start and CurrentBattle do nothing for this row.
COutLinerBattleMember::COutLinerBattleMember(CInGameIdler& shell, CCombat& battle, int expectedKind)
    : COutLinerMember(shell, WINDOW_TYPE), m_Glue(this)
{
    m_Glue.m_OnClick = &COutLinerBattleMember::HandleClick;
    if (expectedKind != 0 && battle.GetKind() != expectedKind)
        return;
    m_Battle = &battle;
    m_Kind = battle.GetKind();
    m_Province = battle.GetLocation();
    // Settled once here and kept for the row's life. It picks the colours, the sign of the land
    // share and which side counts as ours; a player not among the attackers is treated as the
    // defender.
    m_PlayerAttacks = IsPlayerOnSide(battle.GetAttacker());
}

COutLinerBattleMember::~COutLinerBattleMember()
{
    // The glue is a member and dies with the row, so it must leave the button first, or a later
    // click would reach a destroyed observer.
    if (m_Window != nullptr)
        if (auto* button = dynamic_cast<CButton*>(m_Window->FindButton(STANDARD_BUTTON)))
            button->RemoveObserver(&m_Glue);
}

// Each derived constructor calls this last. Update is pure virtual in the bases, so the base
// constructor could not reach the derived version; in the derived constructor's body the call
// lands in the right class.
void COutLinerBattleMember::Start()
{
    if (m_Battle == nullptr)
        return;
    if (m_Window != nullptr)
        if (auto* button = dynamic_cast<CButton*>(m_Window->FindButton(STANDARD_BUTTON)))
            button->AddObserver(&m_Glue);
    if (m_Province != nullptr)
        SetText("entry_text", m_Province->GetName());
    Update();
}

CCombat* COutLinerBattleMember::CurrentBattle() const
{
    if (m_Battle == nullptr || m_Province == nullptr)
        return nullptr;
    // The stored address is only handed over for comparison. The kind is read from the battle
    // found in the list, which is known to exist, and tells apart a battle of another kind that
    // now lies at the same address.
    CCombat* listed = outliner::FindListedBattle(*m_Province, m_Battle);
    return listed != nullptr && listed->GetKind() == m_Kind ? listed : nullptr;
}

// Expects a battle fresh from CurrentBattle, because it is passed on by reference. The old
// selection is dealt with before the battle is added, as clearing afterwards would drop the battle
// as well.
void COutLinerBattleMember::SelectAndCentre(CCombat& battle, bool queueDeselection) const
{
    CInGameIdler& shell = GetShell();
    if (queueDeselection)
        shell.RememberSelection(nullptr);
    else
        shell.ClearSelection();
    shell.AddToSelection(battle);
    if (m_Province != nullptr)
        shell.CentreOnProvince(*m_Province);
}

void COutLinerBattleMember::ShowCounts(int attacker, int defender)
{
    // The stored pair doubles as the record of what the text box shows, so the constructors must
    // choose its start values to fit the first text.
    if (attacker == m_AttackerCount && defender == m_DefenderCount)
        return;
    m_AttackerCount = attacker;
    m_DefenderCount = defender;
    const char* attackerColour = m_PlayerAttacks ? outliner_colour::GREEN : outliner_colour::RED;
    const char* defenderColour = m_PlayerAttacks ? outliner_colour::RED : outliner_colour::GREEN;
    SetText("info_text", std::string(attackerColour) + IntToString(attacker) + outliner_colour::WHITE + " - " +
                             defenderColour + IntToString(defender) + outliner_colour::WHITE);
}

// Builds name, attacker, a dash and defender on separate lines. With the player attacking at 3
// against 5, the figures read 3 in green and 5 in red. A side without a valid leader simply loses
// its leader line.
STooltip COutLinerBattleMember::CountsTooltip(const char* unitKey) const
{
    STooltip tooltip;
    const CCombat* battle = CurrentBattle();
    if (battle == nullptr)
        return tooltip;
    const std::string units = ElementTooltips::Render(unitKey);
    std::string text = battle->GetName();
    if (const CLeader& leader = battle->GetAttacker().GetBestLeader(); leader.IsValid())
        text += "\n" + leader.GetName();
    // Uses the counts stored by ShowCounts rather than counting again, so the tooltip agrees with
    // the figures in the row.
    text += std::string("\n ") + (m_PlayerAttacks ? outliner_colour::GREEN : outliner_colour::RED) +
            IntToString(m_AttackerCount) + outliner_colour::WHITE + " " + units;
    text += "\n-";
    if (const CLeader& leader = battle->GetDefender().GetBestLeader(); leader.IsValid())
        text += "\n" + leader.GetName();
    text += std::string("\n ") + (m_PlayerAttacks ? outliner_colour::RED : outliner_colour::GREEN) +
            IntToString(m_DefenderCount) + outliner_colour::WHITE + " " + units;
    tooltip.m_Texts[0] = text;
    return tooltip;
}

CCombatMember::CCombatMember(CInGameIdler& shell, CCombat& battle)
    : COutLinerBattleMember(shell, battle, CCombat::KIND_LAND)
{
    Start();
}

std::string CCombatMember::ShareText(const CFixedPoint& share, bool playerAttacks)
{
    // The product is formed in 64 bits. A share of 0.625 has the raw value 625, giving 62500
    // thousandths, printed without decimals as 62. A defender sees the same figure negated, -62,
    // and not its own remainder of 37.
    const std::int64_t percent = std::int64_t{share.GetRaw()} * 100;
    return std::string(playerAttacks ? outliner_colour::GREEN : outliner_colour::RED) +
           outliner::ThousandthsText(playerAttacks ? percent : -percent, 0) + "%" + outliner_colour::WHITE;
}

std::string CCombatMember::ProgressText(const CFixedPoint& share)
{
    // Keeps one decimal and no sign: raw 625 becomes 62500 thousandths and prints as 62.5.
    return outliner::ThousandthsText(std::int64_t{share.GetRaw()} * 100, 1);
}

void CCombatMember::Update()
{
    const CCombat* battle = CurrentBattle();
    // Once the battle has left its province's list the last text stays in place; IsStillListed
    // reports the row as gone.
    if (battle == nullptr)
        return;
    CFixedPoint share;
    battle->GetAttackerShare(share);
    SetText("info_text", ShareText(share, m_PlayerAttacks));
}

STooltip CCombatMember::GetTooltip(const CGuiObject*) const
{
    STooltip tooltip;
    const CCombat* battle = CurrentBattle();
    if (battle == nullptr)
        return tooltip;
    const CCombatant& attacker = battle->GetAttacker();
    const CCombatant& defender = battle->GetDefender();
    // Both sides must be land combatants. A naval or air side on either end leaves the tooltip
    // empty.
    if (attacker.IsNaval() || attacker.IsAir() || defender.IsNaval() || defender.IsAir())
        return tooltip;
    // From here on the tooltip speaks of ours and theirs instead of attacker and defender; only
    // the progress still refers to the attacker's share.
    const CCombatant& ours = m_PlayerAttacks ? attacker : defender;
    const CCombatant& theirs = m_PlayerAttacks ? defender : attacker;
    CFixedPoint share;
    battle->GetAttackerShare(share);
    int ourFront = 0;
    int ourReserve = 0;
    int theirFront = 0;
    int theirReserve = 0;
    CountLines(ours, ourFront, ourReserve);
    CountLines(theirs, theirFront, theirReserve);
    // Only the first enemy country is named below, by its adjective; a side without countries
    // gives the plain word NONE.
    const std::vector<CCountryTag>& enemies = theirs.GetCountries();
    tooltip.m_Texts[0] =
        ElementTooltips::Render(m_PlayerAttacks ? "OL_LAND_COMBAT_ATTACK" : "OL_LAND_COMBAT_DEFEND",
                                {{"PROGRESS", ProgressText(share)},
                                 {"OUR_LEAD", LeaderName(ours)},
                                 {"THEIR_LEAD", LeaderName(theirs)},
                                 {"ENEMY", enemies.empty() ? std::string("NONE") : enemies.front().GetAdjective()},
                                 {"OUR_NUM", IntToString(ourFront)},
                                 {"OUR_RES", IntToString(ourReserve)},
                                 {"THEIR_NUM", IntToString(theirFront)},
                                 {"THEIR_RES", IntToString(theirReserve)}});
    return tooltip;
}

void CCombatMember::OnClick()
{
    if (CCombat* battle = CurrentBattle())
        SelectAndCentre(*battle, false);
}

bool CCombatMember::IsStillListed(const COutLinerCollection& collection) const
{
    // Two conditions must hold: the battle is still in its province's list, and the fresh
    // collection found it for the player's country.
    const CCombat* battle = CurrentBattle();
    return battle != nullptr && outliner::Contains(collection.m_LandBattles, battle);
}

void CCombatMember::AddToList(COutLinerCollection& collection) const
{
    // Records the address the row was made with, without a new lookup, so an entry here does not
    // prove that the battle still runs.
    collection.m_ShownLandBattles.push_back(m_Battle);
}

CNavalCombatMember::CNavalCombatMember(CInGameIdler& shell, CCombat& battle) : COutLinerBattleMember(shell, battle, 0)
{
    // No real count is negative, so the first ShowCounts sees a change and writes the text even at
    // 0 against 0. This has to precede Start, which already runs the first Update.
    m_AttackerCount = -1;
    m_DefenderCount = -1;
    Start();
}

void CNavalCombatMember::Update()
{
    // Counts ships over all the units of each side; when the battle is gone, the last counts and
    // text remain.
    if (const CCombat* battle = CurrentBattle())
        ShowCounts(battle->GetAttacker().GetUnits().GetTotalNumOfShips(),
                   battle->GetDefender().GetUnits().GetTotalNumOfShips());
}

STooltip CNavalCombatMember::GetTooltip(const CGuiObject*) const
{
    return CountsTooltip("OL_SHIPS");
}

void CNavalCombatMember::OnClick()
{
    if (CCombat* battle = CurrentBattle())
        SelectAndCentre(*battle, true);
}

bool CNavalCombatMember::IsStillListed(const COutLinerCollection& collection) const
{
    const CCombat* battle = CurrentBattle();
    return battle != nullptr && outliner::Contains(collection.m_NavalBattles, battle);
}

void CNavalCombatMember::AddToList(COutLinerCollection& collection) const
{
    collection.m_ShownNavalBattles.push_back(m_Battle);
}

CAirCombatMember::CAirCombatMember(CInGameIdler& shell, CCombat& battle) : COutLinerBattleMember(shell, battle, 0)
{
    // Agrees with the stored counts, which start at 0 and 0. ShowCounts therefore leaves this
    // uncoloured text alone until a side has planes, and it also stays while the battle is not
    // valid.
    if (m_Battle != nullptr)
        SetText("info_text", "0 - 0");
    Start();
}

void CAirCombatMember::Update()
{
    const CCombat* battle = CurrentBattle();
    // Being listed is not enough for an air battle: while a side lacks countries or units, or the
    // sides are not at war, the last counts are kept.
    if (battle != nullptr && outliner::IsBattleValid(*battle))
        ShowCounts(battle->GetAttacker().GetUnits().GetTotalNumOfPlanes(),
                   battle->GetDefender().GetUnits().GetTotalNumOfPlanes());
}

STooltip CAirCombatMember::GetTooltip(const CGuiObject*) const
{
    if (m_Province == nullptr)
        return {};
    return CountsTooltip("OL_WING");
}

void CAirCombatMember::OnClick()
{
    CCombat* battle = CurrentBattle();
    // Comparing with the battle view's current battle keeps a repeated click from selecting the
    // battle and moving the camera again.
    if (battle != nullptr && outliner::IsBattleValid(*battle) && GetShell().GetCombatView() != battle)
        SelectAndCentre(*battle, true);
}

bool CAirCombatMember::IsStillListed(const COutLinerCollection& collection) const
{
    const CCombat* battle = CurrentBattle();
    return battle != nullptr && outliner::Contains(collection.m_AirBattles, battle);
}

void CAirCombatMember::AddToList(COutLinerCollection& collection) const
{
    collection.m_ShownAirBattles.push_back(m_Battle);
}
