#pragma once
// CSideMenu: what the shell asks of a side bar, the panels at the left edge
// of the map that list the player's provinces, armies, navies, air forces,
// battles and units to deploy. The shell holds one per kind and keeps at
// most one open; the bars themselves build their windows and rows.

class CSideMenu
{
public:
    virtual ~CSideMenu() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsOpen() const = 0;
    // The rows made again from the game.
    virtual void Refresh() = 0;
    // The frame's update while the bar is open.
    virtual void Update() {}
    // The bar's width on the screen; the unit panels stand to its right.
    virtual int GetWidth() const = 0;
};
