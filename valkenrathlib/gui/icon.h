#pragma once
// CIcon: the picture widget an icon type builds: a 2-D sprite placed on the
// screen by orientation, or a 3-D object placed in a scene at a world
// position. It clicks like a button, but its frame is its owner's choice: the
// mouse never changes it. Given a colour, it lights up white under the mouse.

#include "core/color.h"
#include "gui/button.h"

#include <string>

class C3dObject;
class C3dObjectGroup;
class C2dObject;
class CGraphics;
class CGraphicalObject;

struct SIconDescription
{
    std::string m_ObjectType;
    int m_ZValue = 0;
    float m_Position[3] = {0.0f, 0.0f, 0.0f};
    bool m_TwoDimensional = true;
    // The sprite's draw list (null: the graphics object's base list).
    CGraphicalObject* m_DrawList = nullptr;
    // The scene of a 3-D icon; without one a 3-D icon draws nothing.
    C3dObjectGroup* m_Scene = nullptr;
    float m_Scale = 1.0f;
    int m_Orientation = 0;
    float m_Rotation = 0.0f;
    int m_ParentWidth = 0;
    int m_ParentHeight = 0;
};

class CIcon : public CButton
{
public:
    CIcon(const CGuiType* type, CGraphics* graphics, CGui* gui, const SIconDescription& description);
    ~CIcon() override;

    void Update(CMouse* mouse) override;
    void HandleMouse(CMouse* mouse) override;
    void Kill() override;
    void Show() override;
    void Hide() override;
    SGuiPoint GetLayoutPosition() const override { return m_LayoutPosition; }
    void SetObjectParameter(int value) override;
    int GetObjectParameter() const override;
    SGuiPoint GetPosition() const override;
    void AttachToDrawList(CGraphicalObject* drawList) override;
    void SetColour(const CColor& colour) override;
    void SetModal(bool modal) override;
    void Reattach() override;
    void Detach() override;
    // The owner's frame: state n shows frame n + 1.
    void SetState(int state) override;
    void ApplyState(CMouse*) override {}
    // An icon placed against the old screen moves by what its orientation
    // gains from the new one.
    void FollowScreenSize(int oldWidth, int oldHeight, int width, int height) override;

    void SetWorldPosition(float x, float y, float z);
    void SetScale(float scale);
    void SetLayoutPosition(SGuiPoint position);
    // Nothing for null; the new object takes the old one's place and shows
    // frame GetState.
    void ReplaceObject(C2dObject* object);
    // Nothing without a sprite type of the name.
    void ReplaceSprite(const std::string& name);
    // Builds the drawing object again (the owner's rebuild).
    void BuildObject();
    // A flag element: the country its picture shows, by the country's index
    // in the country database. The drawing object takes the index as its
    // parameter (a shield shows that country's flag; other pictures ignore
    // it), again whenever the object is made anew. 0 until set.
    void SetCountryIndex(int index);
    int GetCountryIndex() const { return m_CountryIndex; }
    void SetHighlightAlways(bool always) { m_HighlightAlways = always; }
    void SetShowBlocked(bool blocked) { m_ShowBlocked = blocked; }
    SGuiPoint GetObjectExtent() const;

    CGraphicalObject* GetDrawingObject() const { return m_Object; }
    bool IsTwoDimensional() const { return m_TwoDimensional; }
    bool IsHovered() const { return m_Hovered; }
    float GetScale() const { return m_Scale; }
    float GetRotation() const { return m_Rotation; }
    const float* GetWorldPosition() const { return m_WorldPosition; }

private:
    void ReleaseObject();
    void Highlight();
    void PlaceSprite();

    CGraphicalObject* m_Object = nullptr;
    CGraphicalObject* m_DrawList;
    CGraphics* m_Graphics;
    C3dObjectGroup* m_Scene;
    std::string m_ObjectType;
    float m_WorldPosition[3];
    int m_ZValue;
    SGuiPoint m_LayoutPosition;
    bool m_TwoDimensional;
    float m_Scale;
    int m_Orientation;
    int m_ParentWidth;
    int m_ParentHeight;
    bool m_ColourMode = false;
    CColor m_Colour;
    bool m_Hovered = false;
    bool m_HighlightAlways = false;
    bool m_ShowBlocked = false;
    float m_Rotation;
    int m_CountryIndex = 0;
};
