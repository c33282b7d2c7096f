// The position editor's window: its bindings, the choice of what to move,
// the step, scale and rotation buttons and the save.

#include "application/nudge_idler.h"

#include "application/graphical_map.h"
#include "console/console.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/element_texts.h"
#include "gui/gui.h"
#include "gui/instant_text_box.h"
#include "gui/list_box.h"
#include "gui/listbox_item.h"
#include "gui/radio_button_group.h"
#include "gui/window.h"
#include "map/building.h"
#include "map/map.h"
#include "map/province.h"
#include "map/province_template.h"
#include "platform/log.h"
#include "units/unit.h"

#include <cmath>
#include <cstdio>

namespace nudge_controls
{
// TurnLabel goes the other way by dividing by FULL_TURN_DEGREES and multiplying by
// FULL_TURN_RADIANS, so 90 degrees is stored as about 1.5708.
constexpr float RADIANS_TO_DEGREES = 57.29577791868205f;
constexpr float FULL_TURN_RADIANS = 6.2831854820251465f;
constexpr float FULL_TURN_DEGREES = 360.0f;
// The title, the value and the four turning buttons show and hide together. ShowElement also looks
// among the instant texts, so a name here may belong to either kind of element.
constexpr const char* ROTATION_ELEMENTS[] = {"nudge_rotation_title",       "nudge_rotation",
                                             "nudge_rotation_plus",        "nudge_rotation_plus_plus",
                                             "nudge_rotation_minus",       "nudge_rotation_minus_minus"};
// These three buttons all end in StepScaleOrNudge. OnTargetChanged hides them first and shows them
// again only for the city and the text.
constexpr const char* SCALE_BUTTONS[] = {"nudge_up", "nudge_zero", "nudge_down"};

// The label's rotation in degrees. Radians stored from whole degrees come
// back a hair off them (355 as 354.99997), which truncation would show and
// step as a degree less: a value that close to a whole degree is taken as it.
float RotationDegrees(float radians)
{
    const float degrees = radians * RADIANS_TO_DEGREES;
    const float whole = std::round(degrees);
    // The tolerance is a thousandth of a degree: 12.5 is half a degree from its rounded value and
    // stays 12.5, while 89.9996 becomes 90.
    return std::fabs(degrees - whole) < 1e-3f ? whole : degrees;
}

std::string ThreeDecimals(float value)
{
    // Large enough for any finite float: the largest has 39 digits before the point, and with a
    // sign, the point, three decimals and the terminator that makes 45 characters.
    char text[48];
    std::snprintf(text, sizeof(text), "%.3f", static_cast<double>(value));
    return text;
}
} // namespace nudge_controls

// The position in this table is also the index into m_ButtonGlues, which the constructor fills in
// the same order. BuildWindow and DestroyWindow pair the two by index, so both must walk the same
// order.
const std::array<CNudgeIdler::SButtonBinding, 12> CNudgeIdler::BUTTONS = {{
    {"nudge_up", &CNudgeIdler::OnNudgeUp},
    {"nudge_zero", &CNudgeIdler::OnNudgeZero},
    {"nudge_down", &CNudgeIdler::OnNudgeDown},
    {"nudge_x_plus", &CNudgeIdler::OnNudgeXPlus},
    {"nudge_x_minus", &CNudgeIdler::OnNudgeXMinus},
    {"nudge_z_plus", &CNudgeIdler::OnNudgeZPlus},
    {"nudge_z_minus", &CNudgeIdler::OnNudgeZMinus},
    {"nudge_save", &CNudgeIdler::OnSave},
    {"nudge_rotation_plus", &CNudgeIdler::OnRotationPlus},
    {"nudge_rotation_plus_plus", &CNudgeIdler::OnRotationPlusPlus},
    {"nudge_rotation_minus", &CNudgeIdler::OnRotationMinus},
    {"nudge_rotation_minus_minus", &CNudgeIdler::OnRotationMinusMinus},
}};

