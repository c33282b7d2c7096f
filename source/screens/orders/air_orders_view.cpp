// The air units' order dialog: its target area, settings and accept.

#include "screens/orders/air_orders_view.h"

#include "application/element_tooltips.h"
#include "application/in_game_idler.h"
#include "gamestate/current_game_state.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/gui_object.h"
#include "gui/scrollbar.h"
#include "gui/window.h"
#include "map/province.h"
#include "map/region.h"
#include "net/session.h"
#include "orders/air_order.h"
#include "persistence/keywords.h"
#include "rules/defines.h"
#include "screens/date_widget.h"
#include "text/text_format.h"
#include "unitcommands/order_commands.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <algorithm>
#include <cmath>

namespace
{
// Runs the air order dialog as a loop around one preview order: button, slider and map-click
// handlers change the dialog's fields and the preview, and Update polls the window to bring the
// rest into step. The selected mission row decides which order the preview is, so a new row or
// target rebuilds it from the stored shape, second target and slider values. Slider changes only
// mark the preview dirty, and Update redraws the map once dragging has ended. Accepting turns the
// stored choices and the preview's targets into one command per selected air unit.
constexpr float TWO_PI = 6.2831855f;
constexpr float CHANGE_SHARE = 0.05f;
constexpr int SELECTED_FRAME = 2;
constexpr int NORMAL_FRAME = 1;
// The position in this table is the button index that SelectTargetShape computes, which is not the
// shape number: region sits at 1 here but is stored as shape 4.
constexpr const char* SHAPE_BUTTONS[] = {"point_target_button", "region_target_button", "circle_target_button",
                                         "cone_target_button"};
// The order must match DAY_ONLY, NIGHT_ONLY and DAY_AND_NIGHT, since UpdateDayTime uses those
// constants as indexes into the boxes.
constexpr const char* DAY_BOXES[] = {"day_checkbox", "night_checkbox", "both_checkbox"};

// Text longer than 47 characters is cut short rather than written past the buffer.
std::string Decimals(double value, int decimals)
{
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}
} // namespace

// The mission list must be filled before OnRowChanged, which builds the preview from the selected
// row. The sliders are set after that, so the closing ReadSliders can pass their values on to an
// existing preview.
CAirOrdersView::CAirOrdersView(CInGameIdler& shell, CUnit& unit, CProvince& target)
    : COrdersView(shell, unit, target, WINDOW_TYPE), m_Opened(CCurrentGameState::Get().GetDate())
{
    BindButtons();
    SetIconFrame("point_target_button", SELECTED_FRAME);
    if (m_Window != nullptr)
    {
        for (const char* name : {"both_checkbox", "continous_checkbox"})
            if (CCheckBox* box = m_Window->FindCheckBox(name))
                box->SetCheckedSilently();
        for (const char* name : {"night_checkbox", "day_checkbox"})
            if (CCheckBox* box = m_Window->FindCheckBox(name))
                box->ResetSilently();
    }
    FillMissionList(SAirOrderSettings::NO_MISSION);
    OnRowChanged();
    SetStance(m_Stance);
    SetPriority(m_Priority);
    m_Start = &AddDateWidget(m_Opened, START_POSITION, "start_widget");
    // The proposed end lies one month after the opening date. The copy leaves m_Opened unchanged,
    // because OnAccept later sends it with each command.
    COrvDate end = m_Opened;
    end.AddMonths(1);
    m_End = &AddDateWidget(end, END_POSITION, "end_widget");
    Open();
    m_Shell.PushMapMode();
    m_Shell.SetMapModeFifteen();
    // Records the push so that the destructor pops the map mode exactly once.
    m_MapModePushed = true;
    RefreshTargetPreview();
    const std::pair<const char*, std::int32_t> sliders[] = {{"range_slider", 0}, {"angle_slider", 16}, {"width_slider", 250}};
    for (const auto& [name, value] : sliders)
        if (CScrollbar* slider = m_Window != nullptr ? m_Window->FindScrollbar(name) : nullptr)
            slider->SetValue(value, false, false);
    // The stored values still are 0 here, so any slider that reads above 0 counts as moved. That
    // marks the preview dirty, and the first Update draws it again with the real range, direction
    // and width.
    bool dragging = false;
    ReadSliders(dragging);
    UpdateSliderTexts();
}

CAirOrdersView::~CAirOrdersView()
{
    m_Preview.reset();
    if (m_MapModePushed)
        m_Shell.PopMapMode();
}

