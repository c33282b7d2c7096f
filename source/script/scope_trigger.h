/*
 * Declares conditions that move to another scope before testing their children. Each class builds
 * on CAndTrigger and reuses its child handling, changing the scope the children receive.
 * CContextTrigger switches once to a stored target; the region, neighbour, owned province and core
 * classes try the members of a set and are true as soon as one member meets the children.
 * Collecting AI goals goes through the whole set instead of stopping early. The scope passed in is
 * const, so switching works on copies.
 */
#pragma once
// Scope-changing triggers: blocks whose children are tested in another
// scope, once (CContextTrigger) or for each member of a set in turn.

#include "script/event_scope.h"
#include "script/trigger.h"

class CRegion;

// A single switch to the target its key names; a target that cannot be found makes it false.
class CContextTrigger : public CAndTrigger
{
public:
    explicit CContextTrigger(const CToken& key) : m_Target(key) {}

    bool IsTrue(const CEventScope& scope) const override;
    std::string GetListDescription(const CEventScope& scope, bool negated, int depth) const override;
    void CollectAIGoals(CAIGoals& strategy, const CEventScope& scope, bool negated, int weight) const override;
    // The iterating classes below keep the inherited count, as no single target stands for their
    // set.
    void CountTrue(const CEventScope& scope, int& fulfilled, int& total) const override;

    const CScopeTarget& GetTarget() const { return m_Target; }

private:
    // The target's name or localised title, without indentation or mark; empty for a key that has
    // neither.
    std::string GetHeader() const;

    CScopeTarget m_Target;
};

// True if one province of a fixed region meets the children, whatever the scope's own province is.
class CRegionScopeTrigger : public CAndTrigger
{
public:
    explicit CRegionScopeTrigger(const CRegion& region) : m_Region(region) {}

    bool IsTrue(const CEventScope& scope) const override;
    std::string GetListDescription(const CEventScope& scope, bool negated, int depth) const override;
    void CollectAIGoals(CAIGoals& strategy, const CEventScope& scope, bool negated, int weight) const override;

private:
    // Held by reference, so the region must outlive the trigger.
    const CRegion& m_Region;
};

class CAnyNeighborProvinceTrigger : public CAndTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetListDescription(const CEventScope& scope, bool negated, int depth) const override;
    void CollectAIGoals(CAIGoals& strategy, const CEventScope& scope, bool negated, int weight) const override;
};

class CAnyOwnedProvinceTrigger : public CAndTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetListDescription(const CEventScope& scope, bool negated, int depth) const override;
    void CollectAIGoals(CAIGoals& strategy, const CEventScope& scope, bool negated, int weight) const override;
};

// Takes its set from the scope's country, unlike the province form, which starts from the scope's
// province.
class CAnyNeighborCountryTrigger : public CAndTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetListDescription(const CEventScope& scope, bool negated, int depth) const override;
    void CollectAIGoals(CAIGoals& strategy, const CEventScope& scope, bool negated, int weight) const override;
};

class CAnyCoreTrigger : public CAndTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetListDescription(const CEventScope& scope, bool negated, int depth) const override;
    void CollectAIGoals(CAIGoals& strategy, const CEventScope& scope, bool negated, int weight) const override;
};

// Tested from the other side of a battle, as its first participating
// country; false outside one.
class CEnemyScopeTrigger : public CAndTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
};
