// The battle plan window's drawing tools: the tools panel with its option
// column and the text prompt, and the frame's routine that turns presses,
// drags, releases and wheel turns over the map into shapes of the selected
// plan.

#include "screens/battle_plan_manager.h"

#include "application/in_game_idler.h"
#include "application/map_camera.h"
#include "gamestate/battle_plan.h"
#include "graphics/battle_arrow.h"
#include "graphics/device/d3d_maths.h"
#include "graphics/map_icon.h"
#include "gui/button.h"
#include "gui/button_type.h"
#include "gui/edit_box.h"
#include "gui/element_texts.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/labelled_button.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "input/window_message.h"
#include "mapobjects/battle_plan_drawing.h"
#include "platform/idler.h"
#include "screens/battle_plan_entry.h"
#include "screens/battle_plan_tool_settings.h"

#include <algorithm>
#include <cmath>

namespace
{
using ETool = CBattlePlanToolSettings::ETool;

// HandleMapInput drives the drawing: it refreshes the plan list, claims the mouse events the
// current tool needs, reads the wheel, finds the map point under the cursor and passes all this to
// RunTool. The shapes belong to the selected plan's drawing, reached through EditedDrawing, which
// gives null when nothing may be edited. Tool, options, rotation, text and press state live in
// m_Settings between frames, so the panel's buttons mostly just change those and the next frame
// acts on them. Changes to shapes end in MarkEdited, which flags the plan as changed.
constexpr int OPTION_COLUMN = 7;

// For these tools shift with the wheel changes the rotation, and TakeToolEvents claims wheel
// button events while shift or control is down.
bool IsRotatingTool(int tool)
{
    return tool == ETool::TOOL_SELECT || tool == ETool::TOOL_ICONS || tool == ETool::TOOL_TEXT;
}

bool IsKeyDown(const CKeyboard* keyboard, int key)
{
    return keyboard != nullptr && keyboard->IsDown(key);
}

// Sends the text its own position again, so only the wording and the size change.
void Relayout(CMapIconObject& text, const std::string& shown, float size)
{
    text.SetIconText(text.GetIconPosition(), shown, nullptr, size, nullptr, 0);
}

// The order must follow the numbers of ETool, because BuildToolPanels indexes this with the tool.
const char* const TOOL_BUTTONS[] = {"select", "arrows", "borders", "icons", "colors", "text", "erase"};
} // namespace

void CBattlePlanManager::BuildToolPanels()
{
    m_ToolButtons.assign(ETool::TOOL_COUNT, nullptr);
    for (int tool = 0; tool < ETool::TOOL_COUNT && m_ToolsPanel != nullptr; ++tool)
    {
        auto* button = dynamic_cast<CButton*>(m_ToolsPanel->FindButton(TOOL_BUTTONS[tool]));
        // A button the panel lacks leaves a null in its place, so that an index into m_ToolButtons
        // still equals the tool number.
        if (button == nullptr)
            continue;
        button->SetUserValue(tool);
        button->AddObserver(&m_ToolGlue);
        m_Bound.emplace_back(button, &m_ToolGlue);
        m_ToolButtons[static_cast<std::size_t>(tool)] = button;
    }
    // One set of entries serves every tool with options, so as many are made as the longest list
    // needs. UpdateToolPanel then shows the first few and gives them the tool's icon.
    int count = 0;
    for (int tool = ETool::TOOL_ARROWS; tool <= ETool::TOOL_COLORS; ++tool)
        count = std::max(count, m_Settings->GetOptionCount(tool));
    CGui* gui = m_Shell.GetGui();
    const auto* type = gui != nullptr ? dynamic_cast<const CButtonType*>(gui->FindType(OPTION_ENTRY_TYPE)) : nullptr;
    if (count < 1 || m_OptionsPanel == nullptr || type == nullptr)
        return;
    const int width = m_OptionsPanel->GetSize().m_X;
    for (int i = 0; i < count; ++i)
    {
        CLabelledButton* entry = gui->CreateTypeButton(OPTION_ENTRY_TYPE);
        if (entry == nullptr)
            return;
        m_OptionsPanel->AddElement("entry_" + std::to_string(i), entry);
        // The type's own position serves as the step between entries. Entry 9 goes to column 9 / 7
        // + 1 = 2 and row 9 % 7 = 2, which is two steps across from the panel's width and two
        // steps down.
        entry->SetLayoutPosition({static_cast<std::int16_t>(width + (i / OPTION_COLUMN + 1) * type->m_Position.m_X),
                                  static_cast<std::int16_t>((i % OPTION_COLUMN) * type->m_Position.m_Y)});
        // The entry's index doubles as the option number that OnToolOptionSelected stores.
        entry->SetUserValue(i);
        entry->AddObserver(&m_OptionGlue);
        m_Bound.emplace_back(entry, &m_OptionGlue);
        entry->Hide();
        m_OptionEntries.push_back(entry);
    }
}

