#pragma once
// War history: the dated changes of one war (its name, its limited flag, the
// countries joining and leaving either side, the war goals added), read from
// a war file of the history folder or from the war's block of a saved game,
// and the index that lists the entries of every historical war in date
// order for the history database's walk.

#include "diplomacy/war_goal.h"
#include "gamestate/history.h"
#include "persistence/country_tag.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CDiplomacyStatus;
class CWar;
class CWarHistoryEntry;
class CWarIndex;

// The last war that one country's status towards another holds, and whether
// it is at war: joining and leaving a war stamp the last war of every status
// at war of the country and of the other side.
struct SLastWar
{
    CCountryTag m_Holder;
    int m_Target;
    COrvDate m_Date;
    bool m_AtWar;

    // Null when the holder or the target is no country.
    CDiplomacyStatus* GetStatus() const;
};

class CWarHistory : public CHistoryContainer
{
public:
    explicit CWarHistory(CWar* war) : m_War(war) {}
    CWar* GetWar() const { return m_War; }
    bool KeepsEntryDates() const override { return true; }
    // While set, every entry read is listed in the index too: the loader's
    // war files. A war read from a saved game lists nothing.
    void SetIndex(CWarIndex* index) { m_Index = index; }
    // name, limited_war, add_attacker, rem_attacker, add_defender,
    // rem_defender and war_goal; other keys are dropped without a word.
    void ReadEntry(const COrvDate& date, CReader& reader, int token) override;

private:
    void AddWarEntry(std::unique_ptr<CWarHistoryEntry> entry, const COrvDate& date);
    void ReadSideEntry(const COrvDate& date, CReader& reader, int token);
    void ReadWarGoal(const COrvDate& date, CReader& reader);
    // The war's name for messages: the last name read, else the war's own.
    const std::string& GetNameForMessages() const;

    CWar* m_War;
    CWarIndex* m_Index = nullptr;
    std::string m_LastNameRead;
};

class CWarHistoryEntry : public CHistoryEntry
{
public:
    explicit CWarHistoryEntry(CWar& war) : m_War(&war) {}
    CWar& GetWar() const { return *m_War; }

private:
    CWar* m_War;
};

class CNameChange : public CWarHistoryEntry
{
public:
    CNameChange(CWar& war, std::string name) : CWarHistoryEntry(war), m_Name(std::move(name)) {}
    int GetType() const override;
    void Execute(bool forward) override;
    void WriteMembers(CWriter& writer) const override;

private:
    std::string m_Name;
    std::string m_Old;
};

class CChangeLimited : public CWarHistoryEntry
{
public:
    CChangeLimited(CWar& war, std::uint8_t limited) : CWarHistoryEntry(war), m_Limited(limited) {}
    int GetType() const override;
    void Execute(bool forward) override;
    // "yes" or "no".
    void WriteMembers(CWriter& writer) const override;

private:
    std::uint8_t m_Limited;
    std::uint8_t m_Old = 0;
};

// A country joining or leaving one side. Joining and leaving also stamp the
// last war on the statuses of the countries at war and take war goals away;
// the apply remembers both, so that the undo gives back exactly the world
// before. A join of a country on the side already, or a leave of one not on
// it, is undone without a change of the side. A change of the null country
// (a tag that named none) is kept and written, but changes no war.
class CSideChange : public CWarHistoryEntry
{
public:
    int GetType() const override;
    void Execute(bool forward) override;
    // The key and the tag's letters.
    void WriteMembers(CWriter& writer) const override;
    const CCountryTag& GetCountry() const { return m_Country; }

protected:
    CSideChange(CWar& war, const CCountryTag& country, bool attackers, bool joins)
        : CWarHistoryEntry(war), m_Country(country), m_Attackers(attackers), m_Joins(joins)
    {
    }

private:
    void Change(bool join) const;
    bool IsOnSide() const;
    // Changes the war, remembering what the undo must give back.
    void Apply();
    void Restore() const;

    CCountryTag m_Country;
    bool m_Attackers;
    bool m_Joins;
    bool m_SideChanged = false;
    std::vector<SLastWar> m_LastWars;
    std::map<int, std::vector<CWarGoal>> m_WarGoals;
};

class CAddAttackerChange : public CSideChange
{
public:
    CAddAttackerChange(CWar& war, const CCountryTag& country) : CSideChange(war, country, true, true) {}
};

class CRemoveAttackerChange : public CSideChange
{
public:
    CRemoveAttackerChange(CWar& war, const CCountryTag& country) : CSideChange(war, country, true, false) {}
};

class CAddDefenderChange : public CSideChange
{
public:
    CAddDefenderChange(CWar& war, const CCountryTag& country) : CSideChange(war, country, false, true) {}
};

class CRemoveDefenderChange : public CSideChange
{
public:
    CRemoveDefenderChange(CWar& war, const CCountryTag& country) : CSideChange(war, country, false, false) {}
};

// Adds a copy of the goal for its actor; the undo takes an equal goal away
// again and gives the actor back its date of the next war goal.
class CAddWarGoalChange : public CWarHistoryEntry
{
public:
    CAddWarGoalChange(CWar& war, const CWarGoal& goal) : CWarHistoryEntry(war), m_Goal(goal) {}
    int GetType() const override;
    void Execute(bool forward) override;
    void WriteMembers(CWriter& writer) const override;
    const CWarGoal& GetGoal() const { return m_Goal; }

private:
    CWarGoal m_Goal;
    bool m_Added = false;
    COrvDate m_OldNextWargoalDate;
};

// Every entry of every historical war in date order; the wars' own histories
// own the entries.
class CWarIndex
{
public:
    void Add(CWarHistoryEntry* entry) { InsertInDateOrder(m_Entries, entry); }
    void ExecuteBetween(const COrvDate& from, const COrvDate& to) { ExecuteEntriesBetween(m_Entries, from, to); }
    // Forgets the entries of the wars, before the wars leave the history.
    void RemoveEntriesOf(const std::vector<const CWar*>& wars);
    void Clear() { m_Entries.clear(); }
    int GetEntryCount() const { return static_cast<int>(m_Entries.size()); }

private:
    std::vector<CWarHistoryEntry*> m_Entries;
};