void CAirOrdersView::BindButtons()
{
    const std::pair<const char*, void (CAirOrdersView::*)()> buttons[] = {
        {"accept", &CAirOrdersView::OnAccept},
        {"cancel", &CAirOrdersView::OnCancel},
        {"point_target_button", &CAirOrdersView::OnPointTarget},
        {"region_target_button", &CAirOrdersView::OnRegionTarget},
        {"circle_target_button", &CAirOrdersView::OnCircleTarget},
        {"cone_target_button", &CAirOrdersView::OnConeTarget},
        {"decrease_stance_button", &CAirOrdersView::OnDecreaseStance},
        {"increase_stance_button", &CAirOrdersView::OnIncreaseStance},
        {"decrease_priority_button", &CAirOrdersView::OnDecreasePriority},
        {"increase_priority_button", &CAirOrdersView::OnIncreasePriority},
    };
    // Room for the ten glues is reserved first because BindButton is given a reference to each
    // element. Without it a growing vector would move glues that were already bound.
    m_Glues.reserve(std::size(buttons));
    for (const auto& [name, handler] : buttons)
    {
        m_Glues.emplace_back(this);
        m_Glues.back().m_OnClick = handler;
        BindButton(name, m_Glues.back());
    }
}

void CAirOrdersView::SetStance(int stance)
{
    m_Stance = stance;
    SetText("stance_value", StanceText(stance));
}

void CAirOrdersView::SetPriority(int priority)
{
    m_Priority = priority;
    SetText("priority_value", std::to_string(priority));
}

// Builds a fresh preview for the selected row and copies the dialog's shape, second target and
// slider values into it. Provinces added by clicks with the modifier are held only by the preview,
// so they are lost here. With no unit or no selected row the preview stays null, which the other
// methods have to expect.
void CAirOrdersView::OnRowChanged()
{
    m_Preview.reset();
    if (GetUnit() != nullptr && !GetSelectedName().empty())
    {
        std::unique_ptr<COrder> mission = COrder::Create(ParseOrderEntryName(GetSelectedName()).m_Type, GetUnit(), m_Target);
        if (auto* air = dynamic_cast<CAirOrder*>(mission.get()))
        {
            // Ownership passes over only after the cast has succeeded. An order of another kind
            // stays with the local pointer and is destroyed at the end of the block.
            mission.release();
            m_Preview.reset(air);
            m_Preview->SetTargetShape(m_Shape);
            m_Preview->SetAreaAnchor(m_Second, false);
            m_Preview->SetDirection(m_Angle);
            m_Preview->SetArcWidth(m_Width);
            m_Preview->SetRadius(m_Range);
        }
    }
    RefreshTargetPreview();
}

void CAirOrdersView::SelectTargetShape(int shape)
{
    // Maps the shape number to a button position, and any unknown number to region. Shape 1, for
    // example, gives button 1 and is stored as 4, while shape 3 gives button 3 and stays 3.
    const int index = shape == SHAPE_POINT ? 0 : shape == SHAPE_CIRCLE ? 2 : shape == SHAPE_CONE ? 3 : 1;
    m_Shape = shape == SHAPE_POINT || shape == SHAPE_CIRCLE || shape == SHAPE_CONE ? shape : SHAPE_REGION;
    for (int button = 0; button < 4; ++button)
        SetIconFrame(SHAPE_BUTTONS[button], button == index ? SELECTED_FRAME : NORMAL_FRAME);
    const bool range = m_Shape == SHAPE_CIRCLE || m_Shape == SHAPE_CONE;
    const bool cone = m_Shape == SHAPE_CONE;
    // A circle needs only a range, a cone also needs direction and width, and point and region use
    // none of the sliders.
    const std::pair<const char*, bool> sliders[] = {{"range_slider", range}, {"angle_slider", cone}, {"width_slider", cone}};
    for (const auto& [name, enabled] : sliders)
        if (CScrollbar* slider = m_Window != nullptr ? m_Window->FindScrollbar(name) : nullptr)
            slider->SetEnabled(enabled);
    if (m_Preview != nullptr)
    {
        m_Preview->SetTargetShape(m_Shape);
        m_Preview->SetAreaAnchor(m_Second, false);
    }
    RefreshTargetPreview();
}