// Expects no window to be there: Enter checks for that and Reload calls DestroyWindow first. A
// second call without it would drop the old window pointer and add the building choices twice.
void CNudgeIdler::BuildWindow()
{
    if (m_Gui == nullptr)
        return;
    m_Window = m_Gui->CreateWindowIn(WINDOW_TYPE, m_RootWindow.get());
    if (m_Window == nullptr)
    {
        LOG(LOG_CATEGORY_ERROR) << "The position editor has no window type " << WINDOW_TYPE << std::endl;
        return;
    }
    // It stays hidden until SelectProvince shows it for a province.
    m_Window->Hide();
    for (std::size_t index = 0; index < BUTTONS.size(); ++index)
        if (auto* button = dynamic_cast<CButton*>(m_Window->FindButton(BUTTONS[index].m_Name)))
            button->AddObserver(m_ButtonGlues[index].get());
    if (m_Choices == nullptr)
        return;
    // The names given to the group here are the ones Enter and Reload later pass to Select.
    for (const char* name : {CITY_CHOICE, UNIT_CHOICE, TEXT_CHOICE})
        m_Choices->AddMember(m_Window->FindCheckBox(name), name);
    CListBox* list = m_Window->FindListBox(BUILDINGS_LIST);
    for (const CBuilding* type : GetMapBuildingTypes())
    {
        auto* row = new CStandardlistboxItem(m_Gui, m_RootWindow.get(), BUILDING_ROW_TYPE);
        CCheckBox* box = nullptr;
        if (const CWindow* window = row->GetWindow())
        {
            box = window->FindCheckBox(BUILDING_CHECK_BOX);
            SetElementText(*window, BUILDING_LABEL, type->GetName());
        }
        // The list takes the row over. Without a list nobody would own it, so it is deleted here,
        // and box then points into a deleted row; that is why the next condition asks for the list
        // as well.
        if (list != nullptr)
            list->AddRow(row, false);
        else
            delete row;
        if (box != nullptr && list != nullptr)
        {
            m_Choices->AddMember(box, type->GetKey());
            // The pair leads from a selected check box back to its building type in
            // OnTargetChanged.
            m_BuildingChoices.emplace_back(type, box);
        }
    }
    if (list != nullptr)
        list->Relayout();
}

// Undoes BuildWindow while the window still exists: the observers come off first, then the group
// and the building choices let go of the check boxes. It returns at once without a window, so the
// destructor and Reload can call it in either state.
void CNudgeIdler::DestroyWindow()
{
    if (m_Window == nullptr)
        return;
    for (std::size_t index = 0; index < BUTTONS.size(); ++index)
        if (auto* button = dynamic_cast<CButton*>(m_Window->FindButton(BUTTONS[index].m_Name)))
            button->RemoveObserver(m_ButtonGlues[index].get());
    if (m_Choices != nullptr)
        m_Choices->Clear();
    // These hold plain pointers to check boxes in the list's rows, which go with the window.
    m_BuildingChoices.clear();
    m_Window->Hide();
    // The manager deletes the window, the list and its rows at its next dispatch.
    m_Window->Destroy();
    // From here on ShowElement and SetText do nothing, and Enter or Reload may build a new window.
    m_Window = nullptr;
}

// Builds the window anew and carries over the selected choice and whether it was visible. The
// selected province and m_Target live in the idler and are not touched.
bool CNudgeIdler::Reload()
{
    // Copied into a string because DestroyWindow gives up the check box the name comes from. An
    // empty string means that nothing was selected.
    const std::string selected =
        m_Choices != nullptr && m_Choices->GetSelected() != nullptr ? m_Choices->GetSelected()->GetName() : "";
    const bool shown = m_Window != nullptr && m_Window->IsVisible();
    DestroyWindow();
    BuildWindow();
    if (m_Window == nullptr)
        return false;
    if (m_Choices != nullptr && !selected.empty())
        m_Choices->Select(selected);
    if (shown)
        m_Window->Show();
    return true;
}

// Runs through m_ChoiceGlue when the choice changes, and directly from SelectLandProvince when the
// province changes. It hides the optional controls first, and each branch then shows what its
// target needs.
void CNudgeIdler::OnTargetChanged()
{
    ShowScaleButtons(false);
    // m_Target is still the former target here, so the rotation row is hidden when the label was
    // being edited and comes back below if it is chosen again.
    if (m_Target == TARGET_TEXT)
        ShowRotationRow(false);
    const CCheckBox* selected = m_Choices != nullptr ? m_Choices->GetSelected() : nullptr;
    const CProvinceTemplate* place = GetSelectedTemplate();
    if (selected != nullptr && m_Window != nullptr)
    {
        if (selected == m_Window->FindCheckBox(CITY_CHOICE))
        {
            ShowScaleButtons(true);
            m_Target = TARGET_CITY;
        }
        else if (selected == m_Window->FindCheckBox(UNIT_CHOICE))
            m_Target = TARGET_UNIT;
        else if (selected == m_Window->FindCheckBox(TEXT_CHOICE))
        {
            ShowRotationRow(true);
            ShowScaleButtons(true);
            // Without a selected province there is no rotation to show, so the number keeps its
            // old text.
            if (place != nullptr)
                SetText("nudge_rotation",
                        std::to_string(static_cast<int>(
                            nudge_controls::RotationDegrees(place->GetPosition().GetTextRotation()))));
            m_Target = TARGET_TEXT;
        }
        else
            for (const auto& [type, box] : m_BuildingChoices)
                if (box == selected)
                {
                    m_Target = TARGET_BUILDING;
                    m_SelectedBuilding = type;
                    if (m_Selected != nullptr)
                        ShowProvinceBuildings(*m_Selected);
                    MarkRedraw();
                    break;
                }
    }
    // With no province selected the warning is hidden and the coordinates keep their text.
    ShowNavalBaseWarning();
    ShowNavalBasePlacement();
}

