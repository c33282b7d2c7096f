/*
 * Fills one row from a subunit type, its name and counter sprite, and hooks the row's cancel
 * button to OnRemove, which hands that type to the designer. The type and the designer are held by
 * reference, so both must outlive the row.
 */
#include "screens/production/divisiondesigner/selected_brigade_entry.h"

#include "application/in_game_idler.h"
#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "gui/button.h"
#include "gui/icon.h"
#include "screens/production/divisiondesigner/division_designer.h"
#include "units/subunit_definition.h"

CSelectedBrigadeEntry::CSelectedBrigadeEntry(CInGameIdler& shell, const CSubUnitDefinition& type,
                                             CDivisionDesigner& designer)
    : CUnitViewBaseEntry(shell, WINDOW_TYPE), m_Type(type), m_Designer(designer), m_RemoveGlue(this)
{
    m_RemoveGlue.m_OnClick = &CSelectedBrigadeEntry::OnRemove;
    if (CButton* cancel = FindButton("cancel"))
        cancel->AddObserver(&m_RemoveGlue);
    SetElementText("name", type.GetName());
    const std::string counter = "GFX_counter_" + type.GetKey();
    const CGraphics* graphics = shell.GetGraphics();
    // The sprite is looked up first, so a type without a counter sprite leaves the icon as it was.
    if (CIcon* icon = FindIcon("counter_type"); icon != nullptr && graphics != nullptr &&
                                                graphics->GetTypes().FindSpriteType(counter) != nullptr)
        icon->ReplaceSprite(counter);
    SetFrame("counter_size", 1);
}

CSelectedBrigadeEntry::~CSelectedBrigadeEntry()
{
    // The glue is a member and dies with the row, so the button must let go of it here.
    if (CButton* cancel = FindButton("cancel"))
        cancel->RemoveObserver(&m_RemoveGlue);
}

// The rows follow at the designer's next update.
void CSelectedBrigadeEntry::OnRemove()
{
    m_Designer.RemoveBrigade(m_Type);
}
