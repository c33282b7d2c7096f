// The reorganisation window and its brigade rows.

#include "screens/unitpanel/reorg_panel.h"

#include "application/in_game_idler.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "map/roman_numerals.h"
#include "maths/fixed_point.h"
#include "net/session.h"
#include "screens/unitpanel/subunit_entry.h"
#include "screens/unitpanel/unit_row_counter.h"
#include "sound/sound_configurator.h"
#include "text/localised_text.h"
#include "text/text_format.h"
#include "unitcommands/disband_commands.h"
#include "unitcommands/organisation_commands.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_list.h"

#include <memory>
#include <vector>

namespace
{
// Names of the fleet text boxes, left side in row 0 and right side in row 1, so the bool for a
// side serves directly as the index. Column 0 holds the positioning penalty and column 1 the ship
// mix, the order in which SetSideTexts fills them. Rebuild walks the whole table to show or hide
// the boxes.
constexpr const char* REORG_SIDE_TEXTS[2][2] = {{"positioning_left", "ships_ratio_left"},
                                          {"positioning_right", "ships_ratio_right"}};


// Update sends both unit names through here again and again, so a text that has not changed is
// left alone. A missing window or text box is passed over silently.
void SetReorgText(const CWindow* window, const char* name, const std::string& text)
{
    if (CGuiTextBox* box = window != nullptr ? window->FindTextBox(name) : nullptr)
        if (box->GetShownText() != text)
            box->SetText(text);
}

std::string ReorgLocalised(const char* key, const char* parameter, const std::string& value)
{
    CLocalisedText text(key);
    text.SetParameter(parameter, value);
    return text.Format(GetCurrentTextFormat());
}

// The value and its maximum must be on the same scale, as they are set against each other; the
// callers pass raw fixed-point figures for both.
void SetReorgBar(const CWindow* window, const char* name, std::int32_t value, std::int32_t maximum)
{
    if (CIcon* bar = window != nullptr ? window->FindIcon(name) : nullptr)
        bar->SetValue(static_cast<float>(brigade_figures::GetBarPercentage(value, maximum)));
}
} // namespace

// Fills the row's widgets once; no other method of the row writes them. The target is the unit on
// the opposite side, the one the transfer button sends this sub-unit to.
CReorgEntry::CReorgEntry(CInGameIdler& shell, CSubUnit& subUnit, CUnit& target, const char* windowType)
    : CStandardlistboxItem(shell.GetGui(), shell.GetRootWindow(), windowType), m_Shell(shell), m_SubUnit(&subUnit),
      m_Target(&target), m_TransferGlue(this)
{
    const CSubUnitDefinition& type = subUnit.GetType();
    SetReorgText(m_Window, "subunit_name", subUnit.GetName());
    SetReorgText(m_Window, "subunit_type", type.GetName());
    SetReorgText(m_Window, "subunit_strength", subUnit.GetStrengthText());
    SetReorgText(m_Window, "subunit_level", ToRomanNumerals(brigade_figures::GetModelLevel(subUnit)));
    unit_row_counter::ShowSprite(shell.GetGui(), m_Window, unit_row_counter::COUNTER_PREFIX + type.GetKey());
    if (CIcon* size = m_Window != nullptr ? m_Window->FindIcon("counter_size") : nullptr)
        size->SetState(0);
    SetReorgBar(m_Window, "org_bar", subUnit.GetOrganisation().GetRaw(), type.GetStatistic(STAT_DEFAULT_ORGANISATION).GetRaw());
    SetReorgBar(m_Window, "str_bar", subUnit.GetStrength().GetRaw(), subUnit.GetMaxStrength(false, false).GetRaw());
    m_TransferGlue.m_OnClick = &CReorgEntry::OnTransfer;
    if (CButton* transfer = unit_row_counter::FindRowButton(m_Window, "transferbutton"))
        transfer->AddObserver(&m_TransferGlue);
}

// The glue is a member of the row, so it has to leave the button before the row is gone. The
// window can still be used here because the base class is destroyed after this body has run.
CReorgEntry::~CReorgEntry()
{
    if (CButton* transfer = unit_row_counter::FindRowButton(m_Window, "transferbutton"))
        transfer->RemoveObserver(&m_TransferGlue);
}