// Moves the chosen target one step along one axis: x picks the first map coordinate, otherwise the
// second, which CMapPoint calls Y and the window calls z. The sign gives the direction.
void CNudgeIdler::NudgeCoordinate(bool x, int sign)
{
    CProvinceTemplate* place = GetSelectedTemplate();
    if (place == nullptr)
        return;
    CProvincePosition& position = place->GetPosition();
    float shown = 0.0f;
    // Changes the point in place and leaves its new coordinate in shown, which is written to the
    // window after the switch.
    auto move = [x, sign, &shown](CMapPoint& point, float step) {
        if (x)
            point.SetX(point.GetX() + static_cast<float>(sign) * step);
        else
            point.SetY(point.GetY() + static_cast<float>(sign) * step);
        shown = x ? point.GetX() : point.GetY();
    };
    switch (m_Target)
    {
    case TARGET_CITY:
        move(position.GetCityPosition(), CITY_STEP);
        break;
    case TARGET_UNIT:
    {
        // Unit positions are whole pixels, so they skip the lambda. With x true and sign -1, ux is
        // UNIT_STEP less than before and uy is unchanged.
        const CPoint<int>& unit = position.GetUnitPosition();
        const int ux = unit.m_X + (x ? sign * UNIT_STEP : 0);
        const int uy = unit.m_Y + (x ? 0 : sign * UNIT_STEP);
        const CMap* map = CMap::GetInstance();
        place->SetUnitPosition(ux, uy, map != nullptr ? map->GetHeight() : 0);
        // GetSelectedTemplate gave a template, so m_Selected cannot be null here.
        MoveSampleArmyTo(*m_Selected);
        shown = static_cast<float>(x ? ux : uy);
        break;
    }
    case TARGET_TEXT:
        move(position.GetTextPosition(), TEXT_STEP);
        RefreshLabel();
        break;
    case TARGET_BUILDING:
    {
        // Index 0 stands for no building, as GetMapBuildingTypes starts at 1. A negative index
        // turns into a huge unsigned one and fails the size test too. Either way nothing is moved
        // or marked as changed.
        const auto index = static_cast<std::size_t>(m_SelectedBuilding != nullptr ? m_SelectedBuilding->GetIndex() : 0);
        if (index == 0 || index >= position.GetBuildingPositions().size())
            return;
        move(position.GetBuildingPositions()[index], BUILDING_STEP);
        // The step may have carried the base from sea to land or back, so the warning is worked
        // out again.
        if (m_SelectedBuilding == &CBuildingDataBase::GetInstance().GetNavalBase())
            ShowNavalBaseWarning();
        ShowProvinceBuildings(*m_Selected);
        break;
    }
    default:
        // Without a target nothing moved, so the text and the unsaved mark are left alone.
        return;
    }
    SetText(x ? "nudge_x" : "nudge_z", nudge_controls::ThreeDecimals(shown));
    MarkChanged();
}

void CNudgeIdler::OnNudgeUp()
{
    StepScaleOrNudge(1);
}

void CNudgeIdler::OnNudgeZero()
{
    StepScaleOrNudge(0);
}

void CNudgeIdler::OnNudgeDown()
{
    StepScaleOrNudge(-1);
}

// A step up or down moves the label's scale within its bounds, or the
// selected building's nudge; a step of 0 sets either back.
void CNudgeIdler::StepScaleOrNudge(int direction)
{
    CProvinceTemplate* place = GetSelectedTemplate();
    if (place == nullptr)
        return;
    CProvincePosition& position = place->GetPosition();
    if (m_Target == TARGET_TEXT)
    {
        const float scale = position.GetTextScale();
        // Zero sets the scale to 1 whatever it was. A step towards a bound already reached leaves
        // the scale as it is.
        if (direction == 0)
            position.SetTextScale(1.0f);
        else if (direction > 0 ? scale < HIGHEST_SCALE : scale > LOWEST_SCALE)
            position.SetTextScale(scale + static_cast<float>(direction) * SCALE_STEP);
        RefreshLabel();
        MarkChanged();
        return;
    }
    if (m_Target == TARGET_BUILDING && m_SelectedBuilding != nullptr)
    {
        const auto index = static_cast<std::size_t>(m_SelectedBuilding->GetIndex());
        // The nudges are a vector of their own, so the index is checked against its size and not
        // that of the positions.
        if (index < position.GetBuildingNudges().size())
        {
            float& nudge = position.GetBuildingNudges()[index];
            nudge = direction == 0 ? 0.0f : nudge + static_cast<float>(direction) * BUILDING_NUDGE_STEP;
        }
        ShowNavalBaseWarning();
        ShowProvinceBuildings(*m_Selected);
    }
    MarkChanged();
}

