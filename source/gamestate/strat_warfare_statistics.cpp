// The war-loss statistics of the human players' countries: their sets, the
// daily roll, the check of who plays each country and the saved block.

#include "gamestate/strat_warfare_statistics.h"

#include "country/country.h"
#include "country/country_database.h"
#include "diplomacy/diplomacy_status.h"
#include "gamestate/game_state.h"
#include "maths/state_hash.h"
#include "persistence/keywords.h"
#include "persistence/persistent.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"

#include <string>

namespace
{
// A missing relation counts as peace, so DailyUpdate ends an open record whose enemy has none.
bool IsAtWarWith(const CCountry& country, int enemyIndex)
{
    const CDiplomacyStatus* status = country.GetRelation(enemyIndex);
    return status != nullptr && status->HasWar();
}

void LogDropped(const CReader& reader, const std::string& what)
{
    LOG(LOG_CATEGORY_ERROR) << "War-loss statistics in \"" << reader.GetPath() << "\" near line "
                            << reader.GetLine() << ": " << what << std::endl;
}
} // namespace

CStratWarfareRecord* CStratWarfareSet::FindRecord(int countryIndex)
{
    const auto it = m_Records.find(countryIndex);
    return it != m_Records.end() ? &it->second : nullptr;
}

// An ended record gives null, which is what stops bookings after a peace until DailyUpdate reopens
// the record.
SStratWarfareSample* CStratWarfareSet::FindRecordingSample(int enemyIndex, int category)
{
    CStratWarfareRecord* record = FindRecord(enemyIndex);
    if (record == nullptr || record->IsEnded())
        return nullptr;
    return record->GetRecordingSample(category);
}

void CStratWarfareSet::Open(const CCountryTag& enemy, const COrvDate& today)
{
    // An enemy with a record keeps it, ended or not; bringing an ended one back is left to
    // DailyUpdate.
    if (enemy.GetIndex() > 0 && !HasRecord(enemy.GetIndex()))
        m_Records.emplace(enemy.GetIndex(), CStratWarfareRecord(enemy, today));
}

void CStratWarfareSet::Fill(const CCountry& player, const COrvDate& today)
{
    for (const CCountryTag& enemy : player.GetCurrentAtWarWith())
        Open(enemy, today);
}

// An open record is rolled before it is ended, so its sums are carried to the longer scales once
// more when peace is noticed. If peace is seen on day 5, the record rolls and ends on day 5; war
// seen again on day 9 zeroes its samples and starts it on day 9 without a roll. A peace made and
// broken between two updates goes unseen.
void CStratWarfareSet::DailyUpdate(const CCountry& player, const COrvDate& today)
{
    for (auto& [index, record] : m_Records)
    {
        const bool atWar = IsAtWarWith(player, index);
        if (!record.IsEnded())
        {
            record.Roll();
            if (!atWar)
                record.End(today);
        }
        else if (atWar)
            record.Reopen(today);
    }
    // New enemies come last, so their records are not rolled on the day they open.
    Fill(player, today);
}

void CStratWarfareSet::Write(CWriter& writer) const
{
    // The player must be written first, as this key opens a set on reading and what follows
    // belongs to that set until the next such key.
    writer.WriteStringMember(TOKEN_player, m_Player.GetLetters());
    writer.WriteInt(TOKEN_machineid, m_PlayerId);
    writer.WriteInt(TOKEN_count, static_cast<int>(m_Records.size()));
    for (const auto& [index, record] : m_Records)
    {
        writer.WriteMemberNameText(record.GetEnemy().GetLetters());
        writer.BeginBlock();
        record.Write(writer);
        writer.EndBlock();
    }
}

