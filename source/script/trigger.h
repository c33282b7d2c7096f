#pragma once
// Script conditions: a tree of triggers read from a condition block. Every
// node is evaluated, described, counted and mined for the computer
// opponent's goals in an event scope; the factory (ReadMember) makes the
// node that a member's key names.

#include "maths/fixed_point.h"
#include "persistence/country_tag.h"
#include "persistence/persistent.h"
#include "persistence/token.h"

#include <memory>
#include <string>
#include <vector>

class CAIGoals;
class CEventScope;

class CTrigger : public CPersistent
{
public:
    // Blocks nested deeper than this are skipped whole and reported.
    static constexpr int MAX_DEPTH = 64;

    CTrigger();
    ~CTrigger() override;
    CTrigger(const CTrigger&) = delete;
    CTrigger& operator=(const CTrigger&) = delete;

    // Triggers are never written.
    void Write(CWriter& writer) const override;
    void WriteMembers(CWriter& writer) const override;
    void Read(CReader& reader) override;
    // The factory: makes the child the key names and lets it take the value or block.
    bool ReadMember(CReader& reader, int keyToken) override;

    virtual bool IsTrue(const CEventScope& scope) const = 0;
    virtual void ReadValue(CToken token);
    virtual std::string GetDescription(const CEventScope& scope, bool negated, int depth) const = 0;
    virtual std::string GetListDescription(const CEventScope& scope, bool negated, int depth) const;
    virtual void CollectAIGoals(CAIGoals& strategy, const CEventScope& scope, bool negated, int weight) const;
    virtual void CountTrue(const CEventScope& scope, int& fulfilled, int& total) const;

    // 1: a child was made; 0: no kind matched; -1: queued for the fix-up.
    int AddNamedObjectTrigger(const std::string& name, const std::string& value, bool deferral);
    // Resolves the names queued in this tree (technologies' conditions only).
    void PostProcessDependencies();

    // At the end of a root read with the deferral flag clear, reports every
    // name still queued in its tree: such names are never resolved.
    void ReportUnresolved(const std::string& file) const;

    const std::vector<std::unique_ptr<CTrigger>>& GetChildren() const { return m_Children; }
    bool IsEmpty() const { return m_Children.empty(); }
    void AddChild(std::unique_ptr<CTrigger> child) { m_Children.push_back(std::move(child)); }
    bool IsThis() const { return m_This; }
    bool IsFrom() const { return m_From; }
    bool IsDeferred() const { return m_Deferred; }
    void SetDeferred(bool deferred) { m_Deferred = deferred; }
    const std::vector<std::string>& GetPendingNames() const { return m_PendingNames; }
    const std::vector<std::string>& GetPendingValues() const { return m_PendingValues; }

    // "(§R*§W)" when the trigger's truth equals negated, else "(§G*§W)".
    std::string GetMark(const CEventScope& scope, bool negated) const;
    // The children's AND in the scope, in order, first false ends.
    bool AreChildrenTrue(const CEventScope& scope) const;
    // Whether a child holds, in order, first true ends.
    bool IsAnyChildTrue(const CEventScope& scope) const;

protected:
    // The list text of the children taken at |depth|, marked at depth 0 or
    // a negative depth.
    std::string GetDefaultListDescription(const CEventScope& scope, bool negated, int depth) const;
    void CountChildren(const CEventScope& scope, int& fulfilled, int& total) const;
    void CollectChildGoals(CAIGoals& strategy, const CEventScope& scope, bool negated, int weight) const;
    void SetThisFlag(bool value) { m_This = value; }
    void SetFromFlag(bool value) { m_From = value; }

private:
    void ReadBlockMember(CReader& reader, std::unique_ptr<CTrigger> child);
    void ReadNamedMember(CReader& reader);

    std::vector<std::unique_ptr<CTrigger>> m_Children;
    bool m_This = false;
    bool m_From = false;
    std::vector<std::string> m_PendingNames;
    std::vector<std::string> m_PendingValues;
    bool m_Deferred = false;
};

// Value bases of the leaves.
class CValueTrigger : public CTrigger
{
public:
    void ReadValue(CToken token) override;
    CFixedPoint GetValue() const { return m_Value; }

protected:
    CFixedPoint m_Value;
};

class CIntTrigger : public CTrigger
{
public:
    void ReadValue(CToken token) override;
    int GetValue() const { return m_Value; }

protected:
    int m_Value = 0;
};

class CStringTrigger : public CTrigger
{
public:
    void ReadValue(CToken token) override;
    const std::string& GetValue() const { return m_Value; }

protected:
    std::string m_Value;
};

class CBoolTrigger : public CTrigger
{
public:
    void ReadValue(CToken token) override;
    bool GetValue() const { return m_Value; }

protected:
    bool m_Value = false;
};

// The base of the leaves that name a country, and the keyword "tag": the
// scope's country is the named one.
class CTagTrigger : public CTrigger
{
public:
    void ReadValue(CToken token) override;
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
    const CCountryTag& GetValue() const { return m_Value; }

protected:
    // The value; with "this" the root's country, with "from" the root's
    // from-country.
    CCountryTag GetRootTag(const CEventScope& scope) const;

    CCountryTag m_Value;
};

// The root of every condition block, and the keyword "and".
class CAndTrigger : public CTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
    std::string GetListDescription(const CEventScope& scope, bool negated, int depth) const override;
    void CountTrue(const CEventScope& scope, int& fulfilled, int& total) const override;
};

class COrTrigger : public CTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
    std::string GetListDescription(const CEventScope& scope, bool negated, int depth) const override;
    void CollectAIGoals(CAIGoals& strategy, const CEventScope& scope, bool negated, int weight) const override;
    void CountTrue(const CEventScope& scope, int& fulfilled, int& total) const override;
};

class CNotTrigger : public CTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
    std::string GetListDescription(const CEventScope& scope, bool negated, int depth) const override;
    void CollectAIGoals(CAIGoals& strategy, const CEventScope& scope, bool negated, int weight) const override;
    void CountTrue(const CEventScope& scope, int& fulfilled, int& total) const override;
};

// The indentation unit of the list texts, times depth (none below 1).
std::string TriggerIndent(int depth);
// The leading decimal integer of the text, saturated to 32 bits; 0 for a word.
int ReadLeadingInteger(std::string_view text);
// For a leaf reading a province id as its value: when the map is loaded and
// the id lies outside its table, logs one line with the file and line of
// the value being read (none outside the factory's reading).
void ReportProvinceIdValue(int id);