// What a click means depends on shape and modifier. For circle and cone it sets an anchor and
// leaves the main target alone. For point and region the modifier adds targets, while a plain
// click replaces the main target and rebuilds the missions.
void CAirOrdersView::OnProvinceClicked(CProvince& province, bool modifier)
{
    if (m_Preview == nullptr)
        return;
    if (m_Shape == SHAPE_CIRCLE || m_Shape == SHAPE_CONE)
    {
        // Only the plain click is remembered in m_Second, so a preview that is built later gets
        // this anchor back but not one set with the modifier.
        if (!modifier)
            m_Second = &province;
        m_Preview->SetAreaAnchor(&province, modifier);
    }
    else if (modifier && m_Shape == SHAPE_POINT)
        m_Preview->AddTargetProvince(&province);
    else if (modifier && m_Shape == SHAPE_REGION)
    {
        // One click adds the whole first region of the province. A province without a region is
        // added alone.
        if (const CRegion* region = province.GetFirstRegion())
        {
            for (const int id : *region)
                m_Preview->AddTargetProvince(CUnit::FindProvince(id));
        }
        else
            m_Preview->AddTargetProvince(&province);
    }
    else
    {
        // The target has to change first, since OnRowChanged creates the new preview against
        // m_Target.
        m_Target = &province;
        FillMissionList(SAirOrderSettings::NO_MISSION);
        OnRowChanged();
        SelectTargetShape(m_Shape);
    }
    RefreshTargetPreview();
}

void CAirOrdersView::RefreshTargetPreview()
{
    m_PreviewDirty = false;
    if (m_Preview != nullptr && GetUnit() != nullptr)
        m_Shell.ShowAirMissionPreview(*GetUnit(), *m_Preview);
}

// A slider counts as moved when it leaves its stored value by more than a
// twentieth (the stored value 0 moves with any change).
void CAirOrdersView::ReadSliders(bool& dragging)
{
    const CUnit* unit = GetUnit();
    // Statistics are held in thousandths, so a raw 1500 is a range of 1.5. This is the range at
    // full slider; without a unit it is 0 and the range slider reads as 0.
    const float unitRange = unit != nullptr ? static_cast<float>(unit->GetStatistics().GetStatistic(STAT_RANGE).GetRaw()) / 1000.0f : 0.0f;
    const std::tuple<const char*, float, float*, void (CAirOrder::*)(float)> sliders[] = {
        {"range_slider", unitRange, &m_Range, &CAirOrder::SetRadius},
        {"angle_slider", TWO_PI, &m_Angle, &CAirOrder::SetDirection},
        {"width_slider", TWO_PI, &m_Width, &CAirOrder::SetArcWidth},
    };
    for (const auto& [name, factor, stored, setter] : sliders)
    {
        const CScrollbar* slider = m_Window != nullptr ? m_Window->FindScrollbar(name) : nullptr;
        if (slider == nullptr)
            continue;
        dragging = dragging || slider->IsDragging();
        // The slider gives a share of the factor: 500 thousandths of the full circle are about
        // 3.14 radians.
        const float value = static_cast<float>(slider->GetValueThousandths()) / 1000.0f * factor;
        // The twentieth is taken of the new value. A stored 100 stays when the slider reads 104,
        // as 4 is not above 5.2, and is replaced at 106, as 6 is above 5.3. Small steps add up,
        // because the stored value stays put until the limit is passed.
        const bool changed = std::fabs(*stored - value) > CHANGE_SHARE * std::fabs(value) || (value == 0.0f && *stored != 0.0f);
        if (!changed)
            continue;
        *stored = value;
        if (m_Preview != nullptr)
            (m_Preview.get()->*setter)(value);
        m_PreviewDirty = true;
    }
}

void CAirOrdersView::UpdateSliderTexts() const
{
    // Angle and width are stored in radians and shown in degrees, so 1.5708 appears as about 90.
    constexpr double DEGREES = 180.0 / 3.14159265358979323846;
    SetText("range_value", ElementTooltips::Render("ORDER_RANGE_VAL", {{"VAL", Decimals(m_Range, 0)}}));
    SetText("angle_value", ElementTooltips::Render("ORDER_ANGLE_VAL", {{"VAL", Decimals(m_Angle * DEGREES, 2)}}));
    SetText("width_value", ElementTooltips::Render("ORDER_WIDTH_VAL", {{"VAL", Decimals(m_Width * DEGREES, 2)}}));
}

