// Wars: their names, sides, war goals and saved form.

#include "diplomacy/war.h"

#include "ai/ai_events.h"

#include "country/country.h"
#include "diplomacy/diplomacy_members.h"
#include "diplomacy/diplomacy_status.h"
#include "gamestate/current_game_state.h"
#include "institutions/faction.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type_names.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"
#include "rules/defines.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <algorithm>

namespace
{
// Runs a war between two sides: who joins and leaves, who leads, what each country demands, and
// the history of it all. The front of each side is its leader, and both statuses of an opposing
// pair point to the war. Joining puts the country on its side first and then links it with each
// opponent; leaving takes it off first and then unlinks it in the same way. After every such
// change the countries' war state is refreshed and the AI is told. Reading a save uses the joining
// path without recording history or changing leaders, and puts back the last war dates that
// linking disturbs.
const std::vector<CWarGoal>& NoGoals()
{
    static const std::vector<CWarGoal> none;
    return none;
}

bool Contains(const std::vector<CCountryTag>& side, const CCountryTag& tag)
{
    return std::find(side.begin(), side.end(), tag) != side.end();
}

// The holder's view of the target. The opposite view is a separate status, so callers that change
// a pair ask twice with the tags swapped.
CDiplomacyStatus* StatusOf(const CCountryTag& holder, const CCountryTag& target)
{
    const CCountry* country = holder.GetCountry();
    return country != nullptr ? country->GetRelation(target.GetIndex()) : nullptr;
}

// Replaces whatever war the two statuses held; null ends it for both directions. A missing status
// is skipped.
void SetWarOfPair(const CCountryTag& a, const CCountryTag& b, CWar* war)
{
    if (CDiplomacyStatus* status = StatusOf(a, b))
        status->SetWar(war);
    if (CDiplomacyStatus* status = StatusOf(b, a))
        status->SetWar(war);
}

// The countries' cached war state.
void UpdateWarStatus(const CCountryTag& tag)
{
    if (CCountry* country = tag.GetCountry())
        country->UpdateWarStatus(false, false);
}

// A tag without a country counts as no puppet. AddAttacker therefore treats such a leader as still
// standing, while AddDefender checks for the country separately.
bool IsPuppet(const CCountryTag& tag)
{
    const CCountry* country = tag.GetCountry();
    return country != nullptr && country->IsPuppet();
}

std::string JoinNames(const std::vector<CCountryTag>& side)
{
    std::string names;
    for (const CCountryTag& tag : side)
    {
        if (!names.empty())
            names += ", ";
        names += tag.GetName();
    }
    return names;
}

std::string ReadText(CReader& reader)
{
    std::string text;
    reader.ReadString(text);
    return text;
}

void WriteTag(CWriter& writer, int key, const CCountryTag& tag)
{
    writer.WriteStringMember(key, tag.GetLetters());
}

// Entries of year 0 and 1 are undated.
bool HasYear(const CHistoryEntry& entry)
{
    return entry.GetDate().GetYear() > 1;
}
} // namespace

CWar::CWar() : m_Action(DEFAULT_DATE), m_History(this)
{
}

// Only takes the war off the game state's list; the statuses are not unlinked here, so they must
// have let go of the war before. Peek is used because there may be no game state any more.
CWar::~CWar()
{
    if (CCurrentGameState* state = CCurrentGameState::Peek())
        state->RemoveWar(this);
}

// The first war carries no number. Later ones get the number, the localised ending and a space, so
// 22 takes the ending of 2, while 12 takes the general one.
std::string CWar::GetOrderText(int n)
{
    if (n == 1)
        return std::string();
    // 11, 12 and 13 themselves take "TH"; 111 takes "ST" like 1.
    const char* ordinal = "TH";
    if (n != 11 && n != 12 && n != 13)
    {
        switch (n % 10)
        {
        case 1: ordinal = "ST"; break;
        case 2: ordinal = "ND"; break;
        case 3: ordinal = "RD"; break;
        default: break;
        }
    }
    return std::to_string(n) + GetLocalisedText(ordinal) + " ";
}

