#pragma once
// The officers, diplomacy and espionage settings: leadership turned into
// officers, diplomatic influence and spies; the espionage setting also places
// whole spies from the pool in the other countries by their priority.
// Research has its own file pair.

#include "country/distribution_setting.h"

#include <array>
#include <cstdint>
#include <string>

class CDistributeNCO : public CDistributionSetting
{
public:
    explicit CDistributeNCO(CCountry* country) : CDistributionSetting(country) {}
    CFixedPoint64 ApplyDaily(CFixedPoint64 budget, bool startOfPlay) override;
    std::string GetNeedText() const override { return std::string(); }
    std::string GetColorCode(CFixedPoint64) const override { return std::string(); }
    std::string GetName() const override;
    // The officers a day the share gives, and where the recruitment modifier
    // comes from.
    std::string GetTooltip(CFixedPoint64 share) const override;
};

class CDistributeDiplomacy : public CDistributionSetting
{
public:
    explicit CDistributeDiplomacy(CCountry* country) : CDistributionSetting(country) {}
    CFixedPoint64 ApplyDaily(CFixedPoint64 budget, bool startOfPlay) override;
    std::string GetName() const override;
    // The leadership that pays the day's influence upkeep.
    CFixedPoint64 GetNeeded() const override;
    std::string GetNeedText() const override;
    // White while the share's influence a day covers the upkeep, else red.
    std::string GetColorCode(CFixedPoint64 share) const override;
    std::string GetTooltip(CFixedPoint64 share) const override;

private:
    // The leadership that pays the upkeep, in thousandths; -1 when
    // leadership gives no influence.
    std::int64_t NeededThousandths() const;
};

class CDistributeEspionage : public CDistributionSetting
{
public:
    static constexpr int PRIORITY_COUNT = 4;
    using Cursors = std::array<int, PRIORITY_COUNT>;

    explicit CDistributeEspionage(CCountry* country) : CDistributionSetting(country) {}
    CFixedPoint64 ApplyDaily(CFixedPoint64 budget, bool startOfPlay) override;
    std::string GetNeedText() const override { return std::string(); }
    std::string GetColorCode(CFixedPoint64) const override { return std::string(); }
    std::string GetName() const override;
    std::string GetTooltip(CFixedPoint64 share) const override;

    // Per target priority 0 to 3, the country index where the next placement
    // of that priority starts; 1 for each in a new game.
    const Cursors& GetCursors() const { return m_Cursors; }
    // A cursor below 1 is stored as 1.
    void SetCursors(const Cursors& cursors);
    void ResetCursors() { m_Cursors.fill(1); }
    bool HasInitialCursors() const;

private:
    // Hands out the pool's whole spies to the countries of one priority.
    void PlacePriority(int priority, int countOfPriority, int maxSpies, int highMark);

    Cursors m_Cursors{1, 1, 1, 1};
};
