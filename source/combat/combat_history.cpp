// The week-long history of ended battles.

#include "combat/combat_history.h"

#include "combat/combat.h"
#include "combat/combatant.h"
#include "country/country.h"
#include "country/country_database.h"
#include "map/province.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"

namespace
{
// Keeps ended battles as small records that outlive the battle itself, saves and loads them, and
// forgets them after a week. New records go to the tail, whether they come from AddEntry or from a
// loaded block, while Purge removes from the head only, so the purge counts on entries standing in
// date order. The list holds plain pointers that it owns: a record is freed by Clear, by DropHead,
// or by ReadMember when the check rejects it before it is appended.
constexpr int WEEK_HOURS = 7 * COrvDate::HOURS_PER_DAY;

// A tag of the country database; "---" for letters it does not know.
CCountryTag ReadTag(CReader& reader)
{
    const std::string letters = reader.ReadString();
    const CCountryTag tag = CCountryDataBase::GetInstance().GetTag(letters);
    return tag.IsValid() ? tag : CCountryTag();
}
} // namespace

// Takes the province's number instead of a pointer to the battle, so the entry stays usable once
// the battle is deleted. A battle without a location is stored with 0.
CCombatHistoryEntry::CCombatHistoryEntry(const CCombat& battle, const COrvDate& date)
    : m_EndDate(date),
      m_Kind(battle.GetKind()),
      m_Attacker(FirstCountry(battle.GetAttacker())),
      m_Defender(FirstCountry(battle.GetDefender())),
      m_Convoy(battle.IsResolvedAtOnce()),
      m_Location(battle.GetLocation() != nullptr ? battle.GetLocation()->GetProvinceID() : 0)
{
}

void CCombatHistoryEntry::WriteMembers(CWriter& writer) const
{
    writer.WriteInt(TOKEN_location, m_Location);
    writer.WriteStringMember(TOKEN_attacker, m_Attacker.GetLetters());
    writer.WriteStringMember(TOKEN_defender, m_Defender.GetLetters());
    writer.WriteStringMember(TOKEN_end_date, m_EndDate.ToString());
    // Written only when true; an entry read without it keeps the default of false.
    if (m_Convoy)
        writer.WriteBool(TOKEN_convoy, true);
    writer.WriteInt(TOKEN_type, m_Kind);
}

bool CCombatHistoryEntry::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_type: reader.ReadInt(m_Kind); return true;
    case TOKEN_location: reader.ReadInt(m_Location); return true;
    case TOKEN_end_date: m_EndDate.FromString(reader.ReadString()); return true;
    case TOKEN_attacker: m_Attacker = ReadTag(reader); return true;
    case TOKEN_defender: m_Defender = ReadTag(reader); return true;
    case TOKEN_convoy: reader.ReadBool(m_Convoy); return true;
    default: return false;
    }
}

bool CCombatHistoryEntry::ConcernsCountry(int countryIndex) const
{
    if (m_Attacker.GetIndex() == countryIndex)
        return true;
    // Without a lookup, or without a country for the index, only the direct comparisons with the
    // two tags can give true.
    const CCountryLookup* countries = CCountryTag::GetCountryLookup();
    const CCountry* country = countries != nullptr ? countries->GetCountryByIndex(countryIndex) : nullptr;
    if (country != nullptr && m_Attacker.IsValid() && !m_Attacker.IsRebel())
    {
        if (country->IsMasterOrPuppetOf(m_Attacker))
            return true;
        // Fighting a war on the attacker's side.
        if (country->IsWarPartnerOf(m_Attacker) && !country->IsEnemy(m_Attacker))
            return true;
    }
    if (m_Defender.GetIndex() == countryIndex)
        return true;
    return country != nullptr && m_Defender.IsValid() &&
           (country->IsEnemy(m_Defender) || country->IsWarPartnerOf(m_Defender));
}

CCombatHistory::~CCombatHistory()
{
    Clear();
}

void CCombatHistory::Clear()
{
    // The nodes stay in place while their entries are deleted, so the walk remains valid;
    // RemoveAll then discards the dangling pointers.
    for (CCombatHistoryEntry* entry : m_Entries)
        delete entry;
    m_Entries.RemoveAll();
}

void CCombatHistory::WriteMembers(CWriter& writer) const
{
    if (m_Entries.IsEmpty())
        return;
    writer.WriteMemberName(TOKEN_history);
    writer.BeginBlock();
    for (const CCombatHistoryEntry* entry : m_Entries)
        entry->Write(writer);
    writer.EndBlock();
}

bool CCombatHistory::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_history)
        return false;
    // Each opening brace met here starts one entry, and read entries are added behind those
    // already held. The closing brace is consumed, but the end of the input also ends the list, so
    // a truncated block keeps what was read so far.
    for (;;)
    {
        const int next = reader.Peek();
        if (next == TOKEN_CLOSE_BRACE)
        {
            reader.Take();
            return true;
        }
        if (next == TOKEN_END_OF_INPUT)
            return true;
        reader.NextMember();
        // Anything but a block is reported and its value skipped, so that one stray item does not
        // cost the entries after it.
        if (next != TOKEN_OPEN_BRACE)
        {
            reader.ReportUnexpected();
            reader.SkipValue();
            continue;
        }
        auto* entry = new CCombatHistoryEntry();
        entry->Read(reader);
        // The entry is still owned by this function here: it must be either deleted or appended.
        // The log line reads it, so the deletion comes after.
        if (m_Check && !m_Check(*entry))
        {
            LOG(LOG_CATEGORY_GAME) << "Combat history: an entry of kind " << entry->GetKind() << " at location "
                                   << entry->GetLocation() << " dropped (" << reader.GetPath() << ", line "
                                   << reader.GetLine() << ")" << std::endl;
            delete entry;
            continue;
        }
        Append(entry);
    }
}

void CCombatHistory::Append(CCombatHistoryEntry* entry)
{
    m_Entries.AddTail(entry);
}

// The returned reference holds only until the entry is purged or the history cleared.
CCombatHistoryEntry& CCombatHistory::AddEntry(const CCombat& battle, const COrvDate& now)
{
    auto* entry = new CCombatHistoryEntry(battle, now);
    Append(entry);
    return *entry;
}

// The list must not be empty, as the head is used unchecked; Purge tests this before each call.
// The pointer is taken out first because the node is gone after RemoveNode.
void CCombatHistory::DropHead()
{
    CList<CCombatHistoryEntry*>::CNode* head = m_Entries.GetHead();
    CCombatHistoryEntry* entry = head->GetValue();
    m_Entries.RemoveNode(head);
    delete entry;
}

void CCombatHistory::Purge(const COrvDate& now)
{
    while (!m_Entries.IsEmpty() && m_Entries.GetHead()->GetValue()->GetEndDate().GetHours() > now.GetHours())
        DropHead();
    // An entry exactly a week old stays: with now at hour 1000, one of hour 832 is kept and one of
    // hour 831 is dropped. The loop stops at the first entry it keeps, whatever lies behind it.
    while (!m_Entries.IsEmpty() &&
           m_Entries.GetHead()->GetValue()->GetEndDate().GetHours() < now.GetHours() - WEEK_HOURS)
        DropHead();
}