CSubUnit* CReorgEntry::GetSubUnit() const
{
    return m_SubUnit.Get();
}

// Tells FillList whether the row can stay. The target counts as well as the sub-unit: after
// SetUnits has paired a unit with a new partner, an old row would still send its sub-unit to the
// former one.
bool CReorgEntry::Shows(const CSubUnit& subUnit, const CUnit& target) const
{
    return m_SubUnit.GetId() == subUnit.GetId() && m_Target.GetId() == target.GetId();
}

// Moves nothing itself, it only posts the command. Once a transfer has run, the sub-unit counts
// differ from the row counts and CReorgPanel::Update rebuilds: with 3 and 2 rows and units now
// holding 2 and 3, both lists are out of step.
void CReorgEntry::OnTransfer()
{
    CSubUnit* subUnit = m_SubUnit.Get();
    CUnit* target = m_Target.Get();
    CSession* session = m_Shell.GetSession();
    // Either reference may have stopped resolving since the row was built, and without a session
    // there is nowhere to post to.
    if (subUnit == nullptr || target == nullptr || session == nullptr)
        return;
    CSoundConfigurator::PlayUnlessPlaying("click");
    session->PostCommand(std::make_unique<CTransferSubUnitCommand>(*target, *subUnit));
}

CReorgPanel::CReorgPanel(CInGameIdler& shell) : m_Shell(shell), m_CloseGlue(this)
{
    // If the interface does not define the window type, the window stays null. The other methods
    // check for that, so the panel then exists without showing anything.
    if (shell.GetGui() != nullptr && shell.GetGui()->FindType(WINDOW_TYPE) != nullptr)
        m_Window = shell.GetGui()->CreateWindowIn(WINDOW_TYPE, shell.GetRootWindow());
    m_CloseGlue.m_OnClick = &CReorgPanel::OnCloseButton;
    if (CButton* close = unit_row_counter::FindRowButton(m_Window, "closebutton"))
        close->AddObserver(&m_CloseGlue);
    // The window starts hidden; Rebuild shows it once there are two units to list.
    if (m_Window != nullptr)
        m_Window->Hide();
}

CReorgPanel::~CReorgPanel()
{
    if (m_Window == nullptr)
        return;
    if (CButton* close = unit_row_counter::FindRowButton(m_Window, "closebutton"))
        close->RemoveObserver(&m_CloseGlue);
    // The rows go while the window still stands, because their destructors look up their transfer
    // buttons to detach from them.
    for (bool right : {false, true})
        if (CListBox* list = GetList(right))
            list->DeleteAllRows();
    m_Window->Hide();
    m_Window->Destroy();
}

CListBox* CReorgPanel::GetList(bool right) const
{
    return m_Window != nullptr ? m_Window->FindListBox(right ? "right_list" : "left_list") : nullptr;
}

CUnit* CReorgPanel::GetUnit(bool right) const
{
    return right ? m_Right.Get() : m_Left.Get();
}

// Only stores the pair and asks for a rebuild. The flag is needed because two new units may have
// as many sub-units as the old ones, and Update would then see no difference in the counts.
void CReorgPanel::SetUnits(CUnit& left, CUnit& right)
{
    m_Left = CRef<CUnit>(&left);
    m_Right = CRef<CUnit>(&right);
    m_RebuildRequested = true;
}

void CReorgPanel::ShowElement(const char* name, bool shown) const
{
    CGuiTextBox* box = m_Window != nullptr ? m_Window->FindTextBox(name) : nullptr;
    if (box == nullptr)
        return;
    if (shown)
        box->Show();
    else
        box->Hide();
}

void CReorgPanel::SetText(const char* name, const std::string& text) const
{
    SetReorgText(m_Window, name, text);
}

// One naval unit on either side is enough, and a reference that no longer resolves counts as not
// naval.
bool CReorgPanel::HasNavy() const
{
    const CUnit* left = m_Left.Get();
    const CUnit* right = m_Right.Get();
    return (left != nullptr && left->IsNaval()) || (right != nullptr && right->IsNaval());
}

