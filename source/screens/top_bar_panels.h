#pragma once
// The two windows the top bar owns besides its own: the outliner, which lists
// the player's battles, forces and objectives, and the strategic-warfare
// window. Both are made by their own screens; the bar reaches them through
// these interfaces and gets them from the makers it is given. A bar without
// a maker has no such window, and what it would do with it does nothing.

#include "gui/tooltip.h"

#include <functional>
#include <memory>

class CGuiObject;
class CInGameIdler;

class ITopBarOutliner
{
public:
    virtual ~ITopBarOutliner() = default;
    virtual bool IsOpen() const = 0;
    virtual void Open() = 0;
    virtual void Close() = 0;
    // The rows made again from the game state.
    virtual void Refresh() = 0;
    virtual STooltip GetTooltip(const CGuiObject* element) const = 0;
    // The next refresh makes every row anew.
    virtual void RequestRebuild() {}
};

class IStratWarfareWindow
{
public:
    virtual ~IStratWarfareWindow() = default;
    virtual bool IsOpen() const = 0;
    // Shows the window in front of the others; the first showing builds its
    // contents.
    virtual void ShowInFront() = 0;
    virtual void Hide() = 0;
    // The window's frame refresh while it is open.
    virtual void Refresh(int argument) = 0;
    // Its interface file was read again: the window builds itself anew.
    virtual void Rebuild() = 0;
    virtual bool ContainsElement(const CGuiObject* element) const = 0;
    virtual STooltip GetTooltip(const CGuiObject* element) const = 0;
};

// The makers of the two windows; either may be empty.
struct STopBarPanelMakers
{
    std::function<std::unique_ptr<ITopBarOutliner>(CInGameIdler&)> m_MakeOutliner;
    std::function<std::unique_ptr<IStratWarfareWindow>(CInGameIdler&)> m_MakeStratWarfare;
};
