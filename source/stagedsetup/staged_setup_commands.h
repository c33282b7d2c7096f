#pragma once
// The fifteen commands of the staged setup: every choice a player makes in
// its stages travels as one, so that every machine applies it at the same
// moment. Each is valid only while the mode runs, a stage's choices only in
// that stage, and only from the machine of the player who plays the country
// it names (the leave of a player: from the host). Peers' values are checked
// against their tables and ranges, and what a choice costs against the
// points of the country's stage, which every machine holds alike. None is
// sent again to players who join later.

#include "commands/country_command.h"
#include "maths/fixed_point.h"
#include "net/command.h"
#include "persistence/country_tag.h"
#include "persistence/keywords.h"
#include "persistence/ref.h"

class CBuilding;
class CTechnology;
class CUnit;

// Confirms the current stage for the country's players: the stage after the
// current one, at most 3.
class CCgmSetStageCommand : public TCommand<CCgmSetStageCommand, TOKEN_cgm_set_stage_command, false>
{
public:
    CCgmSetStageCommand() = default;
    CCgmSetStageCommand(const CCountryTag& country, int stage) : m_Country(country), m_Stage(stage) {}
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    void Execute() override;
    int GetControllingCountry() const override { return m_Country.GetIndex(); }

private:
    CCountryTag m_Country;
    int m_Stage = 3;
};

// The host tells that a player left: the player counts as confirmed.
class CCgmOnPlayerDisconnectCommand
    : public TCommand<CCgmOnPlayerDisconnectCommand, TOKEN_cgm_on_player_disconnect, false>
{
public:
    CCgmOnPlayerDisconnectCommand() = default;
    explicit CCgmOnPlayerDisconnectCommand(int player) : m_Player(player) {}
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    void Execute() override;

private:
    int m_Player = -1;
};

// Neutrality 0 to 100.000.
class CCgmNeutralityChangeCommand : public TCommand<CCgmNeutralityChangeCommand, TOKEN_cgm_set_neutrality, false>
{
public:
    CCgmNeutralityChangeCommand() = default;
    CCgmNeutralityChangeCommand(const CCountryTag& country, CFixedPoint neutrality)
        : m_Country(country), m_Neutrality(neutrality)
    {
    }
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    void Execute() override;
    int GetControllingCountry() const override { return m_Country.GetIndex(); }

private:
    CCountryTag m_Country;
    CFixedPoint m_Neutrality;
};

// The alignment position, brought back inside the triangle as it is set.
class CCgmAlignmentChangeCommand : public TCommand<CCgmAlignmentChangeCommand, TOKEN_cgm_change_alignment, false>
{
public:
    CCgmAlignmentChangeCommand() = default;
    CCgmAlignmentChangeCommand(const CCountryTag& country, CFixedPoint x, CFixedPoint y)
        : m_Country(country), m_X(x), m_Y(y)
    {
    }
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    void Execute() override;
    int GetControllingCountry() const override { return m_Country.GetIndex(); }

private:
    CCountryTag m_Country;
    CFixedPoint m_X;
    CFixedPoint m_Y;
};

// Leave the faction at the end of the diplomacy stage, or stay; the
// country's vassals with entries follow.
class CCgmLeaveFactionCommand : public TCommand<CCgmLeaveFactionCommand, TOKEN_leave_faction, false>
{
public:
    CCgmLeaveFactionCommand() = default;
    CCgmLeaveFactionCommand(const CCountryTag& country, bool leave) : m_Country(country), m_Leave(leave) {}
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    void Execute() override;
    int GetControllingCountry() const override { return m_Country.GetIndex(); }

private:
    CCountryTag m_Country;
    bool m_Leave = true;
};

// Undoes the country's choices of the current stage.
class CCgmResetCurrentStageCommand
    : public TCountryCommand<CCgmResetCurrentStageCommand, TOKEN_cgm_reset_current_stage, false>
{
public:
    using TCountryCommand::TCountryCommand;
    bool IsValid() const override;
    void Execute() override;
    int GetControllingCountry() const override { return GetCountry().GetIndex(); }
};

// Every technology back to the entry's minimum level, the queue emptied.
class CCgmTechResearchClearAllCommand
    : public TCountryCommand<CCgmTechResearchClearAllCommand, TOKEN_cgm_research_clear_all, false>
{
public:
    using TCountryCommand::TCountryCommand;
    bool IsValid() const override;
    void Execute() override;
    int GetControllingCountry() const override { return GetCountry().GetIndex(); }
};

// The base keys, then country = "TAG" and technology = its index.
template <class TDerived, int TOKEN>
class TCgmTechnologyCommand : public TCommand<TDerived, TOKEN, false>
{
public:
    TCgmTechnologyCommand() = default;
    TCgmTechnologyCommand(const CCountryTag& country, const CTechnology* technology)
        : m_Country(country), m_Technology(technology)
    {
    }
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    int GetControllingCountry() const override { return m_Country.GetIndex(); }
    const CCountryTag& GetCountry() const { return m_Country; }
    const CTechnology* GetTechnology() const { return m_Technology; }

protected:
    // Active, a country the sender plays, and a technology.
    bool IsCountryTechnologyValid() const;

private:
    CCountryTag m_Country;
    const CTechnology* m_Technology = nullptr;
};