// Checks the pair first, then brings the names and, if needed, the rows up to date. The result
// tells the caller whether the window may stay open; this method does not close it.
bool CReorgPanel::Update()
{
    CUnit* left = m_Left.Get();
    CUnit* right = m_Right.Get();
    if (left == nullptr || right == nullptr || left->GetLocation() != right->GetLocation())
        return false;
    SetText("unitname_1", left->GetName());
    SetText("unitname_2", right->GetName());
    const CListBox* leftList = GetList(false);
    const CListBox* rightList = GetList(true);
    // Besides the request flag, a row count that differs from the sub-unit count starts a rebuild.
    // This also finishes a list that FillList left short: with 200 sub-units and an empty list,
    // one pass adds 128 rows and the next adds the other 72.
    if (m_RebuildRequested ||
        (leftList != nullptr && leftList->GetRowCount() != static_cast<int>(left->GetSubUnits().size())) ||
        (rightList != nullptr && rightList->GetRowCount() != static_cast<int>(right->GetSubUnits().size())))
    {
        // Rebuild shows the window again. Its early returns cannot leave it hidden here, since
        // both units were checked above and a missing window has nothing to hide.
        if (m_Window != nullptr)
            m_Window->Hide();
        Rebuild();
        m_RebuildRequested = false;
    }
    return true;
}

void CReorgPanel::Rebuild()
{
    CUnit* left = m_Left.Get();
    CUnit* right = m_Right.Get();
    if (m_Window == nullptr || left == nullptr || right == nullptr)
        return;
    // The units swap roles between the two calls: each list shows one unit and has the other as
    // the target of its rows.
    if (CListBox* list = GetList(false))
        FillList(*list, *left, *right, "reorg_entry");
    if (CListBox* list = GetList(true))
        FillList(*list, *right, *left, "reorg_entry_right");
    const bool navy = HasNavy();
    if (navy)
    {
        SetSideTexts(false, *left);
        SetSideTexts(true, *right);
    }
    // The window is shown before the fleet texts are set, so that hiding them for units without
    // ships has the last word.
    m_Window->Show();
    for (const auto& side : REORG_SIDE_TEXTS)
        for (const char* name : side)
            ShowElement(name, navy);
    m_Shown = true;
}

void CReorgPanel::SetSideTexts(bool right, const CUnit& unit)
{
    // The penalty is a figure of a unit list, so a temporary list holding just this unit gives the
    // penalty for one side alone. The cast is there because the list takes non-const pointers.
    CUnitList alone;
    alone.AddTail(const_cast<CUnit*>(&unit));
    SetText(REORG_SIDE_TEXTS[right][0], ReorgLocalised("POSITIONING_PENALTY", "VAL",
                                            GetPositioningValue(alone.GetNavalStackPenalty().GetRaw())));
    SetText(REORG_SIDE_TEXTS[right][1], ReorgLocalised("UNIT_RATIO", "RAT", GetShipsRatio(unit)));
}

// The raw penalty is in thousandths, and anything below 1 is green: 0 gives the green code, 1
// already the red one. The closing code ends the colour after the percent sign.
std::string CReorgPanel::GetPositioningValue(std::int32_t penaltyRaw)
{
    return std::string(penaltyRaw < 1 ? "\xA7G" : "\xA7R") + ThousandthsToString(penaltyRaw, 3) + "%\xA7!";
}

std::string CReorgPanel::GetShipsRatio(const CUnit& unit)
{
    int capitals = 0;
    int others = 0;
    int transports = 0;
    for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
    {
        const CSubUnitDefinition& type = subUnit->GetType();
        if (!type.IsNaval())
            continue;
        // The order of the tests decides: a transport counts as one even if its type is also
        // capital, and a submarine reaches the last test and is dropped. Two capital ships, four
        // submarines and one transport give 2, 0 and 1.
        if (type.IsTransport())
            ++transports;
        else if (type.IsCapital())
            ++capitals;
        else if (!type.IsSub())
            ++others;
    }
    return "\xA7G" + std::to_string(capitals) + "\xA7! / \xA7G" + std::to_string(others) + "\xA7! / \xA7G" +
           std::to_string(transports) + "\xA7!";
}

