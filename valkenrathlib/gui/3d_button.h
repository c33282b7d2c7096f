#pragma once
// C3dButton: the button a 3dButtonType builds. Its drawing object is a mesh
// placed in a 3-D scene, showing the button text in the button font or else
// a texture file, and it shows a tooltip box once the mouse has rested on it.
// Clicks, presses and shortcuts are those of CButton; the mesh shows the
// state by its frame: 1 idle, 2 pressed, 3 under the mouse, 4 disabled.

#include "gui/button.h"
#include "gui/labelled_button.h"

#include <string>

class C3dButtonType;
class C3dObjectGroup;
class C3dVisibleObject;
class CFont;
class CGraphics;
class CGuiTextBox;

// What a 3-D button is built from; the texts are localised already.
struct S3dButtonDescription
{
    std::string m_Mesh;
    std::string m_Parent;
    std::string m_TooltipType;
    std::string m_TooltipText;
    std::string m_DelayedTooltipText;
    std::string m_Label;
    std::string m_Font;
    SGuiPoint m_Position;
    float m_WorldPosition[3] = {0.0f, 0.0f, 0.0f};
    std::string m_TextureFile;
};

class C3dButton : public CButton
{
public:
    // Without a scene, or with a mesh name of no 3-D type, the button has no
    // mesh. The scene, which owns the mesh meanwhile, must outlive the button.
    C3dButton(const C3dButtonType* type, CGui* gui, CGraphics* graphics, C3dObjectGroup* scene,
              const S3dButtonDescription& description);
    // A tooltip box still held by the manager goes with the button.
    ~C3dButton() override;

    void SetValue(float) override {}
    void Kill() override;
    void Show() override;
    void Hide() override;
    SGuiPoint GetLayoutPosition() const override { return m_LayoutPosition; }
    void ApplyState(CMouse* mouse) override;

    void SetWorldPosition(float x, float y, float z);
    // The mesh moves to (x, y, 0); the layout position stays.
    void SetLayoutPosition(SGuiPoint position);
    CFont* GetFont() const { return m_Font; }

    C3dVisibleObject* GetMesh() const { return m_Mesh; }
    const float* GetWorldPosition() const { return m_WorldPosition; }
    CGuiTextBox* GetTooltipBox() const { return m_Tooltip.GetBox(); }
    CClock& GetHoverClock() const { return m_Tooltip.GetClock(); }
    int GetShownState() const { return m_ShownState; }

private:
    void CreateMesh(const std::string& meshName);
    void DressMesh(const std::string& textureFile);
    // Sets the frame of the state unless the mesh shows that state already.
    void ShowState(int state);
    bool IsTooltipBoxLive() const;

    CGraphics* m_Graphics;
    C3dObjectGroup* m_Scene;
    SGuiPoint m_LayoutPosition;
    float m_WorldPosition[3];
    C3dVisibleObject* m_Mesh = nullptr;
    CFont* m_Font = nullptr;
    CButtonTooltip m_Tooltip;
    std::string m_Label;
    std::string m_FontName;
};
