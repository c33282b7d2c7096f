#pragma once
// Everything the player can select on the map or in the lists (provinces,
// ports, unit bases, units, buildings, battles) is a CSelectable. The in-game
// shell keeps the selection as one list of them, and a selection only ever
// holds objects of one kind; the list operations below keep the objects'
// selected flags and their notifications consistent.

#include "core/list.h"

#include <memory>
#include <string>

class CCommand;
class CProvince;
class CSelectable;

// The selection: not owned, in the order selected.
using CSelection = CList<CSelectable*>;

// The in-game shell's side of the selection, installed by the shell while a
// game is shown. It is told when a selected object is destroyed: it drops
// that object from its selection without notifying it, clears the rest of
// its selection and refreshes the panels that show it.
class CSelectionHolder
{
public:
    virtual ~CSelectionHolder();
    virtual void OnSelectedObjectDestroyed(CSelectable& object) = 0;
};

class CSelectable
{
public:
    // The kinds of selectable objects.
    enum EType : int
    {
        TYPE_ARMY = 0,
        TYPE_NAVY = 1,
        TYPE_AIR = 2,
        TYPE_PROVINCE = 3,
        TYPE_PORT = 4,
        TYPE_UNIT_BASE = 8,
        TYPE_OTHER = 9,
    };

    // Armies, fleets and air wings: the kinds that take orders.
    static bool IsUnitType(int type) { return type >= TYPE_ARMY && type <= TYPE_AIR; }

    CSelectable() = default;
    CSelectable(const CSelectable&) = delete;
    CSelectable& operator=(const CSelectable&) = delete;
    // A selected or queued object that is destroyed tells the selection
    // holder.
    virtual ~CSelectable();

    virtual int GetSelectableType() const { return TYPE_OTHER; }
    // Whether the object can be selected now.
    virtual bool CanBeSelected() const = 0;
    // The object was added to the selection.
    virtual void OnSelected(CSelection& selection) = 0;
    virtual void OnDeselected() = 0;
    // A notification that most kinds ignore.
    virtual void Notify(int first, int second) = 0;
    virtual std::string GetName() const = 0;
    // The order a right click on the province gives the object (queued
    // behind its orders or replacing them); null when it takes no order.
    virtual std::unique_ptr<CCommand> MakeRightClickOrder(CProvince& province, bool queued) const;

    bool IsSelected() const { return m_Selected; }
    void SetSelected(bool selected) { m_Selected = selected; }
    // Waiting in the holder's lists for the next input step, to join or to
    // leave the selection.
    bool IsQueued() const { return m_Queued; }
    void SetQueued(bool queued) { m_Queued = queued; }

    // The holder told of destroyed selected objects; null for none (not owned).
    static void SetSelectionHolder(CSelectionHolder* holder);
    // Removes the holder when it is the one installed.
    static void ClearSelectionHolder(const CSelectionHolder* holder);

private:
    bool m_Selected = false;
    bool m_Queued = false;
};

// The operations on the selection.
class CSelectionList
{
public:
    // Appends the object, marks it selected and tells it.
    static void AddUnit(CSelection& selection, CSelectable& object);
    // Takes the object out of the selection (when it is there), clears its
    // mark and tells it.
    static void RemoveFromSelection(CSelection& selection, CSelectable& object);
    // False when the object is selected already or cannot be selected now;
    // otherwise true for an empty selection, and for another only when the
    // object is of the kind of the first object selected.
    static bool CanAddToSelection(const CSelection& selection, const CSelectable& object);
    // Empties the selection first, then clears the mark of each object that
    // was in it and tells it, in order: a notification that looks at the
    // selection finds it empty.
    static void ClearSelection(CSelection& selection);
};
