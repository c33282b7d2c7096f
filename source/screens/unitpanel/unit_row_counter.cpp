/*
 * Helpers that fill the rows of unit lists: the counter icon, its size mark, texts and buttons.
 * They keep no state, and a null row or an element the row lacks is passed over, so callers need
 * not test first.
 */
#include "screens/unitpanel/unit_row_counter.h"

#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "gui/button.h"
#include "gui/instant_text_box.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/window.h"
#include "screens/unitpanel/unit_view.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

namespace unit_row_counter
{
// The intel level is asked only with testIntel set; below 3, or without a subunit type, the bare
// prefix is returned.
std::string GetSpriteName(const CUnit& unit, bool testIntel)
{
    const CSubUnitDefinition* type = unit.GetFirstSubUnitType();
    if (type == nullptr || (testIntel && unit.GetLocalIntelLevel() < 3))
        return COUNTER_PREFIX;
    return COUNTER_PREFIX + type->GetKey();
}

void ShowSprite(CGui* gui, CWindow* row, const std::string& sprite)
{
    CIcon* counter = row != nullptr ? row->FindIcon("counter_type") : nullptr;
    // An unknown sprite name leaves the icon's present sprite in place.
    if (counter != nullptr && gui != nullptr && gui->GetGraphics() != nullptr &&
        gui->GetGraphics()->GetTypes().FindSpriteType(sprite) != nullptr)
        counter->ReplaceSprite(sprite);
}

void Show(CGui* gui, CWindow* row, const CUnit& unit, bool testIntel)
{
    if (row == nullptr)
        return;
    ShowSprite(gui, row, GetSpriteName(unit, testIntel));
    if (CIcon* size = row->FindIcon("counter_size"))
        size->SetState(unit_view_figures::GetSizeCode(unit));
}

void SetRowText(CWindow* row, const char* name, const std::string& text)
{
    if (CInstantTextBox* box = row != nullptr ? row->FindInstantTextBox(name) : nullptr)
        if (box->GetShownText() != text)
            box->SetText(text);
}

CButton* FindRowButton(const CWindow* row, const char* name)
{
    return row != nullptr ? dynamic_cast<CButton*>(row->FindButton(name)) : nullptr;
}

void SetButtonEnabled(CButton* button, bool enabled)
{
    // Equal values mean a change is due: a disabled button (true) that should be enabled (true)
    // goes on, while an enabled one (false) returns.
    if (button == nullptr || button->IsDisabled() != enabled)
        return;
    if (enabled)
        button->Enable();
    else
        button->Disable();
}
} // namespace unit_row_counter
