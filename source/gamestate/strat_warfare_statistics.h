#pragma once
// What their wars cost the human players' countries: for every country a
// human plays, one war record per enemy (naval, air and land losses of both
// sides at three time scales). Every machine keeps the sets of all human
// players' countries alike, filled by the same executed hours, so that the
// saves and hashes of one game agree; the screens show the local player's.

#include "gamestate/strat_warfare_record.h"
#include "persistence/country_tag.h"

#include <map>

class CCountry;
class CGameState;
class CReader;
class CStateHash;
class CWriter;

// The records of one human player's country, kept until another player
// takes the country.
class CStratWarfareSet
{
public:
    CStratWarfareSet(const CCountryTag& player, int playerId) : m_Player(player), m_PlayerId(playerId) {}

    const CCountryTag& GetPlayer() const { return m_Player; }
    int GetPlayerId() const { return m_PlayerId; }
    // By ascending enemy index.
    const std::map<int, CStratWarfareRecord>& GetRecords() const { return m_Records; }
    bool HasRecord(int countryIndex) const { return m_Records.count(countryIndex) != 0; }
    CStratWarfareRecord* FindRecord(int countryIndex);
    // The sample that recordings against the enemy go to: none when the
    // enemy has no record or an ended one.
    SStratWarfareSample* FindRecordingSample(int enemyIndex, int category);

    // A record against the enemy, dated today, unless there is one.
    void Open(const CCountryTag& enemy, const COrvDate& today);
    // A record, dated today, for every country at war with the player's
    // that has none yet.
    void Fill(const CCountry& player, const COrvDate& today);
    // Open records roll and close when the war is over; closed ones reopen
    // with a new war; new wars get records.
    void DailyUpdate(const CCountry& player, const COrvDate& today);

    // "player", "machineid", "count", then one block per record keyed by
    // the enemy's tag.
    void Write(CWriter& writer) const;
    // A record block keyed by the text: dropped when the text names no
    // country or a country that already has a record.
    void ReadRecord(CReader& reader, std::string_view key, const COrvDate& today);
    void SetPlayerId(int id) { m_PlayerId = id; }
    void Hash(CStateHash& hash) const;

private:
    CCountryTag m_Player;
    int m_PlayerId;
    std::map<int, CStratWarfareRecord> m_Records;
};

class CStratWarfareStatistics
{
public:
    void Clear() { m_Sets.clear(); }

    // Per country a human plays: a set for its player, made and filled when
    // the country has none or another player's (then the changed mark is
    // set). A country no human plays keeps its set.
    void CheckPlayer(const CGameState& state);
    void DailyUpdate(const CGameState& state);

    const std::map<int, CStratWarfareSet>& GetSets() const { return m_Sets; }
    std::map<int, CStratWarfareSet>& GetSets() { return m_Sets; }
    CStratWarfareSet* FindSet(int countryIndex);
    const CStratWarfareSet* FindSet(int countryIndex) const;
    bool HasRecord(int playerIndex, int enemyIndex) const;

    // Set when a set was made for a new player or the sets were read; the
    // window reads and clears it. Neither saved nor hashed.
    bool IsChanged() const { return m_Changed; }
    void SetChanged(bool changed) { m_Changed = changed; }

    // The sets by ascending country index, each from its "player".
    void Write(CWriter& writer) const;
    // The block's members as they come; see the source for what is checked.
    void Read(CReader& reader, const COrvDate& today);
    void Hash(CStateHash& hash) const;

private:
    std::map<int, CStratWarfareSet> m_Sets;
    bool m_Changed = false;
};
