// Selectable objects and the selection: one kind at a time, the selected
// marks and the notifications.

#include "map/port.h"
#include "map/province.h"
#include "map/selectable.h"
#include "map/unit_base_province.h"
#include "map_definitions_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// A unit as the selection sees it; records what it is told and how big the
// selection was when it was told.
class CFakeUnit : public CSelectable
{
public:
    // The selection is held as a plain pointer and read back in OnDeselected, so it has to outlive
    // any use of the unit. The tests pass the fixture's m_Selection, which exists before and after
    // the units local to a test body.
    CFakeUnit(std::string name, CSelection* selection) : m_Name(std::move(name)), m_Selection(selection) {}

    int GetSelectableType() const override { return TYPE_ARMY; }
    bool CanBeSelected() const override { return m_Selectable; }
    void OnSelected(CSelection&) override { m_Events.push_back("selected"); }
    void OnDeselected() override
    {
        // The size is taken at the moment of the call, so the recorded text shows whether the
        // selection was already emptied: "with 0 selected" means removal came before notification.
        m_Events.push_back("deselected with " + std::to_string(m_Selection->GetSize()) + " selected");
    }
    void Notify(int, int) override {}
    std::string GetName() const override { return m_Name; }

    std::string m_Name;
    CSelection* m_Selection;
    bool m_Selectable = true;
    std::vector<std::string> m_Events;
};

class CRecordingHolder : public CSelectionHolder
{
public:
    explicit CRecordingHolder(CSelection& selection) : m_Selection(&selection) {}
    void OnSelectedObjectDestroyed(CSelectable& object) override
    {
        // The object goes first, so that ClearSelection tells only the survivors. CFakeUnit has no
        // destructor of its own, so this call comes from the base class's destruction, when
        // m_Events is already gone and the dying object must not be notified.
        m_Selection->RemoveValue(&object);
        CSelectionList::ClearSelection(*m_Selection);
        ++m_Calls;
    }
    CSelection* m_Selection;
    int m_Calls = 0;
};

class SelectableTest : public CMapDefinitionsTest
{
protected:
    void TearDown() override
    {
        // The holder is registered statically and a test's holder is a local that is gone by now.
        // Without this reset the next destroyed selected object would call through a dangling
        // pointer.
        CSelectable::SetSelectionHolder(nullptr);
        CMapDefinitionsTest::TearDown();
    }
    CSelection m_Selection;
};
} // namespace

TEST_F(SelectableTest, OneKindAtATime)
{
    CFakeUnit first("first", &m_Selection);
    CFakeUnit second("second", &m_Selection);
    CProvince province(0);
    EXPECT_EQ(province.GetSelectableType(), CSelectable::TYPE_PROVINCE);

    EXPECT_TRUE(CSelectionList::CanAddToSelection(m_Selection, first)) << "an empty selection takes any kind";
    CSelectionList::AddUnit(m_Selection, first);
    EXPECT_TRUE(first.IsSelected());
    EXPECT_EQ(first.m_Events, (std::vector<std::string>{"selected"}));
    // Three refusals follow, each for a different reason: already a member, another kind than the
    // members, and CanBeSelected returning false. The accepted second unit between them shows that
    // a non-empty selection as such is no obstacle.
    EXPECT_FALSE(CSelectionList::CanAddToSelection(m_Selection, first)) << "already selected";
    EXPECT_FALSE(CSelectionList::CanAddToSelection(m_Selection, province)) << "a province among units";
    EXPECT_TRUE(CSelectionList::CanAddToSelection(m_Selection, second));
    second.m_Selectable = false;
    EXPECT_FALSE(CSelectionList::CanAddToSelection(m_Selection, second)) << "cannot be selected now";

    // The same province is accepted by an empty selection, so the refusal above came from the army
    // unit already there.
    CSelection provinces;
    EXPECT_TRUE(CSelectionList::CanAddToSelection(provinces, province));

    CSelectionList::RemoveFromSelection(m_Selection, first);
    EXPECT_FALSE(first.IsSelected());
    EXPECT_TRUE(m_Selection.IsEmpty());
    EXPECT_EQ(first.m_Events.back(), "deselected with 0 selected");
}

TEST_F(SelectableTest, ClearingNotifiesEachObjectOnceAfterTheSelectionIsEmpty)
{
    CFakeUnit first("first", &m_Selection);
    CFakeUnit second("second", &m_Selection);
    CSelectionList::AddUnit(m_Selection, first);
    CSelectionList::AddUnit(m_Selection, second);
    CSelectionList::ClearSelection(m_Selection);
    EXPECT_TRUE(m_Selection.IsEmpty());
    for (const CFakeUnit* unit : {&first, &second})
    {
        EXPECT_FALSE(unit->IsSelected());
        // Removing and notifying one object at a time would leave "deselected with 1 selected" in
        // one of the two records. The full comparison also catches a second notification.
        EXPECT_EQ(unit->m_Events, (std::vector<std::string>{"selected", "deselected with 0 selected"}));
    }
}

TEST_F(SelectableTest, DestroyingASelectedObjectClearsTheSelectionWithoutTellingIt)
{
    CRecordingHolder holder(m_Selection);
    CSelectable::SetSelectionHolder(&holder);
    CFakeUnit kept("kept", &m_Selection);
    {
        // This unit is never added, so its end at the closing brace must not reach the holder, and
        // the call count stays 0.
        CFakeUnit unselected("unselected", &m_Selection);
    }
    EXPECT_EQ(holder.m_Calls, 0);
    {
        // The inner block ends this unit's life while it is selected together with kept, which
        // outlives it and can be examined afterwards.
        CFakeUnit destroyed("destroyed", &m_Selection);
        CSelectionList::AddUnit(m_Selection, kept);
        CSelectionList::AddUnit(m_Selection, destroyed);
    }
    EXPECT_EQ(holder.m_Calls, 1);
    EXPECT_TRUE(m_Selection.IsEmpty());
    EXPECT_FALSE(kept.IsSelected());
    EXPECT_EQ(kept.m_Events.back(), "deselected with 0 selected");
}

TEST_F(SelectableTest, EmptyBasesAndPortsOnlyLeaveTheSelection)
{
    CProvince province(0);
    CPort port(5);
    EXPECT_EQ(port.GetName(), "port");
    EXPECT_EQ(port.GetSelectableType(), CSelectable::TYPE_PORT);
    EXPECT_FALSE(port.CanBeSelected()) << "an empty port";
    for (CUnitBaseProvince* base : {&province.GetAirBase(), &province.GetNavalBase()})
    {
        EXPECT_EQ(base->GetProvince(), &province);
        EXPECT_FALSE(base->IsCarrier());
        EXPECT_EQ(base->GetSelectableType(), CSelectable::TYPE_UNIT_BASE);
        EXPECT_TRUE(base->CanBeSelected());
        EXPECT_EQ(base->GetName(), "");
    }
    EXPECT_NE(&province.GetAirBase(), &province.GetNavalBase());

    // CanBeSelected is true for the base, yet adding it changes nothing: a base without units
    // contributes no member and gets no selected mark. The port ends the same way, although it
    // already answers false to CanBeSelected.
    CSelectionList::AddUnit(m_Selection, province.GetAirBase());
    EXPECT_TRUE(m_Selection.IsEmpty());
    EXPECT_FALSE(province.GetAirBase().IsSelected());
    CSelectionList::AddUnit(m_Selection, port);
    EXPECT_TRUE(m_Selection.IsEmpty());
    EXPECT_FALSE(port.IsSelected());
}
