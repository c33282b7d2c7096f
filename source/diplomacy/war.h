#pragma once
// A war: a named set of attackers against a set of defenders, each side led
// by its first country, with the war goals every participant added. Joining
// and leaving keep the statuses of every attacker-defender pair in step:
// they hold the war, allies on one side fight together, and both countries
// refresh their war status. The game state owns every war in its list of
// active or of previous wars.

#include "diplomacy/war_goal.h"
#include "diplomacy/war_history.h"
#include "persistence/country_tag.h"
#include "persistence/persistent.h"
#include "rules/date.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CWar : public CPersistent
{
public:
    CWar();
    // Takes the war out of the game state's lists.
    ~CWar() override;
    CWar(const CWar&) = delete;
    CWar& operator=(const CWar&) = delete;

    // name, limited, the sides, revolutionary_war, action, the original
    // countries, the war goals by ascending actor index, and the history when
    // it has entries, so that a reload and a joining player keep the war's
    // start date.
    void WriteMembers(CWriter& writer) const override;
    // Attackers and defenders join through AddAttacker and AddDefender, so
    // reading re-links the statuses; tags that name no country, war goals
    // whose actor names none and unknown keys are logged and skipped.
    bool ReadMember(CReader& reader, int token) override;

    // "NORMAL_WAR_NAME" when normal, else "AGRESSION_WAR_NAME", with the
    // first attacker's and first defender's adjectives and the ordinal that
    // makes the name unique among the game state's wars.
    void GenerateName(bool normal);
    // The ordinal of a namesake: empty for the first, else "3rd "-like text.
    static std::string GetOrderText(int n);

    // Nothing when the country is already on the side. recordHistory adds
    // the change to the war's history, dated today; takeOver asks that the
    // newcomer lead.
    void AddAttacker(bool recordHistory, bool takeOver, const CCountryTag& tag);
    void AddDefender(bool recordHistory, bool takeOver, const CCountryTag& tag);
    void RemoveAttacker(bool recordHistory, const CCountryTag& tag);
    void RemoveDefender(bool recordHistory, const CCountryTag& tag);
    // Whether an attacker and a defender still see each other at war through
    // this war: a war whose last such pair made peace or was linked to
    // another war is over, whoever its sides still list.
    bool IsFoughtByAnyPair() const;
    // The sides still listed leave without touching the pairs' statuses
    // (none points here any more), each leaving in the history, dated today.
    void EndUnfought();

    // A goal that is valid with its condition is copied to the actor's list,
    // and the actor must wait WARGOAL_ADD_COOLDOWN months for the next one
    // against the receiver.
    void AddWarGoal(const CWarGoal& goal, int actorIndex);
    // The goals the country added; empty when it added none.
    const std::vector<CWarGoal>& GetWarGoals(const CCountryTag& tag) const;
    void CollectAttackerWarGoals(std::vector<CWarGoal>& list) const;
    void CollectDefenderWarGoals(std::vector<CWarGoal>& list) const;
    bool HasWarGoalAgainst(const CCountryTag& tag) const;
    // Empties the country's goals and takes out every goal aimed at it.
    void RemoveWarGoalsOf(const CCountryTag& tag);
    // Takes the first goal equal to this one out of its actor's goals; false
    // when there is none.
    bool RemoveWarGoal(const CWarGoal& goal);
    // Every goal by actor index, to be put back as it was.
    const std::map<int, std::vector<CWarGoal>>& GetAllWarGoals() const { return m_WarGoals; }
    void RestoreWarGoals(const std::map<int, std::vector<CWarGoal>>& goals) { m_WarGoals = goals; }

    // Every status of the country and of the other side's countries, as a
    // join or leave of the side would stamp them; put back with
    // RestoreLastWars.
    std::vector<SLastWar> GetLastWarsAround(const CCountryTag& tag, bool attacker) const;
    static void RestoreLastWars(const std::vector<SLastWar>& lastWars);

    // The mark of a call to arms sent to the country and not yet answered
    // (1), by country index; 0 when none. Reading never adds an entry, so
    // that the computer opponent may ask on its worker threads. A save keeps
    // the marks, so that a loaded (or joining) game answers calls as the
    // running one does.
    int GetCallMark(int countryIndex) const;
    void SetCallMark(int countryIndex, int mark) { m_CallMarks[countryIndex] = mark; }

    CWarHistory& GetHistory() { return m_History; }
    const CWarHistory& GetHistory() const { return m_History; }
    // The date of the first (last) history entry dated after year 1;
    // "1.1.1" when there is none.
    COrvDate GetStartDate() const;
    COrvDate GetEndDate() const;
    // Whole months between the start date and today; 0 without a start date.
    int GetCurrentRunningTimeInMonths() const;
    // Deletes the history entries dated after today: a historical war handed
    // to the running game keeps only what has happened.
    void RemoveFutureHistory();

    const std::vector<CCountryTag>& GetAttackers() const { return m_Attackers; }
    const std::vector<CCountryTag>& GetDefenders() const { return m_Defenders; }
    bool IsAttacker(const CCountryTag& tag) const;
    bool IsDefender(const CCountryTag& tag) const;
    bool IsPartOfWar(const CCountryTag& tag) const { return IsAttacker(tag) || IsDefender(tag); }
    bool IsLimited() const { return m_Limited; }
    void SetLimited(bool limited) { m_Limited = limited; }
    bool IsRevolutionary() const { return m_RevolutionaryWar; }
    void SetRevolutionary(bool revolutionary) { m_RevolutionaryWar = revolutionary; }
    const COrvDate& GetActionDate() const { return m_Action; }
    void SetActionDate(const COrvDate& date) { m_Action = date; }
    const std::string& GetName() const { return m_Name; }
    void SetName(const std::string& name) { m_Name = name; }
    const CCountryTag& GetTarget() const { return m_Target; }
    const CCountryTag& GetOriginalAttacker() const { return m_OriginalAttacker; }
    void SetOriginalAttacker(const CCountryTag& tag) { m_OriginalAttacker = tag; }
    const CCountryTag& GetOriginalDefender() const { return m_OriginalDefender; }
    void SetOriginalDefender(const CCountryTag& tag) { m_OriginalDefender = tag; }

private:
    // Both statuses of each pair of the side with the country.
    static void SetFightingTogether(const std::vector<CCountryTag>& side, const CCountryTag& tag, bool together);
    // The leader of a side is being replaced, or the local player leads it now.
    void PostTakeOver(const CCountryTag& newcomer, bool attackers);
    // The attacker joins the side, at its head when first, and is set at war
    // with every defender.
    void JoinAttackers(bool recordHistory, bool first, const CCountryTag& tag);
    // Takes the country out of the side and ends its war with the others;
    // the defenders' side reports pairs that did not hold this war.
    void Leave(std::vector<CCountryTag>& side, const std::vector<CCountryTag>& others, const CCountryTag& tag,
               std::unique_ptr<CWarHistoryEntry> record, bool reportUnlinked);
    // Adds the entry to the history, dated today.
    void RecordHistory(std::unique_ptr<CWarHistoryEntry> entry);
    void ReadSideMember(CReader& reader, bool attacker);
    void ReadWarGoal(CReader& reader);

    bool m_RevolutionaryWar = false;
    COrvDate m_Action;
    std::string m_Name;
    std::vector<CCountryTag> m_Attackers;
    std::vector<CCountryTag> m_Defenders;
    CWarHistory m_History;
    bool m_Limited = false;
    CCountryTag m_Target;
    CCountryTag m_OriginalAttacker;
    CCountryTag m_OriginalDefender;
    // By actor index, ascending: the order they are saved in.
    std::map<int, std::vector<CWarGoal>> m_WarGoals;
    std::map<int, int> m_CallMarks;
};