// Rows already showing a sub-unit with the same target stay; the list
// keeps its scroll position.
void CReorgPanel::FillList(CListBox& list, CUnit& unit, CUnit& target, const char* rowType)
{
    // -1 marks a list without a scrollbar, whose position is neither read nor restored.
    const float scroll = list.GetScrollbar() != nullptr ? list.GetScrollPosition() : -1.0f;
    int appended = 0;
    std::size_t index = 0;
    for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
    {
        // The copy is taken anew for each sub-unit, because the step before may have inserted,
        // moved or added a row.
        const std::vector<CStandardlistboxItem*> rows(list.GetOptions().begin(), list.GetOptions().end());
        if (index < rows.size())
        {
            const auto* here = dynamic_cast<const CReorgEntry*>(rows[index]);
            if (here == nullptr || !here->Shows(*subUnit, target))
            {
                CStandardlistboxItem* found = nullptr;
                // The search starts behind the current place, since the rows before it are already
                // matched to earlier sub-units.
                for (std::size_t later = index + 1; later < rows.size() && found == nullptr; ++later)
                    if (const auto* row = dynamic_cast<const CReorgEntry*>(rows[later]); row != nullptr && row->Shows(*subUnit, target))
                        found = rows[later];
                // A found row is put back just below, so this removal must leave it alive; the
                // leftover rows at the end are deleted instead.
                if (found != nullptr)
                    list.RemoveRow(found, false);
                else
                    found = new CReorgEntry(m_Shell, *subUnit, target, rowType);
                list.InsertRowBefore(found, rows[index]);
            }
        }
        else
        {
            // Only rows added at the end count towards the limit, not those inserted or moved.
            // After the break the index equals the row count, so the clean-up below deletes
            // nothing.
            if (appended == MAX_APPENDED_ROWS)
                break;
            list.AddRow(new CReorgEntry(m_Shell, *subUnit, target, rowType), false);
            ++appended;
        }
        ++index;
    }
    if (index < static_cast<std::size_t>(list.GetRowCount()))
        list.DeleteRowsFrom(list.GetOptions()[index]);
    list.Relayout();
    if (scroll > -1.0f)
        list.SetScrollPosition(scroll);
}

// Hides the window and posts a disband command for a side that has no sub-units left. The units
// stay referenced, and the window is kept for the next rebuild.
void CReorgPanel::Close()
{
    if (m_Window != nullptr)
        m_Window->Hide();
    CSession* session = m_Shell.GetSession();
    for (CUnit* unit : {m_Left.Get(), m_Right.Get()})
        if (unit != nullptr && unit->GetSubUnits().empty() && session != nullptr)
            session->PostCommand(std::make_unique<CDisbandCommand>(*unit, true));
    m_Shown = false;
}

// Leaves the closing to the shell and does not call Close directly.
void CReorgPanel::OnCloseButton()
{
    m_Shell.CloseReorganiseWindow();
}

STooltip CReorgPanel::GetTooltip(const CGuiObject* element) const
{
    STooltip tooltip;
    if (element == nullptr || m_Window == nullptr)
        return tooltip;
    // The fleet texts are tested only when a naval unit is present, as Rebuild hides them
    // otherwise.
    if (HasNavy() && (element == m_Window->FindTextBox("ships_ratio_left") ||
                      element == m_Window->FindTextBox("ships_ratio_right")))
    {
        tooltip.m_Texts[0] = CLocalisedText("REORG_WND_SHIPS_RATIO_DESC").Format(GetCurrentTextFormat());
        return tooltip;
    }
    for (bool right : {false, true})
        if (const CListBox* list = GetList(right))
            for (const CStandardlistboxItem* row : list->GetOptions())
                if (row->ContainsObject(element))
                {
                    // The unchecked cast holds because FillList puts nothing but CReorgEntry rows
                    // into these lists; another kind of row would need a check here. A sub-unit
                    // that no longer resolves gives an empty tooltip.
                    if (const CSubUnit* subUnit = static_cast<const CReorgEntry*>(row)->GetSubUnit())
                        tooltip.m_Texts[0] = subUnit->GetTooltip();
                    return tooltip;
                }
    return tooltip;
}