void CWar::GenerateName(bool normal)
{
    // A side without countries takes the null country's adjective.
    const CCountryTag first = m_Attackers.empty() ? CCountryTag() : m_Attackers.front();
    const CCountryTag second = m_Defenders.empty() ? CCountryTag() : m_Defenders.front();
    const CGameState& state = CCurrentGameState::Get();
    std::string previous;
    // Counts up until the name is free: if the plain name and the one numbered 2 are both taken,
    // the war gets number 3.
    for (int n = 1;; ++n)
    {
        CLocalisedText text(normal ? "NORMAL_WAR_NAME" : "AGRESSION_WAR_NAME");
        text.SetParameter("FIRST", first.GetAdjective());
        text.SetParameter("SECOND", second.GetAdjective());
        text.SetParameter("TARGET", CCountryTag().GetAdjective());
        text.SetParameter("ORDER", GetOrderText(n));
        std::string name = text.Format(GetCurrentTextFormat());
        // A text without the order (a mod's, or a missing one) cannot be
        // told apart by it: the war shares the name rather than search on.
        if (!state.HasWarNamed(name) || name == previous)
        {
            m_Name = std::move(name);
            return;
        }
        previous = std::move(name);
    }
}

// Searches without inserting, so asking about a country leaves no empty mark behind.
int CWar::GetCallMark(int countryIndex) const
{
    const auto found = m_CallMarks.find(countryIndex);
    return found != m_CallMarks.end() ? found->second : 0;
}

// A country's status towards itself is never marked: a leaver is off the side
// before the marks are cleared, so its own mark would outlive the war, and a
// save, which holds no marks, could not bring it back.
void CWar::SetFightingTogether(const std::vector<CCountryTag>& side, const CCountryTag& tag, bool together)
{
    for (const CCountryTag& member : side)
    {
        if (member == tag)
            continue;
        // Both directions are marked, so either member's status gives the same answer about the
        // other.
        if (CDiplomacyStatus* status = StatusOf(member, tag))
            status->SetFightingTogether(together);
        if (CDiplomacyStatus* status = StatusOf(tag, member))
            status->SetFightingTogether(together);
    }
}

// Has to run before the newcomer is put on the side, since the front must still be the leader who
// is being displaced. Nothing is shown unless the local player is that leader or the newcomer.
void CWar::PostTakeOver(const CCountryTag& newcomer, bool attackers)
{
    const std::vector<CCountryTag>& side = attackers ? m_Attackers : m_Defenders;
    const std::vector<CCountryTag>& others = attackers ? m_Defenders : m_Attackers;
    const CCountryTag& local = CCurrentGameState::Get().GetLocalTag();
    const char* type = nullptr;
    CCountryTag first = local;
    // The displaced player is told about the newcomer. If the newcomer is the player instead, the
    // other message is used, but for an attacker only when there are already defenders to list.
    if (!side.empty() && IsLocalPlayerCountry(side.front()))
    {
        type = MESSAGE_ALLYTAKEOVER;
        first = newcomer;
    }
    else if ((!attackers || !others.empty()) && IsLocalPlayerCountry(newcomer))
        type = MESSAGE_ALLYTAKEOVERWE;
    else
        return;
    CMessageHandler& handler = CMessageHandler::GetInstance();
    CMessage message(handler.GetMessageType(type),
                     {{"MESSENGER", GetLocalisedText("MESSAGE_HEAD_MARS")},
                      {"TARGETLIST", JoinNames(others)},
                      {"ACTOR", newcomer.GetName()}},
                     nullptr, {}, {}, first, local);
    ShowMessage<CWar>(handler, this, nullptr, std::move(message));
}