void CBattlePlanManager::UpdateToolPanel()
{
    // Tools appear only for an editable plan on the current tab, and not while it is being
    // renamed.
    if (!IsVisible() || m_CurrentTab != TAB_CURRENT || !IsEditable(m_SelectedPlan) || m_RenameMode ||
        m_Settings == nullptr)
    {
        SetElementShown(m_ToolsPanel, false);
        SetElementShown(m_TextPrompt, false);
        return;
    }
    SetElementShown(m_ToolsPanel, true);
    const int tool = m_Settings->GetCurrentTool();
    const int count = m_Settings->GetOptionCount(tool);
    SetElementShown(m_OptionsPanel, count >= 1);
    // With no options the whole panel is hidden, so the entries inside can keep their old state.
    if (count >= 1)
    {
        const std::string icon = m_Settings->GetToolIcon(tool);
        for (std::size_t i = 0; i < m_OptionEntries.size(); ++i)
        {
            auto* entry = dynamic_cast<CLabelledButton*>(m_OptionEntries[i]);
            const bool shown = static_cast<int>(i) < count && !icon.empty() && entry != nullptr;
            SetElementShown(m_OptionEntries[i], shown);
            if (!shown)
                continue;
            entry->ChangeSpriteType(icon);
            // Frames count from 1 and options from 0: option 0 shows frame 1.
            ShowButtonFrame(entry, static_cast<int>(i) + 1);
        }
        const int chosen = m_Settings->GetChosenOption(tool);
        // The stored choice is checked against both the tool's options and the entries really
        // made, as it is used as an index just below.
        const bool marked = chosen >= 0 && chosen < count && chosen < static_cast<int>(m_OptionEntries.size());
        if (marked && m_OptionMarker != nullptr)
            m_OptionMarker->SetLayoutPosition(m_OptionEntries[static_cast<std::size_t>(chosen)]->GetLayoutPosition());
        SetElementShown(m_OptionMarker, marked);
    }
    const CButton* button = tool >= 0 && tool < static_cast<int>(m_ToolButtons.size())
                                ? m_ToolButtons[static_cast<std::size_t>(tool)]
                                : nullptr;
    if (button != nullptr && m_ToolMarker != nullptr)
        m_ToolMarker->SetLayoutPosition(button->GetLayoutPosition());
    SetElementShown(m_ToolMarker, button != nullptr);
    SetElementShown(m_TextPrompt, tool == ETool::TOOL_TEXT);
}

// Null also when the plan's shapes are of another class. Helpers that use the result untested,
// such as EraseSelection and RunTool, rely on their caller having checked it.
CBattlePlanDrawing* CBattlePlanManager::EditedDrawing() const
{
    if (!IsEditable(m_SelectedPlan))
        return nullptr;
    return dynamic_cast<CBattlePlanDrawing*>(m_SelectedPlan->GetShapes());
}

void CBattlePlanManager::MarkEdited()
{
    if (m_SelectedPlan != nullptr)
        m_SelectedPlan->SetChanged(true);
}

// A stored choice outside the tool's options falls back to 0: a choice of 5 among 4 options gives
// 0. A tool without options gives 0 as well, which is why ChosenType still tests the option for
// null.
int CBattlePlanManager::ChosenOption(int tool) const
{
    const int chosen = m_Settings->GetChosenOption(tool);
    return chosen >= 0 && chosen < m_Settings->GetOptionCount(tool) ? chosen : 0;
}