bool CAirOrdersView::Update()
{
    bool dragging = false;
    if (m_Preview != nullptr)
        ReadSliders(dragging);
    // This has to come before RefreshTargetPreview, which clears the flag. During a drag the flag
    // stays set, so the texts follow the slider while the map waits.
    if (m_PreviewDirty)
        UpdateSliderTexts();
    UpdateAcceptance();
    UpdateDayTime();
    const CCheckBox* continuous = m_Window != nullptr ? m_Window->FindCheckBox("continous_checkbox") : nullptr;
    // A continuous mission takes its end from the game's end date in OnAccept, so the date widgets
    // are locked while the box is checked. A missing box counts as unchecked.
    const bool enabled = continuous == nullptr || !continuous->IsChecked();
    for (CDateWidget* widget : {m_Start, m_End})
        if (widget->m_Enabled != enabled)
        {
            if (enabled)
                widget->Enable();
            else
                widget->Disable();
        }
    // The first Update after the slider is released finds the flag still set and redraws the map.
    if (m_PreviewDirty && !dragging)
        RefreshTargetPreview();
    return IsOpen();
}

void CAirOrdersView::UpdateAcceptance()
{
    // The null test must stand before the target tests, which read the preview. Accept therefore
    // needs a valid row, a preview, at least one target and an area the mission allows.
    const bool holds = IsSelectionValid() && m_Preview != nullptr && !m_Preview->GetTargets().empty() &&
                       m_Preview->IsValidForArea(m_Preview->GetTargets());
    if (holds)
    {
        if (!IsButtonEnabled("accept"))
        {
            EnableButton("accept", true);
            if (m_Second != nullptr)
                SetText("second_target", ElementTooltips::Render("ORDER_SECOND_TARGET", {{"PROV", m_Second->GetName()}}));
        }
        return;
    }
    EnableButton("accept", false);
    SetText("second_target", ElementTooltips::Render("ORDER_NO_SECOND_TARGET"));
}

// The three boxes stay exclusive: the one the player checked wins.
void CAirOrdersView::UpdateDayTime()
{
    CCheckBox* boxes[3] = {};
    for (int index = 0; index < 3; ++index)
        boxes[index] = m_Window != nullptr ? m_Window->FindCheckBox(DAY_BOXES[index]) : nullptr;
    const auto checked = [&boxes](int index) { return boxes[index] != nullptr && boxes[index]->IsChecked(); };
    const auto keepOnly = [&boxes, this](int index) {
        for (int other = 0; other < 3; ++other)
            if (other != index && boxes[other] != nullptr)
                boxes[other]->ResetSilently();
        m_DayTime = index;
    };
    // A checked box that differs from the stored choice is the new one. With both stored and night
    // just checked, the first test fails because both is already the choice, and the second keeps
    // night and clears the others. Unchecking the current box changes nothing in m_DayTime.
    if (m_DayTime != DAY_AND_NIGHT && checked(DAY_AND_NIGHT))
        keepOnly(DAY_AND_NIGHT);
    else if (m_DayTime != NIGHT_ONLY && checked(NIGHT_ONLY))
        keepOnly(NIGHT_ONLY);
    else if (m_DayTime != DAY_ONLY && checked(DAY_ONLY))
        keepOnly(DAY_ONLY);
    // The limit may move the start date, so it runs before the day time of that date is shown.
    ApplyParadropStartLimit();
    ShowDayTime(m_Start->m_Date);
}

void CAirOrdersView::ApplyParadropStartLimit() const
{
    if (m_Preview == nullptr || m_Preview->GetType() != TOKEN_paradrop_mission)
        return;
    // The earliest start is counted from the current game date, so it moves forward while the
    // dialog stays open. With a minimum of 24 hours, a start 10 hours ahead is pushed to 24 hours
    // ahead.
    COrvDate earliest = CCurrentGameState::Get().GetDate();
    earliest.AddHours(MilitaryDefine(EMilitaryDefine::PARADROP_MIN_TIME).GetTruncated());
    if (m_Start->m_Date < earliest)
    {
        m_Start->m_Date = earliest;
        m_Start->Refresh();
    }
}

std::vector<std::int32_t> CAirOrdersView::GetTargetIds() const
{
    std::vector<std::int32_t> ids;
    if (m_Preview != nullptr)
        for (const CProvince* province : m_Preview->GetTargets())
            ids.push_back(province->GetProvinceID());
    return ids;
}