// Settles who leads, then leaves the joining to JoinAttackers. A country already attacking is
// ignored, with no message and no history entry.
void CWar::AddAttacker(bool recordHistory, bool takeOver, const CCountryTag& tag)
{
    if (IsAttacker(tag))
        return;
    // A request to take over holds only for an empty side or one led by a puppet; a standing
    // leader keeps the front.
    if (!m_Attackers.empty() && !IsPuppet(m_Attackers.front()))
        takeOver = false;
    const CCountry* country = tag.GetCountry();
    const CFaction& faction = country != nullptr ? country->GetFaction() : CNullFaction::GetInstance();
    // The leader of a faction goes to the front even without a request, and even past a leader who
    // is no puppet. The null faction stands in for a missing country, so validity is the only test
    // needed.
    const bool leads = (faction.IsValid() && faction.GetFactionLeader() == tag) || takeOver;
    if (leads)
        PostTakeOver(tag, true);
    JoinAttackers(recordHistory, leads, tag);
}

// Does not check whether the country is already on the side; both callers do. Reading a save comes
// here directly to avoid the leadership rules of AddAttacker.
void CWar::JoinAttackers(bool recordHistory, bool first, const CCountryTag& tag)
{
    if (first)
        m_Attackers.insert(m_Attackers.begin(), tag);
    else
        m_Attackers.push_back(tag);
    // The newcomer is already in the list at this point; SetFightingTogether passes over the pair
    // it would form with itself.
    SetFightingTogether(m_Attackers, tag, true);
    if (recordHistory)
        RecordHistory(std::make_unique<CAddAttackerChange>(*this, tag));
    for (const CCountryTag& defender : m_Defenders)
    {
        const CDiplomacyStatus* ours = StatusOf(tag, defender);
        const CDiplomacyStatus* theirs = StatusOf(defender, tag);
        // Either direction is enough to find a war the pair already has. It is only logged: the
        // pair is moved to this war all the same.
        const CWar* other = ours != nullptr && ours->HasWar() ? ours->GetWar()
                            : theirs != nullptr && theirs->HasWar() ? theirs->GetWar()
                                                                    : nullptr;
        if (other != nullptr)
            LOG(LOG_CATEGORY_ERROR) << "Illegal AddAttacker:  " << tag.ToString() << " is already at war with "
                                    << defender.ToString() << " in " << other->GetName()
                                    << " when attempted to be added to " << m_Name << std::endl;
        // The statuses come first, so that the refresh and the AI event after them find the pair
        // already at war.
        SetWarOfPair(tag, defender, this);
        UpdateWarStatus(tag);
        UpdateWarStatus(defender);
        RaiseAIWarStarted(tag, defender);
    }
}

// Unlike attackers, a faction leader gets no preference here: the front is taken only on request,
// and only when nobody stands there.
void CWar::AddDefender(bool recordHistory, bool takeOver, const CCountryTag& tag)
{
    if (IsDefender(tag))
        return;
    const CCountryTag leader = m_Defenders.empty() ? CCountryTag() : m_Defenders.front();
    // A leader stands if the country exists and is no puppet. An empty side has none, so the first
    // defender may take over and PostTakeOver is called for it as well.
    const bool leaderStands = !m_Defenders.empty() &&
                              CCurrentGameState::Get().GetCountry(leader.GetIndex()) != nullptr && !IsPuppet(leader);
    if (!leaderStands && takeOver)
    {
        PostTakeOver(tag, false);
        m_Defenders.insert(m_Defenders.begin(), tag);
    }
    else
        m_Defenders.push_back(tag);
    SetFightingTogether(m_Defenders, tag, true);
    if (recordHistory)
        RecordHistory(std::make_unique<CAddDefenderChange>(*this, tag));
    for (const CCountryTag& attacker : m_Attackers)
    {
        SetWarOfPair(tag, attacker, this);
        UpdateWarStatus(tag);
        UpdateWarStatus(attacker);
        // The attacker is named first, as in JoinAttackers, though here the newcomer is the
        // defender.
        RaiseAIWarStarted(attacker, tag);
    }
}