// The technology's level becomes the level, its progress 0.
class CCgmTechResearchChangeCommand
    : public TCgmTechnologyCommand<CCgmTechResearchChangeCommand, TOKEN_cgm_research_change>
{
public:
    CCgmTechResearchChangeCommand() = default;
    CCgmTechResearchChangeCommand(const CCountryTag& country, const CTechnology* technology, int level)
        : TCgmTechnologyCommand(country, technology), m_Level(level)
    {
    }
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    void Execute() override;

private:
    // The level set: a one-level technology takes at most 1.
    int GetSetLevel() const;

    int m_Level = 0;
};

// The technology back to its level and progress when the mode began.
class CCgmTechResearchResetCommand
    : public TCgmTechnologyCommand<CCgmTechResearchResetCommand, TOKEN_cgm_research_reset>
{
public:
    using TCgmTechnologyCommand::TCgmTechnologyCommand;
    bool IsValid() const override;
    void Execute() override;
};

// The queued technology is researched one level at once.
class CCgmTechResearchExecuteStackedCommand
    : public TCgmTechnologyCommand<CCgmTechResearchExecuteStackedCommand, TOKEN_cgm_research_execute_stacked>
{
public:
    using TCgmTechnologyCommand::TCgmTechnologyCommand;
    bool IsValid() const override;
    void Execute() override;
};

// The technology's research progress, 0 to one level.
class CCgmTechResearchSetProgressCommand
    : public TCgmTechnologyCommand<CCgmTechResearchSetProgressCommand, TOKEN_cgm_research_set_progress>
{
public:
    CCgmTechResearchSetProgressCommand() = default;
    CCgmTechResearchSetProgressCommand(const CCountryTag& country, const CTechnology* technology,
                                       CFixedPoint64 progress)
        : TCgmTechnologyCommand(country, technology), m_Progress(progress)
    {
    }
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    void Execute() override;

private:
    CFixedPoint64 m_Progress;
};

// In the deployment stage a move of a human-led country's unit places it at
// once.
class CCgmTeleportUnitCommand : public TCommand<CCgmTeleportUnitCommand, TOKEN_cgm_teleport_unit, false>
{
public:
    CCgmTeleportUnitCommand() = default;
    CCgmTeleportUnitCommand(CUnit& unit, int location);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    void Execute() override;

private:
    mutable CRef<CUnit> m_Unit;
    int m_Location = 0;
};

// A building's level in a province the sender's country controls, whole levels.
class CCgmSetBuildingLevelCommand
    : public TCommand<CCgmSetBuildingLevelCommand, TOKEN_cgm_change_building_level, false>
{
public:
    CCgmSetBuildingLevelCommand() = default;
    CCgmSetBuildingLevelCommand(const CBuilding* building, int location, int level)
        : m_Building(building), m_Level(level), m_Location(location)
    {
    }
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    void Execute() override;

private:
    // Level 0 of a base that a unit standing in the province is based at.
    bool WouldStrandUnits() const;

    const CBuilding* m_Building = nullptr;
    int m_Level = 0;
    int m_Location = 0;
};

// An underground created for the country in a friend's province an enemy
// controls, or the country's own removed.
class CCgmSetUndergroundCommand : public TCommand<CCgmSetUndergroundCommand, TOKEN_cgm_set_underground, false>
{
public:
    CCgmSetUndergroundCommand() = default;
    CCgmSetUndergroundCommand(const CCountryTag& country, int location, bool create)
        : m_Location(location), m_Create(create), m_Country(country)
    {
    }
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    void Execute() override;
    int GetControllingCountry() const override { return m_Country.GetIndex(); }

private:
    bool CanCreate() const;
    bool CanRemove() const;

    int m_Location = 0;
    bool m_Create = true;
    CCountryTag m_Country;
};

// The country's convoy escorts (or transports) become the count.
class CCgmSetConvoyEscortCommand : public TCommand<CCgmSetConvoyEscortCommand, TOKEN_cgm_set_convoy_escort, false>
{
public:
    // The most a peer may set.
    static constexpr int MAX_COUNT = 100000;

    CCgmSetConvoyEscortCommand() = default;
    CCgmSetConvoyEscortCommand(const CCountryTag& country, bool escorts, int value)
        : m_Value(value), m_Escorts(escorts), m_Country(country)
    {
    }
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    void Execute() override;
    int GetControllingCountry() const override { return m_Country.GetIndex(); }

private:
    int m_Value = 0;
    bool m_Escorts = true;
    CCountryTag m_Country;
};
