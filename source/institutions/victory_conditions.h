#pragma once
// Victory conditions: each faction's named conditions from
// "faction_aims.txt", some primary. Before a game a faction's conditions are
// chosen (its primary ones and random others up to a number); every day the
// chosen ones are checked, and the first faction to fulfil the number to win
// wins the game. The choices and whether the game was won are saved.

#include "persistence/persistent.h"
#include "rules/date.h"
#include "script/trigger.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class CFaction;
class CReader;
class CStateHash;

class CVictoryCondition : public CPersistent
{
public:
    explicit CVictoryCondition(std::string name);
    void WriteMembers(CWriter&) const override {}
    // trigger and primary; any other key is skipped whole without a message.
    bool ReadMember(CReader& reader, int token) override;
    void PostRead() override {}

    const std::string& GetName() const { return m_Name; }
    const CAndTrigger& GetTrigger() const { return m_Trigger; }
    const COrvDate& GetDate() const { return m_Date; }
    void SetDate(const COrvDate& date) { m_Date = date; }
    bool IsFulfilled() const { return m_Fulfilled; }
    void SetFulfilled(bool fulfilled) { m_Fulfilled = fulfilled; }
    bool IsChosen() const { return m_Chosen; }
    void SetChosen(bool chosen) { m_Chosen = chosen; }
    bool IsPrimary() const { return m_Primary; }

private:
    std::string m_Name;
    CAndTrigger m_Trigger;
    COrvDate m_Date{"1.1.1"};
    bool m_Fulfilled = false;
    bool m_Chosen = false;
    bool m_Primary = false;
};

class CVictoryConditionManager : public CPersistent
{
public:
    // A condition's name and its date as date text.
    using CChoice = std::pair<std::string, std::string>;
    using CChoices = std::vector<CChoice>;

    CVictoryConditionManager(int numberToChoose, int numberToWin);
    ~CVictoryConditionManager() override;

    // Per faction a block of its chosen conditions' names and dates with the
    // faction's tag last, then game_finished (yes once the game was won,
    // here or before it was loaded).
    void WriteMembers(CWriter& writer) const override;
    // faction blocks pass their choices to SetChosen; game_finished sets
    // finished. Other keys are skipped whole.
    bool ReadMember(CReader& reader, int token) override;
    void PostRead() override {}

    // Replaces the conditions by the file's: a top-level key names a
    // faction, each member of its block is a condition.
    void Load(CReader& reader);
    // Forgets every faction and condition, and both flags.
    void Clear();
    // No condition chosen, none fulfilled, neither flag set: a saved game
    // brings its own.
    void ClearChoices();

    // The daily check; the faction that won today, null when none did.
    const CFaction* Update(const COrvDate& today);

    int GetChosenCount(const CFaction& faction) const;
    int CountFulfilled(const CFaction& faction) const;
    // Takes the choices as the faction's chosen conditions (names matched
    // exactly, in the choices' order); won becomes false.
    void SetChosen(const CFaction& faction, const CChoices& choices);
    // Per faction in order, its conditions whose chosen flag is set, in file
    // order; factions choosing none are left out.
    std::vector<std::pair<const CFaction*, CChoices>> GetChoices() const;
    // Every condition's chosen flag becomes its primary flag.
    void ResetChoices();
    // The primary conditions and random others up to the number to choose,
    // drawn from a generator of its own seeded with the seed.
    void RandomiseChoices(std::int32_t seed);
    // The flags chosen turned into the chosen lists, as the launch's choice
    // command does on every machine.
    void ApplyChoices();
    // Brings the pairs to the number to choose: random pairs dropped, or
    // random conditions of the faction not named yet added.
    void AdjustSelection(CChoices& choices, const CFaction& faction, std::int32_t seed) const;

    int GetNumberToChoose() const { return m_NumberToChoose; }
    void SetNumberToChoose(int number) { m_NumberToChoose = number; }
    int GetNumberToWin() const { return m_NumberToWin; }
    void SetNumberToWin(int number) { m_NumberToWin = number; }
    bool IsWon() const { return m_Won; }
    bool IsFinished() const { return m_Finished; }
    void ClearFlags();
    int GetFactionCount() const { return static_cast<int>(m_Factions.size()); }
    const CFaction& GetFaction(int index) const { return *m_Factions[static_cast<std::size_t>(index)]; }
    const std::vector<CVictoryCondition*>& GetChosen(int index) const
    {
        return m_Chosen[static_cast<std::size_t>(index)];
    }
    const std::vector<std::unique_ptr<CVictoryCondition>>& GetConditions(int index) const
    {
        return m_All[static_cast<std::size_t>(index)];
    }
    // The faction's place in the manager; -1 when it has none.
    int FindFaction(const CFaction& faction) const;
    // Folds the chosen conditions, their dates and flags into the hash.
    void Hash(CStateHash& hash) const;

private:
    void ReadFactionChoices(CReader& reader);

    std::vector<const CFaction*> m_Factions;
    std::vector<std::vector<CVictoryCondition*>> m_Chosen;
    std::vector<std::vector<std::unique_ptr<CVictoryCondition>>> m_All;
    int m_NumberToChoose;
    int m_NumberToWin;
    bool m_Won = false;
    bool m_Finished = false;
};