void CStratWarfareSet::ReadRecord(CReader& reader, std::string_view key, const COrvDate& today)
{
    const CCountryTag enemy = CCountryDataBase::GetInstance().GetTag(key);
    // A dropped record's value must still be skipped, or the reader would go on inside it and take
    // its members for those of the statistics block.
    if (enemy.GetIndex() <= 0 || HasRecord(enemy.GetIndex()))
    {
        LogDropped(reader, "the record \"" + std::string(key) +
                               (enemy.GetIndex() <= 0 ? "\" names no country" : "\" repeats an enemy") +
                               " and is dropped");
        reader.SkipValue();
        return;
    }
    CStratWarfareRecord record(enemy, today);
    record.Read(reader, today);
    m_Records.emplace(enemy.GetIndex(), std::move(record));
}

void CStratWarfareSet::Hash(CStateHash& hash) const
{
    hash.AddInt(m_Player.GetIndex());
    hash.AddInt(m_PlayerId);
    hash.AddValue(m_Records.size());
    for (const auto& [index, record] : m_Records)
    {
        hash.AddInt(index);
        hash.AddFlag(record.IsEnded());
        hash.AddInt(record.GetStartDate().GetHours());
        // The end date counts only once the war is over: a record read
        // back without one holds another.
        hash.AddInt(record.IsEnded() ? record.GetEndDate().GetHours() : 0);
        hash.AddInt(record.GetYears());
        for (int category = 0; category < CStratWarfareRecord::CATEGORY_COUNT; ++category)
            for (int scale = 0; scale < CStratWarfareRecord::SCALE_COUNT; ++scale)
            {
                const CStratWarfareContainer& container = record.GetContainer(category, scale);
                // The offset and the full flag steer the next roll, so containers with equal
                // samples but another position must not count as the same state.
                hash.AddPair(container.GetOffset(), container.IsFull() ? 1 : 0);
                for (const SStratWarfareSample& sample : container.GetSamples())
                    hash.AddFixed64List(sample.m_Columns);
            }
    }
}

namespace
{
// The player of each country humans play, by country index: its primary
// player, else the first in the list.
std::map<int, int> FindCountryPlayers(const CGameState& state)
{
    std::map<int, int> players;
    // The first pass takes primary players, the second fills the countries left over. With players
    // 3 and 7 on one country and 7 primary, the first pass enters 7 and the second leaves it
    // there.
    for (const bool primary : {true, false})
        for (const CHumanPlayer& player : state.GetHumanPlayers())
        {
            const int index = player.GetCountry().GetIndex();
            if (index > 0 && player.IsPrimaryLocal() == primary && players.count(index) == 0)
                players.emplace(index, player.GetId());
        }
    return players;
}
} // namespace

// The same player keeps the country's set. Another player starts anew, with records for the wars
// now on and the earlier losses gone. Sets of countries that no human plays any more are not
// removed here.
void CStratWarfareStatistics::CheckPlayer(const CGameState& state)
{
    for (const auto& [index, playerId] : FindCountryPlayers(state))
    {
        const CCountry* country = state.GetCountry(index);
        if (country == nullptr)
            continue;
        const auto it = m_Sets.find(index);
        if (it != m_Sets.end() && it->second.GetPlayerId() == playerId)
            continue;
        // The old set must go before the new one is added, since emplace leaves an existing key
        // untouched.
        if (it != m_Sets.end())
            m_Sets.erase(it);
        CStratWarfareSet& set = m_Sets.emplace(index, CStratWarfareSet(country->GetTag(), playerId)).first->second;
        set.Fill(*country, state.GetDate());
        m_Changed = true;
    }
}

void CStratWarfareStatistics::DailyUpdate(const CGameState& state)
{
    for (auto& [index, set] : m_Sets)
        if (const CCountry* country = state.GetCountry(index))
            set.DailyUpdate(*country, state.GetDate());
}

// The pointer holds until its set is erased, which CheckPlayer does when another player takes the
// country.
CStratWarfareSet* CStratWarfareStatistics::FindSet(int countryIndex)
{
    const auto it = m_Sets.find(countryIndex);
    return it != m_Sets.end() ? &it->second : nullptr;
}

const CStratWarfareSet* CStratWarfareStatistics::FindSet(int countryIndex) const
{
    const auto it = m_Sets.find(countryIndex);
    return it != m_Sets.end() ? &it->second : nullptr;
}

