// A construction of the target that the spies found.

#include "screens/espionage/spy_production_entry.h"

#include "application/in_game_idler.h"
#include "gui/element_texts.h"
#include "gui/icon.h"
#include "gui/window.h"
#include "persistence/id_registry.h"
#include "persistence/reference_object.h"
#include "screens/production/construction_look.h"
#include "units/construction.h"
#include "units/military_construction.h"

// Draws one construction of the target on a list row in two passes. The constructor fills what
// stays fixed, the name, the counter sprite and the destination, and then calls Update, which
// draws the progress, the kind marker and the series again each time it runs. Update asks the
// stored reference for the construction anew and leaves the row alone when it gets null. Both
// passes also do nothing without a window.
CSpyProductionEntry::CSpyProductionEntry(CInGameIdler& shell, const CCountryTag& target,
                                         const CConstruction& construction)
    : CStandardlistboxItem(shell.GetGui(), shell.GetRootWindow(), WINDOW_TYPE), m_Construction(&construction),
      m_Shell(shell), m_Target(target)
{
    FillFixedElements(construction);
    Update();
}

void CSpyProductionEntry::SetText(const char* name, const std::string& text) const
{
    if (m_Window != nullptr)
        SetElementText(*m_Window, name, text);
}

void CSpyProductionEntry::FillFixedElements(const CConstruction& construction)
{
    if (m_Window == nullptr)
        return;
    // Only a military construction has a destination; when the registry finds no object for its
    // id, the destination text is not touched.
    if (const CMilitaryConstruction* military = construction.GetMilitary())
        if (const CReferenceObject* destination = CIdRegistry::GetInstance().FindById(military->GetTarget()))
            SetText(TARGET, "=> " + std::string(destination->GetName()));
    const std::string sprite = GetConstructionSprite(construction);
    // The sprite is swapped only when the GUI has that sprite type; otherwise the counter keeps
    // the one it was created with.
    if (CIcon* counter = m_Window->FindIcon(COUNTER); counter != nullptr && HasSpriteType(m_Shell.GetGui(), sprite))
        counter->ReplaceSprite(sprite);
    SetText(NAME, construction.GetName());
}

void CSpyProductionEntry::Update()
{
    const CConstruction* construction = m_Construction.Get();
    if (construction == nullptr || m_Window == nullptr)
        return;
    // A row the list keeps out of view shows none of its markers.
    const bool visible = m_Window->IsVisible();
    if (visible)
        if (CIcon* counter = m_Window->FindIcon(COUNTER))
            counter->Show();
    // Without a positive duration the progress icon keeps its last state.
    if (construction->GetDuration().GetRaw() > 0)
        if (CIcon* progress = m_Window->FindIcon(PROGRESS))
            progress->SetState(GetConstructionPercent(*construction));
    if (visible && construction->IsMilitary())
    {
        // All markers are hidden before one is shown, so the marker of an earlier update cannot
        // stay beside the current one. A null name shows none.
        for (const char* name : CONSTRUCTION_KIND_ICONS)
            if (CIcon* icon = m_Window->FindIcon(name))
                icon->Hide();
        if (const char* shown = GetConstructionKindIcon(*construction))
            if (CIcon* icon = m_Window->FindIcon(shown))
                icon->Show();
    }
    SetText(SERIES, GetSeriesText(*construction));
}
