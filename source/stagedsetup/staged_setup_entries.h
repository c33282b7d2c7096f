#pragma once
// The records the staged setup keeps: one per player, and one per human-led
// country for each of the three stages, made from the country as it stood
// when the mode began. Entries are found by the country's index.

#include "maths/fixed_point.h"
#include "persistence/country_tag.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class CCountry;
class CFaction;

struct CCgmPlayerEntry
{
    int m_PlayerId = -1;
    bool m_Confirmed = false;
    // The player is still in the game; one who left counts as confirmed.
    bool m_Connected = true;
    std::string m_PlayerName;
    // The country's name when the entry was made.
    std::string m_CountryName;
};

class CCgmDiplomacyEntry
{
public:
    // The saved values from the country; one zero per faction in the lists.
    CCgmDiplomacyEntry(const CCountry& country, std::size_t factionCount);

    CCountryTag m_Tag;
    CFixedPoint m_SavedNeutrality;
    CFixedPoint m_SavedAlignmentX;
    CFixedPoint m_SavedAlignmentY;
    int m_NeutralityCost = 0;
    CFixedPoint m_NeutralityLow;
    CFixedPoint m_NeutralityHigh;
    std::vector<int> m_AlignmentCosts;
    std::vector<std::pair<CFixedPoint, CFixedPoint>> m_FactionRanges;
    std::vector<CFixedPoint> m_FactionWeights;
    int m_FactionLeaveCost = 0;
    bool m_Leave = false;
    const CFaction* m_PendingFaction = nullptr;
};

class CCgmTechnologyEntry
{
public:
    // Lets the country's technologies re-check themselves, then keeps every
    // technology's level and progress.
    explicit CCgmTechnologyEntry(CCountry& country);

    CCountryTag m_Tag;
    std::vector<int> m_SavedLevels;
    std::vector<CFixedPoint64> m_SavedProgress;
    std::vector<int> m_MinimumLevels;
    // The stage's whole points, computed when the stage begins.
    int m_Points = 0;
};

class CCgmDeploymentEntry
{
public:
    explicit CCgmDeploymentEntry(const CCountry& country);

    CCountryTag m_Tag;
    // Province id to building-type index to whole levels, from the start of
    // the deployment stage.
    std::map<int, std::map<int, int>> m_SavedBuildingLevels;
    int m_SavedTransports = 0;
    int m_SavedEscorts = 0;
    // 0: not computed yet.
    int m_TotalPoints = 0;
    int m_ConstructionCredit = 0;
    CFixedPoint m_SavedOfficerRatio = CFixedPoint(1);
};