void CWar::RemoveAttacker(bool recordHistory, const CCountryTag& tag)
{
    // A null record tells Leave to write no history. Attackers leave without the report on
    // unlinked pairs that RemoveDefender asks for.
    Leave(m_Attackers, m_Defenders, tag, recordHistory ? std::make_unique<CRemoveAttackerChange>(*this, tag) : nullptr,
          false);
}

void CWar::RemoveDefender(bool recordHistory, const CCountryTag& tag)
{
    Leave(m_Defenders, m_Attackers, tag, recordHistory ? std::make_unique<CRemoveDefenderChange>(*this, tag) : nullptr,
          true);
}

// One status in one direction is enough. With either side empty there is no pair and the answer is
// false.
bool CWar::IsFoughtByAnyPair() const
{
    for (const CCountryTag& attacker : m_Attackers)
        for (const CCountryTag& defender : m_Defenders)
        {
            const CDiplomacyStatus* ours = StatusOf(attacker, defender);
            const CDiplomacyStatus* theirs = StatusOf(defender, attacker);
            if ((ours != nullptr && ours->GetWar() == this) || (theirs != nullptr && theirs->GetWar() == this))
                return true;
        }
    return false;
}

// Writes every country out of the history and drops its goals and marks, but leaves the pairs' war
// links and the AI alone. It therefore fits only a war that no pair holds, which IsFoughtByAnyPair
// can tell.
void CWar::EndUnfought()
{
    const std::vector<CCountryTag> attackers = m_Attackers;
    const std::vector<CCountryTag> defenders = m_Defenders;
    for (const CCountryTag& attacker : attackers)
    {
        SetFightingTogether(m_Attackers, attacker, false);
        RemoveWarGoalsOf(attacker);
        RecordHistory(std::make_unique<CRemoveAttackerChange>(*this, attacker));
    }
    for (const CCountryTag& defender : defenders)
    {
        SetFightingTogether(m_Defenders, defender, false);
        RemoveWarGoalsOf(defender);
        RecordHistory(std::make_unique<CRemoveDefenderChange>(*this, defender));
    }
    // Cleared last: the marks above are taken off by walking the full sides, so emptying them
    // earlier would leave allies marked.
    m_Attackers.clear();
    m_Defenders.clear();
}

// Dates the entry with the current day, replacing any date it came with, and passes its ownership
// to the history.
void CWar::RecordHistory(std::unique_ptr<CWarHistoryEntry> entry)
{
    entry->SetDate(CCurrentGameState::Get().GetDate());
    m_History.AddEntry(std::move(entry));
}

// The shared way out for both sides. The tag is used long after the erase, so it must not refer to
// an element of the side. A country that is not on the side still goes through all the later
// steps.
void CWar::Leave(std::vector<CCountryTag>& side, const std::vector<CCountryTag>& others, const CCountryTag& tag,
                 std::unique_ptr<CWarHistoryEntry> record, bool reportUnlinked)
{
    const auto found = std::find(side.begin(), side.end(), tag);
    if (found != side.end())
        side.erase(found);
    // Cleared even where the two still fight together in another war.
    SetFightingTogether(side, tag, false);
    RemoveWarGoalsOf(tag);
    if (record)
        RecordHistory(std::move(record));
    for (const CCountryTag& other : others)
    {
        const CDiplomacyStatus* ours = StatusOf(tag, other);
        const CDiplomacyStatus* theirs = StatusOf(other, tag);
        // The report does not stop the removal; the pair is unlinked below either way.
        if (reportUnlinked &&
            ((ours != nullptr && ours->GetWar() != this) || (theirs != nullptr && theirs->GetWar() != this)))
            LOG(LOG_CATEGORY_ERROR) << "Illegal RemoveDefender:  " << tag.ToString() << " is not at war with "
                                    << other.ToString() << " in " << m_Name << std::endl;
        SetWarOfPair(tag, other, nullptr);
        UpdateWarStatus(tag);
        UpdateWarStatus(other);
        RaiseAIWarEnded(tag, other);
    }
}

