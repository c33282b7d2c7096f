#pragma once
// What a running tutorial asks of the game screen: the GUI and the root
// window its windows hang in, the camera's move to a province, the screen's
// named actions, and the post of a page's effect to every machine. The
// in-game shell answers; a tutorial built only to list the chapters has none.

#include <string>

class C3dObjectGroup;
class CGui;

class CTutorialShell
{
public:
    virtual ~CTutorialShell() = default;
    virtual CGui* GetTutorialGui() const = 0;
    virtual C3dObjectGroup* GetTutorialRoot() const = 0;
    virtual void GotoProvince(int provinceId) = 0;
    virtual void DoTutorialAction(const std::string& name, const std::string& text, const std::string& extra,
                                  int number) = 0;
    // The page's effect as a command of the host (chapter 1 the first).
    virtual void PostTutorialEffect(int chapter, int page) = 0;
    // Tells the player that the chapter starting was read with errors.
    virtual void ShowChapterErrors(int /*chapter*/, int /*errors*/) {}
};
