// The country screens' continent buttons and position look-ups.

#include "screens/continent_buttons.h"

#include "gui/gui.h"
#include "gui/labelled_button.h"
#include "gui/position_type.h"
#include "gui/window.h"
#include "map/continent.h"
#include "map/map.h"
#include "screens/espionage/espionage_figures.h"

#include <cstdint>
#include <string>

// Turns named position types into points and lays out filter buttons from them.
// AddContinentButtons reads three positions, flags the listed continents and lets
// PlaceContinentButtons work out an index and a point for each button, then creates, names, places
// and labels the buttons in that order. GetGuiPosition answers (0, 0) for a null interface, an
// unknown name or a type of another kind, so a missing position shifts the layout but does not
// stop it.
SGuiPoint GetGuiPosition(const CGui* gui, const char* name)
{
    const auto* type = gui != nullptr ? dynamic_cast<const CPositionType*>(gui->FindType(name)) : nullptr;
    if (type == nullptr)
        return {};
    return {static_cast<std::int16_t>(type->GetPosition().m_X), static_cast<std::int16_t>(type->GetPosition().m_Y)};
}

std::vector<SContinentButton> AddContinentButtons(CGui& gui, CWindow& window, const char* buttonType,
                                                  const char* namePrefix, const SContinentButtonPlaces& places)
{
    std::vector<SContinentButton> made;
    const CMap* map = CMap::GetInstance();
    if (map == nullptr)
        return made;
    const SGuiPoint first = GetGuiPosition(&gui, places.m_First);
    const SGuiPoint step = GetGuiPosition(&gui, places.m_Step);
    const SGuiPoint end = GetGuiPosition(&gui, places.m_End);
    const std::vector<CContinent*>& continents = map->GetContinents();
    std::vector<bool> listed;
    // One flag for each entry of the list, with null entries flagged false, so that a place's
    // index can be used on continents directly and never meets a null there.
    for (const CContinent* continent : continents)
        listed.push_back(continent != nullptr && continent->IsListed());
    for (const espionage::SButtonPlace& place : espionage::PlaceContinentButtons(
             listed, {0, first.m_X, first.m_Y}, {0, step.m_X, step.m_Y}, end.m_X, end.m_Y))
    {
        const CContinent* continent = continents[static_cast<std::size_t>(place.m_Index)];
        CLabelledButton* button = gui.CreateTypeButton(buttonType);
        if (button == nullptr)
            break;
        // The name carries the index in the map's list, not a running count: with only entries 0
        // and 2 listed, the names end in 0 and 2.
        window.AddElement(namePrefix + std::to_string(place.m_Index), button);
        button->SetLayoutPosition({static_cast<std::int16_t>(place.m_X), static_cast<std::int16_t>(place.m_Y)});
        button->SetLabel(continent->GetName(), nullptr);
        made.push_back({button, continent});
    }
    return made;
}