// The goal is filed under the actor given by index. An invalid goal or one already held changes
// nothing, so neither of them restarts the waiting time.
void CWar::AddWarGoal(const CWarGoal& goal, int actorIndex)
{
    if (!goal.IsValidWithTrigger())
        return;
    // A goal the actor already holds in this war is not stated twice.
    std::vector<CWarGoal>& held = m_WarGoals[actorIndex];
    if (std::find(held.begin(), held.end(), goal) != held.end())
        return;
    held.push_back(goal);
    const CCountry* actor = CCurrentGameState::Get().GetCountry(actorIndex);
    if (CDiplomacyStatus* status = actor != nullptr ? actor->GetRelation(goal.GetRecipient().GetIndex()) : nullptr)
    {
        COrvDate next = CCurrentGameState::Get().GetDate();
        // The raw value counts thousandths, and the division drops the fraction: a raw 3500 gives
        // three months.
        next.AddMonths(CDefines::GetInstance().Get(EDiplomacyDefine::WARGOAL_ADD_COOLDOWN).GetRaw() / 1000);
        // The waiting time lies in the actor's status towards the recipient, so goals against
        // other countries are not delayed by it.
        status->SetNextWargoalDate(next);
    }
}

// A country without goals gets one shared empty list, so the map is not changed by asking. The
// reference points into the war's own data and shows later changes to it.
const std::vector<CWarGoal>& CWar::GetWarGoals(const CCountryTag& tag) const
{
    const auto found = m_WarGoals.find(tag.GetIndex());
    return found != m_WarGoals.end() ? found->second : NoGoals();
}

// Appends in the order of the side and does not clear the list, so the goals of both sides can be
// gathered in one.
void CWar::CollectAttackerWarGoals(std::vector<CWarGoal>& list) const
{
    for (const CCountryTag& tag : m_Attackers)
    {
        const std::vector<CWarGoal>& goals = GetWarGoals(tag);
        list.insert(list.end(), goals.begin(), goals.end());
    }
}

void CWar::CollectDefenderWarGoals(std::vector<CWarGoal>& list) const
{
    for (const CCountryTag& tag : m_Defenders)
    {
        const std::vector<CWarGoal>& goals = GetWarGoals(tag);
        list.insert(list.end(), goals.begin(), goals.end());
    }
}

// Looks at the goals of every holder, whichever side the holder is on.
bool CWar::HasWarGoalAgainst(const CCountryTag& tag) const
{
    for (const auto& [index, goals] : m_WarGoals)
        for (const CWarGoal& goal : goals)
            if (goal.GetRecipient() == tag)
                return true;
    return false;
}

// Removes goals in both directions: those the country holds and those others hold against it. Its
// entry stays in the map with an empty list, which counts as having no goals.
void CWar::RemoveWarGoalsOf(const CCountryTag& tag)
{
    m_WarGoals[tag.GetIndex()].clear();
    for (auto& [index, goals] : m_WarGoals)
        std::erase_if(goals, [&tag](const CWarGoal& goal) { return goal.GetRecipient() == tag; });
}

// Takes down the last war date of every status held by the country and by all its opponents,
// before linking can change them. Entries name holder and target instead of pointing at the
// status, which is looked up again when restoring.
std::vector<SLastWar> CWar::GetLastWarsAround(const CCountryTag& tag, bool attacker) const
{
    std::vector<CCountryTag> involved{tag};
    const std::vector<CCountryTag>& others = attacker ? m_Defenders : m_Attackers;
    involved.insert(involved.end(), others.begin(), others.end());
    std::vector<SLastWar> lastWars;
    // Targets are counted up from 0 until a country has no status for the index; that null is what
    // ends the loop.
    for (const CCountryTag& holder : involved)
        if (const CCountry* country = holder.GetCountry())
            for (int target = 0; const CDiplomacyStatus* status = country->GetRelation(target); ++target)
                lastWars.push_back({holder, target, status->GetLastWar(), status->HasWar()});
    return lastWars;
}

