// The politics screen's shared element helpers.

#include "screens/politics/politics_elements.h"

#include "application/in_game_idler.h"
#include "gui/button.h"
#include "gui/icon.h"
#include "gui/window.h"

namespace politics
{
// Null-tolerant lookups and switches: a missing window, name, element or player comes out as null
// or as no action, so callers can chain these helpers without checks of their own.
CButton* FindClickable(const CWindow* window, const char* name)
{
    if (window == nullptr || name == nullptr)
        return nullptr;
    if (auto* button = dynamic_cast<CButton*>(window->FindButton(name)))
        return button;
    return window->FindIcon(name);
}

void SetButtonEnabled(CButton* button, bool enabled)
{
    if (button == nullptr)
        return;
    if (enabled)
        button->Enable();
    else
        button->Disable();
}

CCountry* PlayerCountry(const CInGameIdler& shell)
{
    const CCountryTag player = shell.GetPlayerTag();
    // The tag is tested first, so GetCountry is not asked of an invalid one.
    return player.IsValid() ? player.GetCountry() : nullptr;
}
} // namespace politics
