#pragma once
// The loading screen as the loaders see it: a line of text to show while
// they work. The graphics device's loading screen implements it.

#include <string>

class CLoadingScreen
{
public:
    virtual ~CLoadingScreen() = default;
    // Shows the text on the loading screen (already localised); with
    // advancePicture the next loading picture replaces the current one.
    virtual void DrawLoadingText(const std::string& text, bool advancePicture) = 0;
};
