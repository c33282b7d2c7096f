// War history: the reader of war files and history blocks, the entries'
// apply, undo and written forms, and the index of the historical wars.

#include "diplomacy/war_history.h"

#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/war.h"
#include "gamestate/current_game_state.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"

#include <algorithm>
#include <cctype>

namespace
{
// Turns the dated keys of a war's block into change entries that can be applied to the war, undone
// and written out again. ReadEntry picks the kind of entry by its key, and AddWarEntry gives the
// entry to the history and, when an index is set, lists a bare pointer to it there. Execute(true)
// first stores in the entry the state it is about to replace and Execute(false) puts that state
// back, so an undo needs the apply before it and a run of entries has to be undone in reverse
// order.
bool IsWord(std::string_view text, std::string_view word)
{
    return text.size() == word.size() &&
           std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// The text stands between the tag and the war's name in the log, as in "XYZ add_attacker in Some
// War". The default case serves TOKEN_rem_defender, so a caller must pass one of the four side
// keys.
const char* SideKeyText(int token)
{
    switch (token)
    {
    case TOKEN_add_attacker: return " add_attacker in ";
    case TOKEN_rem_attacker: return " rem_attacker in ";
    case TOKEN_add_defender: return " add_defender in ";
    default: return " rem_defender in ";
    }
}
} // namespace

CDiplomacyStatus* SLastWar::GetStatus() const
{
    const CCountry* country = m_Holder.GetCountry();
    return country != nullptr ? country->GetRelation(m_Target) : nullptr;
}

// Wars are compared by address, and each entry is read to find its war, so the entries must still
// be alive when this runs. Those that stay keep their date order.
void CWarIndex::RemoveEntriesOf(const std::vector<const CWar*>& wars)
{
    std::erase_if(m_Entries, [&wars](const CWarHistoryEntry* entry) {
        return std::find(wars.begin(), wars.end(), &entry->GetWar()) != wars.end();
    });
}

void CWarHistory::ReadEntry(const COrvDate& date, CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_name:
        m_LastNameRead = reader.ReadString();
        AddWarEntry(std::make_unique<CNameChange>(*m_War, m_LastNameRead), date);
        return;
    case TOKEN_limited_war:
        // Only "yes", in any letter case, gives 1: "Yes" limits the war, while "no", "1" or an
        // empty text give 0.
        AddWarEntry(std::make_unique<CChangeLimited>(*m_War, IsWord(reader.ReadString(), "yes") ? 1 : 0), date);
        return;
    case TOKEN_add_attacker:
    case TOKEN_rem_attacker:
    case TOKEN_add_defender:
    case TOKEN_rem_defender: ReadSideEntry(date, reader, token); return;
    case TOKEN_war_goal: ReadWarGoal(date, reader); return;
    default: reader.SkipValue(); return;
    }
}

void CWarHistory::AddWarEntry(std::unique_ptr<CWarHistoryEntry> entry, const COrvDate& date)
{
    // The bare pointer is taken first because the move leaves entry null; the history owns the
    // entry from then on.
    CWarHistoryEntry* listed = entry.get();
    AddDated(std::move(entry), date);
    if (m_Index != nullptr)
        m_Index->Add(listed);
}

void CWarHistory::ReadSideEntry(const COrvDate& date, CReader& reader, int token)
{
    const std::string text = reader.ReadString();
    const CCountryTag tag = CCountryTag::FromText(text);
    if (!tag.IsValid())
        LOG(LOG_CATEGORY_ERROR) << "Unknown countrytag for " << text << SideKeyText(token) << GetNameForMessages()
                                << std::endl;
    CWar& war = *m_War;
    switch (token)
    {
    case TOKEN_add_attacker: AddWarEntry(std::make_unique<CAddAttackerChange>(war, tag), date); return;
    case TOKEN_rem_attacker: AddWarEntry(std::make_unique<CRemoveAttackerChange>(war, tag), date); return;
    case TOKEN_add_defender: AddWarEntry(std::make_unique<CAddDefenderChange>(war, tag), date); return;
    default: AddWarEntry(std::make_unique<CRemoveDefenderChange>(war, tag), date); return;
    }
}

void CWarHistory::ReadWarGoal(const COrvDate& date, CReader& reader)
{
    CWarGoal goal;
    reader.ReadBlock(goal);
    if (!goal.IsValid())
        LOG(LOG_CATEGORY_ERROR) << "Non-valid wargoal " << goal.GetTypeName() << " in " << GetNameForMessages()
                                << std::endl;
    AddWarEntry(std::make_unique<CAddWarGoalChange>(*m_War, goal), date);
}

// A name entry changes the war only when it is executed, so during reading the war may still bear
// an older name than the block has given. The reference returned follows m_LastNameRead and
// changes with the next name read.
const std::string& CWarHistory::GetNameForMessages() const
{
    return m_LastNameRead.empty() ? m_War->GetName() : m_LastNameRead;
}

int CNameChange::GetType() const
{
    return TOKEN_name;
}