bool CStratWarfareStatistics::HasRecord(int playerIndex, int enemyIndex) const
{
    const CStratWarfareSet* set = FindSet(playerIndex);
    return set != nullptr && set->HasRecord(enemyIndex);
}

void CStratWarfareStatistics::Write(CWriter& writer) const
{
    for (const auto& [index, set] : m_Sets)
        set.Write(writer);
}

namespace
{
// The block's members in their order: each "player" opens a set (none for
// a tag of no country or of a country read before, whose records are
// skipped), "machineid" names its player, "count" is compared with the
// records read and every other key is a record of the open set.
class CStatisticsBlock : public CPersistent
{
public:
    CStatisticsBlock(std::map<int, CStratWarfareSet>& sets, const COrvDate& today) : m_Sets(sets), m_Today(today) {}

    bool ReadMember(CReader& reader, int token) override
    {
        switch (token)
        {
        case TOKEN_player: OpenSet(reader); return true;
        case TOKEN_machineid:
            if (m_Set != nullptr)
                m_Set->SetPlayerId(reader.ReadInt());
            else
                reader.SkipValue();
            return true;
        case TOKEN_count: m_Count = reader.ReadInt(); return true;
        default: break;
        }
        // With no open set, the records of a dropped country are passed over here. A plain value
        // under an unknown key cannot be a record and is skipped too.
        if (m_Set == nullptr || !reader.IsValueBlock())
        {
            reader.SkipValue();
            return true;
        }
        m_Set->ReadRecord(reader, reader.GetKeyText(), m_Today);
        return true;
    }

    void Finish(const CReader& reader) { CloseSet(reader); }

private:
    void OpenSet(CReader& reader)
    {
        // The previous set is closed while its count is still at hand. After a dropped tag no set
        // is open, so the members up to the next player key are not stored.
        CloseSet(reader);
        const std::string letters = reader.ReadString();
        const CCountryTag tag = CCountryDataBase::GetInstance().GetTag(letters);
        if (tag.GetIndex() <= 0 || m_Sets.count(tag.GetIndex()) != 0)
        {
            LogDropped(reader, "the records of \"" + letters + "\" are dropped");
            return;
        }
        // A std::map does not move its elements, so the pointer holds while further sets are
        // added. NO_PLAYER stands until "machineid" is read; CheckPlayer replaces a set whose id
        // differs from the present player's.
        m_Set = &m_Sets.emplace(tag.GetIndex(), CStratWarfareSet(tag, CHumanPlayer::NO_PLAYER)).first->second;
    }

    void CloseSet(const CReader& reader)
    {
        // A count of -1 means that none was read. A mismatch is logged and the records stay; those
        // dropped by ReadRecord show up here as a shortfall.
        if (m_Set != nullptr && m_Count >= 0 && static_cast<std::size_t>(m_Count) != m_Set->GetRecords().size())
            LogDropped(reader, "\"" + m_Set->GetPlayer().ToString() + "\" counts " + std::to_string(m_Count) +
                                   " records and holds " + std::to_string(m_Set->GetRecords().size()));
        m_Set = nullptr;
        m_Count = -1;
    }

    std::map<int, CStratWarfareSet>& m_Sets;
    const COrvDate& m_Today;
    CStratWarfareSet* m_Set = nullptr;
    int m_Count = -1;
};
} // namespace

// Sets already held are not cleared, and a saved set of the same country is then dropped, so the
// object must be empty to take over all the saved sets.
void CStratWarfareStatistics::Read(CReader& reader, const COrvDate& today)
{
    CStatisticsBlock block(m_Sets, today);
    if (reader.IsValueBlock())
        reader.ReadBlock(block);
    else
        reader.SkipValue();
    // No player key follows the last set, so it is closed here to have its count compared.
    block.Finish(reader);
    m_Changed = true;
}

void CStratWarfareStatistics::Hash(CStateHash& hash) const
{
    hash.AddValue(m_Sets.size());
    for (const auto& [index, set] : m_Sets)
        set.Hash(hash);
}
