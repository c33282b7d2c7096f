#pragma once
// CAirOrdersView: the air units' order dialog: the missions the selected
// wings could fly against the target province, one chosen by fixed rules,
// the target area's shape (point, region, circle or sector) with its range,
// direction and width sliders and a second target, the stance, priority,
// day or night flying and the start and end dates. While it is open the map
// shows the mission's reach and targets in a mode of its own, and map clicks
// edit the targets.

#include "screens/orders/air_order_settings.h"
#include "screens/orders/orders_view.h"

class CAirOrder;

class CAirOrdersView : public COrdersView
{
public:
    static constexpr const char* WINDOW_TYPE = "air_unit_order";
    static constexpr const char* START_POSITION = "mission_timewidget_start";
    static constexpr const char* END_POSITION = "mission_timewidget_stop";
    static constexpr int MAX_STANCE = 2;
    static constexpr int MAX_PRIORITY = 4;
    static constexpr int DAY_ONLY = 0;
    static constexpr int NIGHT_ONLY = 1;
    static constexpr int DAY_AND_NIGHT = 2;

    CAirOrdersView(CInGameIdler& shell, CUnit& unit, CProvince& target);
    ~CAirOrdersView() override;

    int GetKind() const override { return KIND_AIR; }
    bool Update() override;
    void OnProvinceClicked(CProvince& province, bool modifier) override;
    bool OwnsElement(const CGuiObject* element) const override;
    STooltip GetTooltip(const CGuiObject* element) const override;

    SAirOrderSettings GetSettings() const;
    void RestoreSettings(const SAirOrderSettings& settings);

    void OnAccept();
    void OnPointTarget() { SelectTargetShape(SHAPE_POINT); }
    void OnRegionTarget() { SelectTargetShape(SHAPE_REGION); }
    void OnCircleTarget() { SelectTargetShape(SHAPE_CIRCLE); }
    void OnConeTarget() { SelectTargetShape(SHAPE_CONE); }
    void OnDecreaseStance() { SetStance(StepWrapped(m_Stance, -1, MAX_STANCE)); }
    void OnIncreaseStance() { SetStance(StepWrapped(m_Stance, 1, MAX_STANCE)); }
    void OnDecreasePriority() { SetPriority(StepWrapped(m_Priority, -1, MAX_PRIORITY)); }
    void OnIncreasePriority() { SetPriority(StepWrapped(m_Priority, 1, MAX_PRIORITY)); }
    // 0 point, 2 circle, 3 cone, any other number region.
    void SelectTargetShape(int shape);

    const CAirOrder* GetPreview() const { return m_Preview.get(); }
    CProvince* GetSecondTarget() const { return m_Second; }
    int GetShape() const { return m_Shape; }
    int GetStance() const { return m_Stance; }
    int GetPriority() const { return m_Priority; }
    int GetDayTimeChoice() const { return m_DayTime; }
    bool IsValidMission(const std::string& keyword) const;
    const std::string& GetFirstValidMission() const { return m_FirstValid; }
    CDateWidget& GetStartWidget() const { return *m_Start; }
    CDateWidget& GetEndWidget() const { return *m_End; }

private:
    static constexpr int SHAPE_POINT = 0;
    static constexpr int SHAPE_CIRCLE = 2;
    static constexpr int SHAPE_CONE = 3;
    static constexpr int SHAPE_REGION = 4;
    class CMissionChoice;

    void BindButtons();
    void FillMissionList(int requestedType);
    // The mission the rules pick among the valid ones; empty for none.
    std::string ChooseByRules() const;
    bool AddMissionRow(int type);
    void OnRowChanged() override;
    void RefreshTargetPreview();
    void ReadSliders(bool& dragging);
    void UpdateSliderTexts() const;
    void UpdateAcceptance();
    void UpdateDayTime();
    void ApplyParadropStartLimit() const;
    void SetStance(int stance);
    void SetPriority(int priority);
    std::vector<std::int32_t> GetTargetIds() const;

    std::vector<CButtonObserverGlue<CAirOrdersView>> m_Glues;
    std::vector<std::string> m_ValidMissions;
    std::string m_FirstValid;
    std::unique_ptr<CAirOrder> m_Preview;
    CProvince* m_Second = nullptr;
    CDateWidget* m_Start = nullptr;
    CDateWidget* m_End = nullptr;
    COrvDate m_Opened;
    int m_Stance = 0;
    int m_Priority = 0;
    int m_Shape = SHAPE_POINT;
    float m_Range = 0.0f;
    float m_Angle = 0.0f;
    float m_Width = 0.0f;
    bool m_PreviewDirty = false;
    bool m_MapModePushed = false;
    int m_DayTime = DAY_AND_NIGHT;
};
