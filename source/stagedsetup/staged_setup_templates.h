#pragma once
// The staged setup's templates and settings as the data files give them. A
// template gives a country the points of each stage and a few grants; the
// country's template is the one named after its tag, every other country's
// the one named "default". The settings hold the rules of every country:
// the brigade types' cost multipliers and the categories' extra decay.
// Each block is read only: it writes nothing.

#include "maths/fixed_point.h"
#include "persistence/persistent.h"

#include <map>
#include <string>

class CReader;

// A whole number of points, 0 to INT_MAX; anything else is reported as
// malformed and the value keeps what it held.
bool ReadStagedSetupPoints(CReader& reader, int& value);

// Technology index to the lowest level the player may set.
class CCGMTechMinimums : public CPersistent
{
public:
    bool ReadMember(CReader& reader, int token) override;
    const std::map<int, int>& GetLevels() const { return m_Levels; }

private:
    std::map<int, int> m_Levels;
};

// Brigade type index to its cost multiplier; 1.000 for a type not named.
class CCGMUnitCostMult : public CPersistent
{
public:
    bool ReadMember(CReader& reader, int token) override;
    CFixedPoint GetMultiplier(int brigadeType) const;
    const std::map<int, CFixedPoint>& GetEntries() const { return m_Multipliers; }

private:
    std::map<int, CFixedPoint> m_Multipliers;
};

// Technology category (its keyword) to an extra decay factor; 1.000 for a
// category not named.
class CCGExtraPracticeDecay : public CPersistent
{
public:
    bool ReadMember(CReader& reader, int token) override;
    CFixedPoint GetFactor(int categoryToken) const;
    const std::map<int, CFixedPoint>& GetEntries() const { return m_Factors; }

private:
    std::map<int, CFixedPoint> m_Factors;
};

class CCGMTemplate : public CPersistent
{
public:
    class CDiplomacy : public CPersistent
    {
    public:
        bool ReadMember(CReader& reader, int token) override;
        int m_TotalPoints = 0;
        int m_FactionLeaveCost = 0;
        int m_AlignmentCost = 0;
        int m_NeutralityCost = 0;
    };
    class CTechnology : public CPersistent
    {
    public:
        bool ReadMember(CReader& reader, int token) override;
        int m_ExtraPoints = 0;
        CCGMTechMinimums m_TechMinimums;
    };
    class CDeployment : public CPersistent
    {
    public:
        bool ReadMember(CReader& reader, int token) override;
        int m_ExtraPoints = 0;
        int m_Manpower = 0;
        // Whole officers added at the end of the mode to those the ratio gives.
        int m_Officers = -1;
    };

    explicit CCGMTemplate(std::string name = std::string()) : m_Name(std::move(name)) {}
    bool ReadMember(CReader& reader, int token) override;

    const std::string& GetName() const { return m_Name; }
    const CDiplomacy& GetDiplomacy() const { return m_Diplomacy; }
    const CTechnology& GetTechnology() const { return m_Technology; }
    const CDeployment& GetDeployment() const { return m_Deployment; }

private:
    CDiplomacy m_Diplomacy;
    CTechnology m_Technology;
    CDeployment m_Deployment;
    std::string m_Name;
};