void CAirOrdersView::OnAccept()
{
    // Applied again because the game date may have advanced since the last Update.
    ApplyParadropStartLimit();
    CUnit* unit = GetUnit();
    CSession* session = m_Shell.GetSession();
    // An assigned order that cannot be cancelled blocks the new one. In that case nothing is
    // posted, but the dialog still closes.
    const bool interruptible = unit == nullptr || !unit->GetOrder().IsAssigned() || unit->GetOrder().CanBeCancelled();
    if (unit != nullptr && IsSelectionValid() && interruptible && session != nullptr)
    {
        const SOrderEntry entry = ParseOrderEntryName(GetSelectedName());
        const CCheckBox* continuous = m_Window != nullptr ? m_Window->FindCheckBox("continous_checkbox") : nullptr;
        const COrvDate end = continuous != nullptr && continuous->IsChecked() ? CDefines::GetInstance().GetEndDate() : m_End->m_Date;
        for (CUnit* selected : GetSelectedUnits())
            if (selected->IsAir())
            {
                // Each air unit gets its own command, whose ownership goes to the session; other
                // units in the selection are skipped.
                auto command = std::make_unique<CSetOrderCommand>(entry.m_Target, *selected, entry.m_Type,
                                                                  m_Target->GetProvinceID(), m_Opened, DEFAULT_DATE);
                command->SetStance(m_Stance);
                command->SetTime(m_DayTime);
                command->SetObjectives(GetTargetIds());
                command->SetOrderDates(m_Start->m_Date, end);
                session->PostCommand(std::move(command));
            }
    }
    Close();
}

bool CAirOrdersView::OwnsElement(const CGuiObject* element) const
{
    return COrdersView::OwnsElement(element) || OwnsDateWidgetElement(element);
}

STooltip CAirOrdersView::GetTooltip(const CGuiObject* element) const
{
    STooltip tooltip;
    if (element == nullptr)
        return tooltip;
    const std::string& name = element->GetName();
    const auto render = [&tooltip](const char* key) {
        tooltip.m_Texts[0] = ElementTooltips::Render(key);
        return tooltip;
    };
    if (IsDayTimeElement(name))
        return DayTimeTooltip(m_Start->m_Date);
    // A disabled accept button explains itself, with the missing mission named before missing
    // targets because the targets are read from the preview.
    if (name == "accept" && !IsButtonEnabled("accept"))
    {
        if (m_Preview == nullptr)
            return render("OV_NO_VALID_ORDER");
        if (m_Preview->GetTargets().empty())
            return render("OV_NO_VALID_PROVINCES");
    }
    if (IsNamedOneOf(name, {"stance_label", "stance_value", "decrease_stance_button", "increase_stance_button"}))
        return render("OV_STANCE");
    if (IsNamedOneOf(name, {"priority_label", "priority_value", "decrease_priority_button", "increase_priority_button"}))
        return render("OV_PRIO");
    if (name == "continous_checkbox")
        return render("OV_CONT");
    const std::pair<const char*, const char*> shapes[] = {{"point_target_button", "AirOrdersBtn_Point"},
                                                          {"region_target_button", "AirOrdersBtn_Region"},
                                                          {"circle_target_button", "AirOrdersBtn_Circle"},
                                                          {"cone_target_button", "AirOrdersBtn_Conic"}};
    for (const auto& [button, key] : shapes)
        if (name == button)
            return render(key);
    if (const std::string row = FindRowNameOf(element); !row.empty())
        tooltip.m_Texts[0] = COrder::GetOrderDescription(COrder::GetOrderIndex(ParseOrderEntryName(row).m_Type));
    return tooltip;
}

SAirOrderSettings CAirOrdersView::GetSettings() const
{
    // The values are matched by position, so their order must follow the fields of
    // SAirOrderSettings.
    return {m_Priority, m_Stance, m_Shape, m_Preview != nullptr ? m_Preview->GetType() : SAirOrderSettings::NO_MISSION};
}

void CAirOrdersView::RestoreSettings(const SAirOrderSettings& settings)
{
    // With no stored mission the list stays as the constructor filled it.
    if (settings.m_Mission != SAirOrderSettings::NO_MISSION && GetUnit() != nullptr)
        FillMissionList(settings.m_Mission);
    SetPriority(settings.m_Priority);
    SetStance(settings.m_Stance);
    SelectTargetShape(settings.m_Shape);
    // Comes last so that the preview is built from the restored row and shape.
    OnRowChanged();
}
