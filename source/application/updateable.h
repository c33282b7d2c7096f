#pragma once
// CUpdateable: a short-lived job of a game screen (a dialog, a popup) that
// the idler holding it updates once a frame and deletes as soon as it
// reports that it is finished. The idler owns it.

#include "map/province_tooltip.h"

class CGuiObject;

class CUpdateable
{
public:
    virtual ~CUpdateable() = default;
    // Once a frame; false when finished (the idler then deletes it).
    virtual bool Update() = 0;
    // Whether the GUI element belongs to this object.
    virtual bool OwnsElement(const CGuiObject* /*element*/) const { return false; }
    // The tooltip of one of its elements; an empty record by default.
    virtual STooltip GetTooltip(const CGuiObject* /*element*/) const { return STooltip(); }
};
