#pragma once
// Binding named buttons' glues to (or loosing them from) the buttons of
// those names in a window. A name the window lacks is passed over.

#include "gui/button.h"
#include "gui/window.h"
#include "screens/named_button_glues.h"

#include <vector>

template <class T>
void BindNamedButtons(const CWindow* window, std::vector<SNamedButtonGlue<T>>& buttons, bool attach)
{
    if (window == nullptr)
        return;
    for (SNamedButtonGlue<T>& button : buttons)
        if (auto* widget = dynamic_cast<CButton*>(window->FindButton(button.m_Name)))
        {
            if (attach)
                widget->AddObserver(&button.m_Glue);
            else
                widget->RemoveObserver(&button.m_Glue);
        }
}
