#pragma once
// Decisions: scripted actions a country may take while their conditions hold,
// read from the decision files into a political and a diplomatic table. A
// taken decision travels to every machine as an execute-decision command.

#include "rules/value_records.h"
#include "script/effect.h"
#include "script/mean_time_to_happen.h"
#include "script/trigger.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CEventScope;

class CDecision : public CPersistent
{
public:
    explicit CDecision(std::string name) : m_Name(std::move(name)) {}

    // "potential", "allow", "effect", "ai_will_do" and "major" (true only
    // for "yes"); any other key is logged with the file and the line and its
    // value skipped whole.
    bool ReadMember(CReader& reader, int token) override;

    const std::string& GetName() const { return m_Name; }
    bool IsMajor() const { return m_Major; }
    const CAndTrigger& GetPotential() const { return m_Potential; }
    const CAndTrigger& GetAllow() const { return m_Allow; }
    const CEffect& GetEffect() const { return m_Effect; }
    const CMeanTimeToHappen& GetAIWillDo() const { return m_AIWillDo; }

    bool IsPotential(const CEventScope& scope) const { return m_Potential.IsTrue(scope); }
    bool IsAllowed(const CEventScope& scope) const { return m_Allow.IsTrue(scope); }
    // "<name>_title" and "<name>_desc" for a copy of the scope, trimmed.
    std::string GetTitleText(const CEventScope& scope) const;
    std::string GetDescText(const CEventScope& scope) const;
    // What the effect does in the scope, trimmed.
    std::string GetEffectText(const CEventScope& scope) const;
    // Carries the effect out in the scope with option index 0.
    void Execute(CEventScope& scope) const { m_Effect.Execute(scope, 0); }

    // Posts an execute-decision command for the decision in the scope to
    // the session; nothing happens until it executes.
    static void Take(const CDecision* decision, const CEventScope& scope);

private:
    std::string m_Name;
    CAndTrigger m_Potential;
    CAndTrigger m_Allow;
    CEffect m_Effect;
    CMeanTimeToHappen m_AIWillDo;
    bool m_Major = false;
};

// One table of decisions: the decisions in load order and the look-up by
// name, where the one loaded last wins.
class CDecisionTable
{
public:
    void Clear();
    CDecision& Add(std::string name);
    const CDecision* Find(std::string_view name) const;
    const std::vector<std::unique_ptr<CDecision>>& GetDecisions() const { return m_Decisions; }

private:
    std::vector<std::unique_ptr<CDecision>> m_Decisions;
    std::unordered_map<std::string, const CDecision*> m_ByName;
};

class CDecisionDataBase : public CDecisionLookup
{
public:
    // The database, made empty on first use; it installs itself as the
    // records' decision look-up.
    static CDecisionDataBase& GetInstance();
    // Replaces the database, deleting the previous one; null drops it.
    static void SetInstance(CDecisionDataBase* database);

    CDecisionDataBase() = default;
    ~CDecisionDataBase() override;
    CDecisionDataBase(const CDecisionDataBase&) = delete;
    CDecisionDataBase& operator=(const CDecisionDataBase&) = delete;

    // Empties both tables and reads every ".txt" file of the decisions
    // folder, base files first.
    void LoadDecisions();
    // Reads one file into the tables: "political_decisions" and
    // "diplomatic_decisions" blocks; any other top-level key is logged and
    // skipped whole. False when the file cannot be opened.
    bool LoadDecisionFile(const std::string& path);
    void Clear();

    const CDecisionTable& GetPolitical() const { return m_Political; }
    const CDecisionTable& GetDiplomatic() const { return m_Diplomatic; }

    // The one look-up of the game: the political table, then the
    // diplomatic one. Null when neither holds the name.
    const CDecision* FindDecision(std::string_view name) const override;
    std::string GetDecisionName(const CDecision& decision) const override { return decision.GetName(); }

private:
    void ReadTables(CReader& reader, const std::string& path);
    void ReadTable(CReader& reader, CDecisionTable& table, const CDecisionTable& other, const std::string& path,
                   int& count);

    CDecisionTable m_Political;
    CDecisionTable m_Diplomatic;
};
