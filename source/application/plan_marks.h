#pragma once
// CPlanMarks: the marks of the player's plans on the 3-D map. For a selected
// unit of the player that is under a plan (its own or a superior's), every
// unit of the player under a plan shows its objectives (a marker and a label
// with the province's name over each), its front and, for a headquarters
// army, the arrow of its axis; the selected unit's own marks are set apart
// from the others'. Any other unit, or none, leaves no mark. Display state
// of this machine only: the marks read the units and change nothing.

#include "persistence/country_tag.h"
#include "persistence/id.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C3dObject;
class CFrontManager;
class CGraphicalMap;
class CGraphics;
class CMapLabel;
class CUnit;
class CUnitArrow;
struct SVector2;

// One objective shown: its province, the marker's variant and the label's
// type; the label is null without a map or a label type of the name.
struct SObjectiveMark
{
    int m_Province = 0;
    int m_Variant = 0;
    std::string m_LabelType;
    CMapLabel* m_pLabel = nullptr;
    std::uint64_t m_LabelSequence = 0;
};

// One axis arrow: the arrow (null without a map or an arrow type of the
// name), its type and the axis it follows.
struct SAxisArrow
{
    CUnitArrow* m_pArrow = nullptr;
    std::uint64_t m_Sequence = 0;
    std::string m_Type;
    std::vector<int> m_Path;
};

class CPlanMarks
{
public:
    static constexpr const char* OWN_LABEL = "MapObjective";
    static constexpr const char* OTHER_LABEL = "MapObjectiveOther";
    static constexpr const char* OWN_AXIS_ARROW = "AutomationArrow";
    static constexpr const char* OTHER_AXIS_ARROW = "OtherAutomationArrow";
    // The marker variants of the selected unit's objectives and the others'.
    static constexpr int OWN_VARIANT = 0;
    static constexpr int OTHER_VARIANT = 1;
    // The selected unit's counters: not under a plan, under one.
    static constexpr std::uint16_t UNPLANNED_COUNTER_STATE = 1;
    static constexpr std::uint16_t PLANNED_COUNTER_STATE = 2;
    // A label's size: this many map units over the divisor's lines of its font.
    static constexpr float LABEL_SIZE = 9.0f;
    static constexpr float LABEL_LINES = 10.0f;
    // A label stands this much above its province.
    static constexpr float LABEL_RAISE = 1.0f;
    // The army class whose axis is drawn: the headquarters'.
    static constexpr int AXIS_ARMY_CLASS = 0;

    // Without a map the marks are worked out and nothing is drawn; the
    // graphics, when given, draw the fronts.
    CPlanMarks(CGraphicalMap* map, CGraphics* graphics);
    ~CPlanMarks();
    CPlanMarks(const CPlanMarks&) = delete;
    CPlanMarks& operator=(const CPlanMarks&) = delete;

    // Whether the unit or one of its superiors holds a plan in force.
    static bool IsUnderPlan(const CUnit& unit);
    // Whether the unit's axis is drawn: an army of the headquarters class.
    static bool DrawsAxis(const CUnit& unit);

    // Every mark removed, then those of the player's planned units when the
    // unit is the player's and under a plan.
    void Show(const CUnit* unit, const CCountryTag& player);
    // Every mark removed.
    void Clear();
    // The fronts, after the map; the camera point lies on the map plane.
    void DrawFronts(const SVector2& cameraPoint);

    const std::vector<SObjectiveMark>& GetObjectives() const { return m_Objectives; }
    const std::vector<SAxisArrow>& GetAxisArrows() const { return m_AxisArrows; }
    // The units whose fronts were drawn.
    int GetFrontCount() const { return static_cast<int>(m_FrontUnits.size()); }
    // The state given to the selected unit's counters at the last showing; 0
    // when it was not the player's.
    std::uint16_t GetCounterState() const { return m_CounterState; }
    // The fronts' declaration, effect and texture made again (the console's
    // reload); false while there are no fronts.
    bool ReloadFronts();

private:
    void ShowUnitMarks(const CUnit& unit, bool own);
    void ShowObjective(int province, bool own);
    void ShowFront(const CUnit& unit);
    void MakeLabel(SObjectiveMark& mark);
    CFrontManager* RequireFronts();
    void ShowAxis(const CUnit& unit, bool own);
    void MarkCounters(const CUnit& unit, std::uint16_t state);
    void RemoveLabel(const SObjectiveMark& mark);

    CGraphicalMap* m_pMap;
    CGraphics* m_pGraphics;
    std::unique_ptr<CFrontManager> m_Fronts;
    std::vector<SObjectiveMark> m_Objectives;
    std::vector<SAxisArrow> m_AxisArrows;
    std::vector<CID> m_FrontUnits;
    std::uint16_t m_CounterState = 0;
};