// Only the date is put back; the war links made in between stay. A status that can no longer be
// found is skipped.
void CWar::RestoreLastWars(const std::vector<SLastWar>& lastWars)
{
    for (const SLastWar& lastWar : lastWars)
        if (CDiplomacyStatus* status = lastWar.GetStatus())
            status->SetLastWar(lastWar.m_Date);
}

// The goal's own actor picks the list to search. The result tells whether an equal goal was found,
// and just one is taken out.
bool CWar::RemoveWarGoal(const CWarGoal& goal)
{
    const auto found = m_WarGoals.find(goal.GetActor().GetIndex());
    if (found == m_WarGoals.end())
        return false;
    std::vector<CWarGoal>& goals = found->second;
    const auto equal = std::find(goals.begin(), goals.end(), goal);
    if (equal == goals.end())
        return false;
    goals.erase(equal);
    return true;
}

// The first dated entry in the order of the history. With no dated entry the default date comes
// back, which GetCurrentRunningTimeInMonths takes as not begun.
COrvDate CWar::GetStartDate() const
{
    const auto& entries = m_History.GetEntries();
    const auto first = std::find_if(entries.begin(), entries.end(), [](const auto& entry) { return HasYear(*entry); });
    return first != entries.end() ? (*first)->GetDate() : DEFAULT_DATE;
}

// This is the date of the latest dated entry, so for a war still being fought it gives the last
// recorded change and not an end.
COrvDate CWar::GetEndDate() const
{
    const auto& entries = m_History.GetEntries();
    const auto last = std::find_if(entries.rbegin(), entries.rend(), [](const auto& entry) { return HasYear(*entry); });
    return last != entries.rend() ? (*last)->GetDate() : DEFAULT_DATE;
}

void CWar::RemoveFutureHistory()
{
    m_History.DropEntriesAfter(CCurrentGameState::Get().GetDate());
}

int CWar::GetCurrentRunningTimeInMonths() const
{
    const COrvDate start = GetStartDate();
    if (start == DEFAULT_DATE)
        return 0;
    const COrvDate& now = CCurrentGameState::Get().GetDate();
    // Counts calendar months and ignores days: from month 11 of year 5 to month 2 of year 6 is 74
    // - 71 = 3, and the last day of one month to the first of the next is already 1.
    return (now.GetYear() * 12 + now.GetMonthOfYear()) - (start.GetYear() * 12 + start.GetMonthOfYear());
}

bool CWar::IsAttacker(const CCountryTag& tag) const
{
    return Contains(m_Attackers, tag);
}

bool CWar::IsDefender(const CCountryTag& tag) const
{
    return Contains(m_Defenders, tag);
}

void CWar::WriteMembers(CWriter& writer) const
{
    // Written first, so that messages logged while reading the later members can name the war.
    writer.WriteStringMember(TOKEN_name, m_Name);
    writer.WriteBool(TOKEN_limited, m_Limited);
    for (const CCountryTag& tag : m_Attackers)
        WriteTag(writer, TOKEN_attacker, tag);
    for (const CCountryTag& tag : m_Defenders)
        WriteTag(writer, TOKEN_defender, tag);
    // Written only when set; a save without the key leaves the member at its initial value.
    if (m_RevolutionaryWar)
        writer.WriteBool(TOKEN_revolutionary_war, true);
    writer.WriteStringMember(TOKEN_action, m_Action.ToString());
    WriteTag(writer, TOKEN_original_attacker, m_OriginalAttacker);
    WriteTag(writer, TOKEN_original_defender, m_OriginalDefender);
    // Written as one flat list. ReadWarGoal sorts the goals back by the actor each of them names.
    for (const auto& [index, goals] : m_WarGoals)
        for (const CWarGoal& goal : goals)
            writer.WriteObjectMember(TOKEN_war_goal, goal);
    // The unanswered calls to arms, which refuse a second call and drop the
    // pending one at the next day's pruning.
    for (const auto& [index, mark] : m_CallMarks)
        if (mark != 0)
            if (const CCountry* country = CCurrentGameState::Get().GetCountry(index))
                WriteTag(writer, TOKEN_call_ally, country->GetTag());
    if (!m_History.IsEmpty())
        writer.WriteObjectMember(TOKEN_history, m_History);
}

