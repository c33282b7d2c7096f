#pragma once
// Effects over many targets: a set of countries or provinces named by the
// keyword (owned or controlled provinces, neighbours, every country, the
// provinces near one, a map region), each target that passes the "limit"
// condition getting its own copy of the scope with the target set in it, in
// which the children run. The random forms run the children for one passing
// target drawn from the scope's generator.

#include "persistence/country_tag.h"
#include "script/effect.h"
#include "script/trigger.h"

#include <cstdint>
#include <vector>

class CRegion;

class CMultipleTargetEffect : public CEffect
{
public:
    // "limit" reads its block into the condition (a second one adds to it);
    // every other key is a child effect.
    bool ReadMember(CReader& reader, int keyToken) override;

    const CAndTrigger& GetLimit() const { return m_Limit; }

protected:
    bool Passes(const CEventScope& target) const { return m_Limit.IsTrue(target); }
    // The base list description: the children's texts in the target's scope.
    std::string DescribeFor(const CEventScope& target, int depth, const std::string& merged, int counter) const;
    // One candidate drawn from the scope's generator, its scope copy and
    // its children; nothing, and no draw, without a candidate.
    template <typename TTarget>
    void RunDrawn(CEventScope& scope, const std::vector<TTarget>& candidates, int option) const;
    template <typename TTarget>
    std::string DescribeDrawn(const CEventScope& scope, const std::vector<TTarget>& candidates, int depth,
                              const std::string& merged, int counter) const;

private:
    CAndTrigger m_Limit;
};

// The scope country's owned provinces, each in a fresh copy of the scope.
class CAnyOwnedEffect : public CMultipleTargetEffect
{
public:
    void Execute(CEventScope& scope, int option) const override;
    std::string GetListDescription(const CEventScope& scope, int depth, std::string merged,
                                   int counter) const override;
};

// The scope country's controlled provinces, each in a fresh copy of the scope.
class CAnyControlledEffect : public CMultipleTargetEffect
{
public:
    void Execute(CEventScope& scope, int option) const override;
    std::string GetListDescription(const CEventScope& scope, int depth, std::string merged,
                                   int counter) const override;
};

// Every country of the table, the null country included, but the scope's
// own; one copy of the scope for the whole walk.
class CAnyCountryEffect : public CMultipleTargetEffect
{
public:
    void Execute(CEventScope& scope, int option) const override;
    std::string GetListDescription(const CEventScope& scope, int depth, std::string merged,
                                   int counter) const override;
};

// The scope country's neighbours but itself; one copy of the scope.
class CAnyNeighborCountryEffect : public CMultipleTargetEffect
{
public:
    void Execute(CEventScope& scope, int option) const override;
    std::string GetListDescription(const CEventScope& scope, int depth, std::string merged,
                                   int counter) const override;
};

// The owned neighbours of the scope's province in adjacency order; one copy.
class CAnyNeighborProvinceEffect : public CMultipleTargetEffect
{
public:
    void Execute(CEventScope& scope, int option) const override;
    std::string GetListDescription(const CEventScope& scope, int depth, std::string merged,
                                   int counter) const override;
};

// The provinces that the controller of the scope's province controls within
// the distance (four times the map distance; the map wraps east to west);
// one copy. Without "distance" only the scope's province itself is near.
class CAnyNearbyProvinceEffect : public CMultipleTargetEffect
{
public:
    // "distance" as a C integer literal (0x hexadecimal, a leading 0 octal).
    bool ReadMember(CReader& reader, int keyToken) override;
    void Execute(CEventScope& scope, int option) const override;
    std::string GetListDescription(const CEventScope& scope, int depth, std::string merged,
                                   int counter) const override;

    int GetDistance() const { return m_Distance; }

private:
    template <typename TVisit>
    void ForEachTarget(const CEventScope& scope, TVisit visit) const;

    int m_Distance = 0;
};

// The provinces of a map region, in stored order; one copy. Made by the
// factory for a key that names a region.
class CRegionScopeEffect : public CMultipleTargetEffect
{
public:
    explicit CRegionScopeEffect(const CRegion& region) : m_Region(region) {}

    void Execute(CEventScope& scope, int option) const override;
    // The region's name and ": ", then the children one level deeper in the
    // unchanged scope, after a line break when they take more than a line.
    std::string GetListDescription(const CEventScope& scope, int depth, std::string merged,
                                   int counter) const override;

    const CRegion& GetRegion() const { return m_Region; }

private:
    const CRegion& m_Region;
};

// The random forms gather the passing targets afresh in every call (a call
// reached again through its own children keeps its list), draw one from the
// scope given to them, and run the children in a copy of that scope with
// the target set. Without a target nothing is drawn.
class CRandomCountryEffect : public CMultipleTargetEffect
{
public:
    void Execute(CEventScope& scope, int option) const override;
    std::string GetListDescription(const CEventScope& scope, int depth, std::string merged,
                                   int counter) const override;
    // The countries with provinces but the scope's own, each in a fresh copy.
    std::vector<CCountryTag> CollectCandidates(const CEventScope& scope) const;
};

class CRandomOwnedEffect : public CMultipleTargetEffect
{
public:
    void Execute(CEventScope& scope, int option) const override;
    std::string GetListDescription(const CEventScope& scope, int depth, std::string merged,
                                   int counter) const override;
    // The scope country's owned provinces, each in a fresh copy.
    std::vector<int> CollectCandidates(const CEventScope& scope) const;
};

class CRandomNeighborProvinceEffect : public CMultipleTargetEffect
{
public:
    void Execute(CEventScope& scope, int option) const override;
    std::string GetListDescription(const CEventScope& scope, int depth, std::string merged,
                                   int counter) const override;
    // The owned neighbours of the scope's province, in one copy.
    std::vector<int> CollectCandidates(const CEventScope& scope) const;
};

class CRandomEmptyNeighborProvinceEffect : public CMultipleTargetEffect
{
public:
    void Execute(CEventScope& scope, int option) const override;
    std::string GetListDescription(const CEventScope& scope, int depth, std::string merged,
                                   int counter) const override;
    // The land neighbours without an owner of the scope's province, in one copy.
    std::vector<int> CollectCandidates(const CEventScope& scope) const;
};