void CNameChange::Execute(bool forward)
{
    // The old name is taken at the apply, not at reading, when earlier entries may not have run
    // yet. With a war named A and entries B and C, the applies store A and then B; undoing C gives
    // B, and undoing B gives A.
    if (forward)
        m_Old = GetWar().GetName();
    GetWar().SetName(forward ? m_Name : m_Old);
}

void CNameChange::WriteMembers(CWriter& writer) const
{
    writer.WriteStringMember(TOKEN_name, m_Name);
}

int CChangeLimited::GetType() const
{
    return TOKEN_limited_war;
}

void CChangeLimited::Execute(bool forward)
{
    // An entry that sets the flag to what it was already stores that same value, so its undo
    // changes nothing.
    if (forward)
        m_Old = GetWar().IsLimited() ? 1 : 0;
    GetWar().SetLimited((forward ? m_Limited : m_Old) != 0);
}

void CChangeLimited::WriteMembers(CWriter& writer) const
{
    writer.WriteBool(TOKEN_limited_war, m_Limited != 0);
}

// The two flags must map to the same key from which ReadSideEntry made the entry, or a written
// history would read back as another change.
int CSideChange::GetType() const
{
    if (m_Attackers)
        return m_Joins ? TOKEN_add_attacker : TOKEN_rem_attacker;
    return m_Joins ? TOKEN_add_defender : TOKEN_rem_defender;
}

void CSideChange::WriteMembers(CWriter& writer) const
{
    writer.WriteStringMember(GetType(), m_Country.GetLetters());
}

void CSideChange::Execute(bool forward)
{
    if (!m_Country.IsValid())
        return;
    if (forward)
    {
        Apply();
        return;
    }
    // A country that was on the side already, or not on it, stays as it was.
    if (m_SideChanged)
        Change(!m_Joins);
    // The side goes back first, since that change stamps last wars and touches war goals itself;
    // the remembered values are then written over its effects.
    Restore();
}

bool CSideChange::IsOnSide() const
{
    return m_Attackers ? GetWar().IsAttacker(m_Country) : GetWar().IsDefender(m_Country);
}

void CSideChange::Change(bool join) const
{
    CWar& war = GetWar();
    if (m_Attackers)
        join ? war.AddAttacker(false, false, m_Country) : war.RemoveAttacker(false, m_Country);
    else
        join ? war.AddDefender(false, false, m_Country) : war.RemoveDefender(false, m_Country);
}

// Only the statuses at war before or after the change can differ when it
// is undone: those are remembered.
void CSideChange::Apply()
{
    // Both snapshots have to be taken before Change, which alters what they hold.
    const std::vector<SLastWar> before = GetWar().GetLastWarsAround(m_Country, m_Attackers);
    m_WarGoals = GetWar().GetAllWarGoals();
    const bool wasOnSide = IsOnSide();
    Change(m_Joins);
    // The side is compared instead of assuming that the change took hold. For a join of a country
    // already attacking, both answers are true, m_SideChanged is false, and the undo does not
    // remove it.
    m_SideChanged = IsOnSide() != wasOnSide;
    // An entry can be applied again after an undo, so the list of the former apply must not be
    // added to.
    m_LastWars.clear();
    for (const SLastWar& lastWar : before)
    {
        const CDiplomacyStatus* status = lastWar.GetStatus();
        // The status is looked up after the change, so this keeps a pair that was at war before it
        // as well as one that the change brought to war, each with its former date.
        if (lastWar.m_AtWar || (status != nullptr && status->HasWar()))
            m_LastWars.push_back(lastWar);
    }
}

void CSideChange::Restore() const
{
    GetWar().RestoreWarGoals(m_WarGoals);
    CWar::RestoreLastWars(m_LastWars);
}

int CAddWarGoalChange::GetType() const
{
    return TOKEN_war_goal;
}

void CAddWarGoalChange::Execute(bool forward)
{
    CWar& war = GetWar();
    const CCountry* actor = m_Goal.GetActor().GetCountry();
    CDiplomacyStatus* status = actor != nullptr ? actor->GetRelation(m_Goal.GetRecipient().GetIndex()) : nullptr;
    if (forward)
    {
        // The date is read before the goal is added, so that the undo returns the one that held
        // before the apply.
        m_OldNextWargoalDate = status != nullptr ? status->GetNextWargoalDate() : COrvDate();
        const std::size_t before = war.GetWarGoals(m_Goal.GetActor()).size();
        war.AddWarGoal(m_Goal, m_Goal.GetActor().GetIndex());
        // The count tells whether the war took the goal: 2 before and 2 after means it was not
        // stored, and the undo then leaves the war alone.
        m_Added = war.GetWarGoals(m_Goal.GetActor()).size() != before;
        return;
    }
    // A goal the apply did not store is not taken from an equal one.
    if (!m_Added)
        return;
    war.RemoveWarGoal(m_Goal);
    if (status != nullptr)
        status->SetNextWargoalDate(m_OldNextWargoalDate);
}

void CAddWarGoalChange::WriteMembers(CWriter& writer) const
{
    writer.WriteObjectMember(TOKEN_war_goal, m_Goal);
}