std::string CBattlePlanManager::ChosenType(int tool) const
{
    const CBattlePlanToolOption* option = m_Settings->GetOption(ChosenOption(tool), tool);
    return option != nullptr ? option->GetType() : std::string();
}

// This number is used as the layer of a shape, which is how OnToolOptionSelected recolours lines
// and icons.
int CBattlePlanManager::ChosenColor() const
{
    return ChosenOption(ETool::TOOL_COLORS);
}

void CBattlePlanManager::OnToolSelected(CButton* button)
{
    if (button == nullptr || EditedDrawing() == nullptr)
        return;
    const int tool = button->GetUserValue();
    // Erase acts once on the selection and never becomes the current tool, so the tool in use
    // before stays chosen.
    if (tool == ETool::TOOL_ERASE)
    {
        EraseSelection();
        return;
    }
    if (tool < 0 || tool >= ETool::TOOL_ERASE)
        return;
    // Prepares the text box and the ready flag from the selection as it stands when the tool is
    // pressed.
    if (tool == ETool::TOOL_TEXT)
        ChooseTextTool();
    m_Settings->SetCurrentTool(tool);
    UpdateToolPanel();
}

void CBattlePlanManager::EraseSelection()
{
    CBattlePlanDrawing* drawing = EditedDrawing();
    std::vector<CBattleArrowObject*> arrows;
    std::vector<CBattleArrowObject*> borders;
    std::vector<CMapIconObject*> icons;
    std::vector<CMapIconObject*> texts;
    // Everything selected is collected before anything is removed, so no removal can disturb the
    // selection while it is being read.
    drawing->GetSelectedArrows(arrows);
    drawing->GetSelectedBorders(borders);
    drawing->GetSelectedIcons(icons);
    drawing->GetSelectedTexts(texts);
    if (arrows.empty() && borders.empty() && icons.empty() && texts.empty())
        return;
    for (CBattleArrowObject* arrow : arrows)
        drawing->RemoveArrow(arrow);
    for (CBattleArrowObject* border : borders)
        drawing->RemoveBorder(border);
    for (CMapIconObject* icon : icons)
        drawing->RemoveMapItem(icon);
    for (CMapIconObject* text : texts)
        drawing->RemoveMapItem(text);
    MarkEdited();
}

void CBattlePlanManager::ChooseTextTool()
{
    CBattlePlanDrawing* drawing = EditedDrawing();
    std::vector<CBattleArrowObject*> arrows;
    std::vector<CMapIconObject*> texts;
    drawing->GetSelectedArrows(arrows);
    drawing->GetSelectedTexts(texts);
    std::string shown = NEW_TEXT;
    // A selected arrow's text goes first, then a selected text; with neither, the box starts from
    // the default wording.
    if (!arrows.empty())
        shown = drawing->GetArrowText(arrows.front());
    else if (!texts.empty())
        shown = texts.front()->GetIconText();
    else
        m_Settings->SetText(NEW_TEXT);
    // Ready means that a new text will be placed on the map. With something selected it stays off,
    // and OnApplyText changes the selected shape instead.
    m_Settings->SetTextReady(arrows.empty() && texts.empty());
    if (m_TextBox == nullptr)
        return;
    m_TextBox->SetText(shown);
    m_TextBox->UpdateDisplayedText();
    m_TextBox->RequestFocus();
}

void CBattlePlanManager::OnToolOptionSelected(CButton* button)
{
    CBattlePlanDrawing* drawing = EditedDrawing();
    if (button == nullptr || drawing == nullptr)
        return;
    const int tool = m_Settings->GetCurrentTool();
    m_Settings->SetChosenOption(tool, button->GetUserValue());
    UpdateToolPanel();
    // For other tools the option only affects shapes begun later; a colour is also applied to what
    // is selected now.
    if (tool != ETool::TOOL_COLORS)
        return;
    const int color = ChosenColor();
    std::vector<CBattleArrowObject*> lines;
    drawing->GetSelectedArrows(lines);
    // Adds the borders to the list already holding the arrows, which relies on the getter
    // appending to it.
    drawing->GetSelectedBorders(lines);
    for (CBattleArrowObject* line : lines)
        line->SetLayer(color);
    std::vector<CMapIconObject*> icons;
    drawing->GetSelectedIcons(icons);
    for (CMapIconObject* icon : icons)
        icon->SetLayer(color);
    drawing->SetChanged(true);
    MarkEdited();
}