// Works in degrees and stores radians. At 350 a turn of 15 gives 365, which wraps to 5; at 5 a
// turn of -10 gives -5, which wraps to 355 and is stored as about 6.196.
void CNudgeIdler::TurnLabel(float degrees)
{
    CProvinceTemplate* place = GetSelectedTemplate();
    if (place == nullptr || m_Target != TARGET_TEXT)
        return;
    CProvincePosition& position = place->GetPosition();
    float turned = nudge_controls::RotationDegrees(position.GetTextRotation()) + degrees;
    // One wrap is enough as long as the old value lies from 0 up to 360 and the step is less than
    // a full turn.
    if (degrees > 0.0f && turned >= nudge_controls::FULL_TURN_DEGREES)
        turned -= nudge_controls::FULL_TURN_DEGREES;
    if (degrees < 0.0f && turned < 0.0f)
        turned += nudge_controls::FULL_TURN_DEGREES;
    SetText("nudge_rotation", std::to_string(static_cast<int>(turned)));
    position.SetTextRotation(turned / nudge_controls::FULL_TURN_DEGREES * nudge_controls::FULL_TURN_RADIANS);
    RefreshLabel();
    MarkChanged();
}

// The file is written whole or not at all: a failed write leaves the old
// one and says so, and the error log has the reason.
void CNudgeIdler::OnSave()
{
    const CMap* map = CMap::GetInstance();
    const bool saved = map != nullptr && map->WritePositions();
    // Cleared only after a successful write, so after a failure Leave still reports these
    // provinces.
    if (saved)
        m_Unsaved.clear();
    else
        LOG(LOG_CATEGORY_ERROR) << "The positions file "
                                << (map != nullptr ? map->GetFilePath(CMap::FILE_POSITIONS) : std::string("(no map)"))
                                << " could not be written" << std::endl;
    if (m_Console != nullptr)
        m_Console->AddLine(saved ? SAVED_LINE : SAVE_FAILED_LINE);
}

// Called once the new position, scale or rotation is in the template, so that the name is placed
// again from the new values.
void CNudgeIdler::RefreshLabel() const
{
    if (m_Map != nullptr && m_Selected != nullptr)
        m_Map->ResetNamePlacement(m_Selected->GetProvinceID());
}

// The point is cut to its pixel: 812.7, 340.2 looks up pixel 812, 340. No map or no province there
// counts as not on sea.
bool CNudgeIdler::IsOnSea(const CMapPoint& point)
{
    const CMap* map = CMap::GetInstance();
    if (map == nullptr)
        return false;
    const int id = map->GetProvinceAtPixel(static_cast<int>(point.GetX()), static_cast<int>(point.GetY()));
    return id > 0 && map->IsSea(id);
}

void CNudgeIdler::ShowNavalBaseWarning() const
{
    const CProvinceTemplate* place = GetSelectedTemplate();
    // Shown when the base's position is not on a sea pixel, and hidden when no province is
    // selected.
    ShowElement(WARNING, place != nullptr && !IsOnSea(place->GetSpecialBuildingPosition()));
}

void CNudgeIdler::ShowNavalBasePlacement() const
{
    const CProvinceTemplate* place = GetSelectedTemplate();
    if (place == nullptr)
        return;
    const CMapPoint base = place->GetSpecialBuildingPosition();
    ShowCoordinates(base.GetX(), base.GetY());
}

void CNudgeIdler::ShowCoordinates(float x, float z) const
{
    SetText("nudge_x", nudge_controls::ThreeDecimals(x));
    SetText("nudge_z", nudge_controls::ThreeDecimals(z));
}

void CNudgeIdler::ShowRotationRow(bool shown) const
{
    for (const char* name : nudge_controls::ROTATION_ELEMENTS)
        ShowElement(name, shown);
}

void CNudgeIdler::ShowScaleButtons(bool shown) const
{
    for (const char* name : nudge_controls::SCALE_BUTTONS)
        ShowElement(name, shown);
}

// A missing window or element is passed over, so the callers need not check which controls the
// interface files define.
void CNudgeIdler::ShowElement(const char* name, bool shown) const
{
    if (m_Window == nullptr)
        return;
    // Instant texts are not among the elements found by name.
    CGuiObject* element = m_Window->FindElement(name);
    if (element == nullptr)
        element = m_Window->FindInstantTextBox(name);
    if (element == nullptr)
        return;
    if (shown)
        element->Show();
    else
        element->Hide();
}

void CNudgeIdler::SetText(const char* name, const std::string& text) const
{
    if (m_Window != nullptr)
        SetElementText(*m_Window, name, text);
}
