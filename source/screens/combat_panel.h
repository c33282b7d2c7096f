#pragma once
// ICombatPanel: what the shell asks of the battle window it opens over the
// map for one battle: the battle it shows, its frame's update and its close,
// and the tooltips of its elements.

#include "gui/tooltip.h"

class CCombat;
class CGuiObject;
class CWindow;

class ICombatPanel
{
public:
    virtual ~ICombatPanel() = default;
    // The id the shell opened the window for; never 0.
    virtual int GetCombatId() const = 0;
    // The frame's refresh; false once the battle is over for the window.
    virtual bool Update() = 0;
    // The window hidden and destroyed; the shell deletes the panel next.
    virtual void Close() = 0;
    // The update answered false because the player closed the window: the
    // shell clears the selection too.
    virtual bool IsCloseRequested() const { return false; }
    // The battle shown while it lasts; null for none.
    virtual const CCombat* GetBattle() const { return nullptr; }
    virtual STooltip GetTooltip(const CGuiObject*) const { return STooltip(); }
    // The window the other windows keep clear of; null for none.
    virtual CWindow* GetWindow() const { return nullptr; }
};
