#pragma once
// A row of list rows squeezed into a fixed width. CChoiceBox holds the rows
// in a single-selection choice and forwards the choice's operations;
// COverlappingElementsBox lays the rows out side by side in its frame,
// shrinking their step until they overlap when they do not fit, and draws
// the row under the mouse on top. Screens use it for rows of portraits.

#include "gui/choice.h"
#include "gui/gui_object.h"

#include <vector>

class C2dObject;
class CGraphics;
class COverlappingElementsBoxType;

class CChoiceBox : public CGuiObject
{
public:
    using TRows = std::vector<CStandardlistboxItem*>;

    // The choice starts in single-choice mode.
    CChoiceBox(const COverlappingElementsBoxType* type, CGui* gui, int screenWidth, int screenHeight);
    // Deletes no row.
    ~CChoiceBox() override;

    void HandleInput(SInputEvent&, CMouse*) override {}
    void Update(CMouse*) override {}
    // Once: destroys every row's window and empties the choice; the rows
    // themselves stay with their owner.
    void Kill() override;
    SGuiPoint GetLayoutPosition() const override { return m_Position; }
    // Names every row's window too.
    void SetName(const std::string& name) override;

    // Takes every row of the list in order, then lays them out once.
    virtual void AppendList(const TRows& rows);
    virtual void Append(CStandardlistboxItem* row, bool relayout);
    virtual void Prepend(CStandardlistboxItem* row, bool relayout);
    // The row leaves the box and is not deleted.
    virtual void Remove(CStandardlistboxItem* row, bool relayout);
    // The box deletes its rows here and nowhere else.
    virtual void DeleteAll();
    // The rows leave the box and are not deleted.
    virtual void Clear();
    virtual int Count() const { return m_Choice.Count(); }
    virtual const TRows& GetSelected() { return m_Choice.GetSelected(); }
    // Throws CChoiceException as the choice does.
    virtual void SetSingleChoice(bool single) { m_Choice.SetSingleChoice(single); }
    virtual bool IsSingleChoice() const { return m_Choice.IsSingleChoice(); }
    virtual void AddObserver(CChoiceObserver* observer) { m_Choice.AddObserver(observer); }
    virtual void RemoveObserver(CChoiceObserver* observer) { m_Choice.RemoveObserver(observer); }
    virtual CChoice& GetClassObservable() { return m_Choice; }
    virtual void Relayout() = 0;

    const TRows& GetRows() const { return m_Choice.GetOptions(); }
    SGuiPoint GetSize() const { return m_Size; }

protected:
    SGuiPoint m_Position;
    SGuiPoint m_Size;
    int m_Orientation = 0;
    int m_ReferenceWidth;
    int m_ReferenceHeight;
    const COverlappingElementsBoxType* m_BoxType;
    CChoice m_Choice;
};

class COverlappingElementsBox : public CChoiceBox
{
public:
    enum EFormat : int
    {
        FORMAT_CENTRE = 0,
        FORMAT_RIGHT = 1,
        FORMAT_LEFT = 2,
    };

    // The frame enters the graphics object's 2-D list at the type's position.
    COverlappingElementsBox(const COverlappingElementsBoxType* type, CGraphics* graphics, CGui* gui);
    ~COverlappingElementsBox() override;

    // Restacks the rows, then draws the row under the mouse above the others.
    void Update(CMouse* mouse) override;
    // Lays the rows out, which a hidden box does not do.
    void Show() override;
    void Hide() override;
    void AttachToDrawList(CGraphicalObject* list) override;
    // The box itself or anything inside one of its rows.
    bool IsSame(const CGuiObject* object) const override;
    void Relayout() override;
    // The frame goes to (x + screen width / 2, y + screen height / 2).
    void SetPosition(SGuiPoint point);

    C2dObject* GetFrame() const { return m_Frame; }
    int GetFormat() const { return m_Format; }

private:
    // Rows attached later draw above earlier ones.
    void Restack();

    C2dObject* m_Frame = nullptr;
    CGraphics* m_Graphics;
    int m_Format = FORMAT_LEFT;
    bool m_FirstOnTop = false;
};