void CBattlePlanManager::OnApplyText()
{
    CBattlePlanDrawing* drawing = EditedDrawing();
    if (drawing == nullptr || m_TextBox == nullptr)
        return;
    const std::string text = m_TextBox->GetText();
    if (!IsAcceptedText(text, BattlePlanLimits::MAX_TEXT))
        return;
    std::vector<CBattleArrowObject*> arrows;
    std::vector<CMapIconObject*> texts;
    drawing->GetSelectedArrows(arrows);
    drawing->GetSelectedTexts(texts);
    // Follows the same order as ChooseTextTool, arrow before text, so the text goes to the shape
    // whose wording the box was filled with. Only the first selected one is changed.
    if (!arrows.empty())
    {
        drawing->SetArrowText(arrows.front(), text);
        MarkEdited();
        return;
    }
    if (!texts.empty())
    {
        // An emptied text would leave nothing to see or pick, so it is removed and the select tool
        // returns.
        if (!text.empty())
        {
            Relayout(*texts.front(), text, texts.front()->GetTextScale());
            drawing->SetChanged(true);
        }
        else
        {
            drawing->RemoveMapItem(texts.front());
            m_Settings->SetCurrentTool(ETool::TOOL_SELECT);
            UpdateToolPanel();
        }
        MarkEdited();
        return;
    }
    // With nothing selected the wording is only stored; RunTextTool hands it to the text under the
    // cursor in each frame. Empty wording leaves the text tool.
    if (!text.empty())
    {
        m_Settings->SetText(text);
        return;
    }
    m_Settings->SetCurrentTool(ETool::TOOL_SELECT);
    UpdateToolPanel();
}

void CBattlePlanManager::TakeToolEvents(int tool, bool shift, bool control, std::vector<SInputEvent>& events,
                                        bool& click) const
{
    const bool modified = shift || control;
    // Plain selecting leaves the events unclaimed; RunSelectTool works from the button's held
    // state instead.
    if (tool == ETool::TOOL_SELECT && !modified)
        return;
    for (SInputEvent& event : events)
    {
        if (event.m_Keyboard != 0)
            continue;
        const bool buttonAction = event.m_Action == INPUT_ACTION_PRESSED || event.m_Action == INPUT_ACTION_RELEASED ||
                                  event.m_Action == INPUT_ACTION_DOUBLE_CLICK;
        if (!buttonAction)
            continue;
        if (event.m_Button == INPUT_BUTTON_LEFT)
        {
            // Must be read before the event is marked handled below. A press already handled
            // elsewhere is no click, so it cannot begin a shape, and a double click is claimed
            // without counting as one.
            if (event.m_Action == INPUT_ACTION_PRESSED && !event.m_Handled)
                click = true;
            event.m_Handled = true;
        }
        else if (event.m_Button == INPUT_BUTTON_WHEEL && IsRotatingTool(tool) && modified)
            event.m_Handled = true;
    }
}

// Gives 1, -1 or 0 however far the wheel went: a total going from 240 to 600 gives 1. Reading uses
// the turn up, so a second call in the same frame gives 0 if the total has not moved.
int CBattlePlanManager::TurnWheel(const CMouse* mouse)
{
    const int wheel = mouse != nullptr ? mouse->GetWheelTotal() : m_LastWheel;
    if (wheel == m_LastWheel)
        return 0;
    const int direction = m_LastWheel < wheel ? 1 : -1;
    m_LastWheel = wheel;
    return direction;
}