bool CWar::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_name: reader.ReadString(m_Name); return true;
    case TOKEN_target: m_Target = CCountryTag::FromText(ReadText(reader)); return true;
    case TOKEN_history: reader.ReadBlock(m_History); return true;
    case TOKEN_attacker: ReadSideMember(reader, true); return true;
    case TOKEN_defender: ReadSideMember(reader, false); return true;
    case TOKEN_action: m_Action.FromString(ReadText(reader)); return true;
    case TOKEN_revolutionary_war: reader.ReadBool(m_RevolutionaryWar); return true;
    case TOKEN_limited: reader.ReadBool(m_Limited); return true;
    case TOKEN_war_goal: ReadWarGoal(reader); return true;
    case TOKEN_original_attacker: m_OriginalAttacker = CCountryTag::FromText(ReadText(reader)); return true;
    case TOKEN_original_defender: m_OriginalDefender = CCountryTag::FromText(ReadText(reader)); return true;
    // The save holds only the country, so every mark comes back as 1, whatever number it had
    // before. A tag with index 0 is passed over.
    case TOKEN_call_ally:
        if (const CCountryTag tag = CCountryTag::FromText(ReadText(reader)); tag.GetIndex() != 0)
            SetCallMark(tag.GetIndex(), 1);
        return true;
    // The value has to be skipped, or its contents would be read as members of the war.
    default:
        LOG(LOG_CATEGORY_ERROR) << "Unknown statement " << reader.GetKeyText() << " in war -" << m_Name << std::endl;
        reader.SkipValue();
        return true;
    }
}

// A war read from a save links its statuses again; the last war they hold
// was saved with them and is not the day of the reading.
void CWar::ReadSideMember(CReader& reader, bool attacker)
{
    const std::string text = ReadText(reader);
    const CCountryTag tag = CCountryTag::FromText(text);
    if (!tag.IsValid())
    {
        LOG(LOG_CATEGORY_ERROR) << "Unknown country tag for " << (attacker ? "attacker " : "defender ") << text
                                << " in war - " << m_Name << std::endl;
        return;
    }
    // On both sides the country would be at war with itself.
    if (attacker ? IsDefender(tag) : IsAttacker(tag))
    {
        LOG(LOG_CATEGORY_ERROR) << "Dropped " << (attacker ? "attacker " : "defender ") << text << " in war - "
                                << m_Name << " (" << reader.GetPath() << ", line " << reader.GetLine()
                                << "): it is on the other side already" << std::endl;
        return;
    }
    // Must be taken before the country joins, because linking it sets the statuses' war anew.
    const std::vector<SLastWar> lastWars = GetLastWarsAround(tag, attacker);
    // In the saved order: a faction leader that joined behind others stays
    // behind them.
    if (attacker)
    {
        // JoinAttackers does not look for duplicates, so a repeated attacker is dropped here
        // without a message. AddDefender makes that check itself, and without a request to take
        // over it appends at the end.
        if (!IsAttacker(tag))
            JoinAttackers(false, false, tag);
    }
    else
        AddDefender(false, false, tag);
    RestoreLastWars(lastWars);
}

// Takes the goal as saved: unlike AddWarGoal it tests no trigger, looks for no duplicate and sets
// no new waiting time.
void CWar::ReadWarGoal(CReader& reader)
{
    CWarGoal goal;
    reader.ReadBlock(goal);
    // The actor's index is the key the goal is filed under, so a goal without a valid actor has no
    // place to go.
    if (!goal.GetActor().IsValid())
    {
        LOG(LOG_CATEGORY_ERROR) << "Dropped a war goal without an actor country in war - " << m_Name << std::endl;
        return;
    }
    m_WarGoals[goal.GetActor().GetIndex()].push_back(goal);
}
