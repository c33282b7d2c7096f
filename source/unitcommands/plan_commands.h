#pragma once
// The nine commands that change a unit's plan: the whole plan, its flag and
// the headquarters switch, stances and powers, operations area or fallback
// line, objectives (all, or one toggled), axes, forces and transport
// provinces. Plans change only through them, so every machine holds the same
// plans. Province ids are checked before anything changes: an id the map does
// not hold, or a list longer than the map has provinces, refuses the command.

#include "maths/fixed_point.h"
#include "net/command.h"
#include "orders/objective.h"
#include "orders/unit_plan.h"
#include "persistence/keywords.h"
#include "persistence/ref.h"

#include <vector>

class CUnit;

// The shared part: the unit reference, written first, and the sender rule.
template <class TDerived, int TOKEN>
class TUnitPlanCommand : public TCommand<TDerived, TOKEN, false>
{
public:
    TUnitPlanCommand() = default;
    explicit TUnitPlanCommand(CUnit& unit) : m_Unit(&unit) {}

    const CID& GetUnitId() const { return m_Unit.GetId(); }

protected:
    // The unit, found again, when the sender commands its owner.
    CUnit* FindCommandedUnit() const;
    void WriteUnit(CWriter& writer) const;
    // True when the token was the unit's.
    bool ReadUnit(CReader& reader, int token);

    mutable CRef<CUnit> m_Unit;
};

// Carries a whole plan; the unit takes its flag, land stance, operations
// area, objectives, axes, forces and powers.
class CUnitPlanCommand : public TUnitPlanCommand<CUnitPlanCommand, TOKEN_unit_plan_command>
{
public:
    CUnitPlanCommand() = default;

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    void Execute() override;

private:
    CUnitPlan m_Plan;
    bool m_PlanRefused = false;
};

class CActivateUnitPlanCommand : public TUnitPlanCommand<CActivateUnitPlanCommand, TOKEN_activate_unit_plan_command>
{
public:
    CActivateUnitPlanCommand() = default;
    CActivateUnitPlanCommand(CUnit& unit, bool active, bool allowHQReorg);
    bool IsActivating() const { return m_Active; }
    bool IsHQReorgAllowed() const { return m_AllowHQReorg; }

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    bool MayBePreparedOffThread() const override { return true; }
    void Execute() override;

private:
    bool m_Active = false;
    bool m_AllowHQReorg = false;
};

// Stance 5 and air or naval stance 3 leave the stance as it is; so does a
// negative power.
class CSetPlanAttributesCommand
    : public TUnitPlanCommand<CSetPlanAttributesCommand, TOKEN_set_plan_attributes_command>
{
public:
    static constexpr int KEEP_STANCE = LAND_STANCE_COUNT;
    static constexpr int KEEP_SUPPORT_STANCE = SUPPORT_STANCE_COUNT;

    CSetPlanAttributesCommand() = default;
    // Switches the plan on.
    CSetPlanAttributesCommand(CUnit& unit, int stance, int airStance, int navalStance, CFixedPoint ourPower,
                              CFixedPoint theirPower);

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    bool MayBePreparedOffThread() const override { return true; }
    void Execute() override;

    void SetActive(bool active) { m_Active = active; }

private:
    bool m_Active = false;
    int m_Stance = KEEP_STANCE;
    int m_AirStance = KEEP_SUPPORT_STANCE;
    int m_NavalStance = KEEP_SUPPORT_STANCE;
    CFixedPoint m_OurPower = CFixedPoint(-1);
    CFixedPoint m_TheirPower = CFixedPoint(-1);
};

// The operations area, or with the fallback flag the fallback line.
class CSetPlanOpsAreaCommand : public TUnitPlanCommand<CSetPlanOpsAreaCommand, TOKEN_set_plan_ops_area_command>
{
public:
    CSetPlanOpsAreaCommand() = default;
    CSetPlanOpsAreaCommand(CUnit& unit, const std::vector<int>& area);

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    bool MayBePreparedOffThread() const override { return true; }
    void Execute() override;

    void SetFallbackLine(bool fallbackLine) { m_FallbackLine = fallbackLine; }
    const std::vector<int>& GetArea() const { return m_Area; }

private:
    bool m_FallbackLine = false;
    std::vector<int> m_Area;
};

class CSetPlanObjectivesCommand
    : public TUnitPlanCommand<CSetPlanObjectivesCommand, TOKEN_set_plan_objectives_command>
{
public:
    CSetPlanObjectivesCommand() = default;
    CSetPlanObjectivesCommand(CUnit& unit, const std::vector<CObjective>& objectives);

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    bool MayBePreparedOffThread() const override { return true; }
    void Execute() override;

private:
    std::vector<CObjective> m_Objectives;
};

// The first objective of the province goes; without one, a held objective of
// priority 400 joins the end.
class CTogglePlanObjectiveCommand
    : public TUnitPlanCommand<CTogglePlanObjectiveCommand, TOKEN_toggle_plan_objective_command>
{
public:
    static constexpr int NEW_PRIORITY = 400;

    CTogglePlanObjectiveCommand() = default;
    CTogglePlanObjectiveCommand(CUnit& unit, int province);

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    void Execute() override;

private:
    int m_Province = 0;
};

class CSetPlanAxisCommand : public TUnitPlanCommand<CSetPlanAxisCommand, TOKEN_set_plan_axis_command>
{
public:
    CSetPlanAxisCommand() = default;
    CSetPlanAxisCommand(CUnit& unit, const std::vector<int>& path, const std::vector<int>& path2);

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    bool MayBePreparedOffThread() const override { return true; }
    void Execute() override;

private:
    std::vector<int> m_Path;
    std::vector<int> m_Path2;
};

// The brigades asked for, one count per sub-unit type.
class CSetPlanForcesCommand : public TUnitPlanCommand<CSetPlanForcesCommand, TOKEN_set_plan_forces_command>
{
public:
    CSetPlanForcesCommand() = default;
    CSetPlanForcesCommand(CUnit& unit, const std::vector<int>& min);

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    bool MayBePreparedOffThread() const override { return true; }
    void Execute() override;

private:
    std::vector<int> m_Min;
};

// Embark and debark provinces; 0 is none.
class CSetPlanTransportStateCommand
    : public TUnitPlanCommand<CSetPlanTransportStateCommand, TOKEN_set_plan_transport_state_command>
{
public:
    CSetPlanTransportStateCommand() = default;
    CSetPlanTransportStateCommand(CUnit& unit, int embark, int debark);
    int GetEmbark() const { return m_Embark; }
    int GetDebark() const { return m_Debark; }

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    void Execute() override;

private:
    int m_Embark = 0;
    int m_Debark = 0;
};

// The province ids are all on the map and no more than it has provinces.
bool ArePlanProvinces(const std::vector<int>& ids);
// A province of the map, or 0 for none.
bool IsPlanProvinceOrNone(int id);