void CBattlePlanManager::ResizeTexts(int tool, bool control, int& direction, const CMouse* mouse)
{
    CBattlePlanDrawing* drawing = EditedDrawing();
    if (tool != ETool::TOOL_TEXT && !(tool == ETool::TOOL_SELECT && drawing->CountSelectedTexts() > 0))
        return;
    if (control)
    {
        // With shift held too, HandleMapInput has already read the wheel and this gives 0. The
        // direction it found is then kept, so one turn both rotates and resizes.
        if (const int turned = TurnWheel(mouse); turned != 0)
            direction = turned;
        if (direction != 0)
            m_Settings->SetTextSize(
                std::clamp(m_Settings->GetTextSize() + static_cast<float>(direction) * SIZE_STEP, MIN_TEXT_SIZE,
                           MAX_TEXT_SIZE));
    }
    // A text still waiting to be placed needs no new layout here, as RunTextTool passes it the
    // current size in each frame.
    if (direction == 0 || m_Settings->IsTextReady())
        return;
    std::vector<CMapIconObject*> texts;
    drawing->GetSelectedTexts(texts);
    for (CMapIconObject* text : texts)
        Relayout(*text, text->GetIconText(), m_Settings->GetTextSize());
    if (texts.empty())
        return;
    drawing->SetChanged(true);
    MarkEdited();
}

void CBattlePlanManager::HandleMapInput(const CMapCamera* camera, CMouse* mouse, const CKeyboard* keyboard,
                                        std::vector<SInputEvent>& events)
{
    if (!IsVisible())
        return;
    // This upkeep runs on both tabs while the window is visible; the tools below need the current
    // tab and an editable drawing.
    FollowStore();
    if (m_PlanList != nullptr)
        m_PlanList->RefreshRows();
    ShowTabFrames();
    CBattlePlanDrawing* drawing = EditedDrawing();
    if (m_CurrentTab != TAB_CURRENT || drawing == nullptr || camera == nullptr)
        return;
    const int tool = m_Settings->GetCurrentTool();
    const bool shift = IsKeyDown(keyboard, VK_SHIFT);
    const bool control = IsKeyDown(keyboard, VK_CONTROL);
    bool click = false;
    // Done before the map point is looked up, so a tool's events are claimed even where the cursor
    // misses the map.
    TakeToolEvents(tool, shift, control, events, click);
    int direction = 0;
    if (IsRotatingTool(tool) && shift)
    {
        direction = TurnWheel(mouse);
        m_Settings->SetRotation(m_Settings->GetRotation() + static_cast<float>(direction) * ROTATION_STEP);
    }
    ResizeTexts(tool, control, direction, mouse);
    // A waiting text follows the cursor without any button held, so it has to be dropped once
    // another tool is chosen.
    if (tool != ETool::TOOL_TEXT && drawing->GetPlacedText() != nullptr)
    {
        drawing->DropPlacedText();
        m_Settings->SetTextReady(false);
    }
    // A ray that never meets the map gives no point, and the tools wait.
    float mapX = 0.0f;
    float mapZ = 0.0f;
    const SMousePoint cursor = mouse != nullptr ? mouse->GetPosition() : SMousePoint();
    const bool held = mouse != nullptr && mouse->IsLeftDown();
    const SVector2 origin{camera->m_X, camera->m_Z};
    if (mouse == nullptr || !camera->GetMapPointUnderCursor(cursor.m_X, cursor.m_Y, mapX, mapZ))
    {
        // A release still commits what is being drawn; a select press ends unpicked.
        if (held)
            return;
        // With held and click both false the drawing tools can only finish, so the zero point
        // passed is never drawn. The text tool is left out because it would move its text to that
        // point.
        if (tool == ETool::TOOL_SELECT)
            m_Settings->SetPressActive(false);
        else if (tool != ETool::TOOL_TEXT)
            RunTool(tool, SVector2{}, origin, false, false, shift, 0);
        return;
    }
    // Tools get the point relative to the camera: a map x of 130 with the camera at 100 gives 30.
    // The origin goes along so that the place on the map is not lost.
    RunTool(tool, {mapX - origin.x, mapZ - origin.y}, origin, held, click, shift, direction);
}

void CBattlePlanManager::RunTool(int tool, const SVector2& point, const SVector2& origin, bool held, bool click,
                                 bool shift, int direction)
{
    CBattlePlanDrawing& drawing = *EditedDrawing();
    switch (tool)
    {
    case ETool::TOOL_SELECT: RunSelectTool(drawing, point, origin, held, direction); break;
    case ETool::TOOL_ARROWS:
        // A shape begins on a fresh click, grows while the button is held and is finished on
        // release. Asking for the click keeps a press that began on a button or under another tool
        // from starting one. The plan counts as edited only if finishing succeeds.
        if (held && click && drawing.GetDrawnArrow() == nullptr)
            drawing.BeginArrow(point, origin, shift, ChosenType(tool), ChosenColor());
        if (held)
            drawing.ExtendDrawnArrow(point, origin);
        else if (drawing.GetDrawnArrow() != nullptr && drawing.FinishArrow())
            MarkEdited();
        break;
    case ETool::TOOL_BORDERS:
        // No starting point is passed, unlike for an arrow; the extend call below supplies the
        // first one in the same frame.
        if (held && click && drawing.GetDrawnBorder() == nullptr)
            drawing.BeginBorder(origin, ChosenType(tool), ChosenColor());
        if (held)
            drawing.ExtendDrawnBorder(point, origin);
        else if (drawing.GetDrawnBorder() != nullptr && drawing.FinishBorder())
            MarkEdited();
        break;
    case ETool::TOOL_ICONS:
        if (held && click && drawing.GetPlacedIcon() == nullptr)
            drawing.BeginIcon(ChosenType(tool), ChosenColor());
        // The icon follows the cursor with the current rotation until the button is released.
        if (held)
            drawing.MoveIcon(origin, point, m_Settings->GetRotation());
        else if (drawing.GetPlacedIcon() != nullptr && drawing.FinishIcon())
            MarkEdited();
        break;
    case ETool::TOOL_TEXT: RunTextTool(drawing, point, origin, held, click); break;
    default: break;
    }
}

void CBattlePlanManager::RunSelectTool(CBattlePlanDrawing& drawing, const SVector2& point, const SVector2& origin,
                                       bool held, int direction)
{
    if (held)
    {
        // Only the first held frame stores the point, so the release is measured from where the
        // press began.
        if (!m_Settings->IsPressActive())
        {
            m_Settings->SetPressActive(true);
            m_Settings->SetPressPoint(point.x, point.y);
        }
        return;
    }
    if (m_Settings->IsPressActive())
    {
        m_Settings->SetPressActive(false);
        const float dx = point.x - m_Settings->GetPressX();
        const float dy = point.y - m_Settings->GetPressY();
        // A release close to the press is a pick, while a longer drag leaves the selection alone.
        // From (10, 10) to (13, 14) the distance is 5, and that is compared with the limit.
        // Deselecting first means that a pick which hits nothing clears the selection.
        if (std::sqrt(dx * dx + dy * dy) <= PICK_DISTANCE)
        {
            drawing.DeselectAll();
            drawing.SelectAt(point, PICK_FACTOR, origin);
        }
    }
    if (direction == 0)
        return;
    CMapIconObject* icon = drawing.GetSelectedIcon();
    CMapIconObject* text = drawing.GetSelectedText();
    // Either may be null. The stored rotation is set outright and not added to the shape's own.
    for (CMapIconObject* turned : {icon, text})
        if (turned != nullptr)
            turned->SetIconRotation(m_Settings->GetRotation());
    if (icon == nullptr && text == nullptr)
        return;
    drawing.SetChanged(true);
    MarkEdited();
}

void CBattlePlanManager::RunTextTool(CBattlePlanDrawing& drawing, const SVector2& point, const SVector2& origin,
                                     bool held, bool click)
{
    if (!m_Settings->IsTextReady())
        return;
    // Set by the press that placed a text and cleared once the button is up, so holding it down
    // does not place a second one.
    if (m_TextPlaced)
    {
        if (!held)
            m_TextPlaced = false;
        return;
    }
    // The first ready frame only creates the text; from the next one on it moves with the cursor.
    if (drawing.GetPlacedText() == nullptr)
    {
        drawing.BeginText();
        return;
    }
    drawing.MoveText(origin, point, m_Settings->GetTextSize(), m_Settings->GetText(), m_Settings->GetRotation());
    // Placing happens on the press itself, not on release as with the other shapes.
    if (!(held && click))
        return;
    m_TextPlaced = true;
    if (drawing.FinishText())
        MarkEdited();
}
