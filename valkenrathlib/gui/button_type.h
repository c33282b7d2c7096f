#pragma once
// Button element types: guiButtonType (also read for a window's checkboxType
// and multiSpriteButtonType children and nested in scroll bars and radio
// groups) and 3dButtonType. The buttons they build are defined with the
// widgets (labelled_button.cpp, check_box.cpp and their kin).

#include "gui/gui_type.h"
#include "persistence/point.h"

#include <string>

class C3dButton;
class C3dObjectGroup;
class CAreaButton;
class CCheckBox;
class CGuiObject;
class CLabelledButton;
class CSpriteButton;
class CTooltipButton;
struct SLabelledButtonDescription;

class CButtonType : public CGuiType
{
public:
    CButtonType(CGraphics* graphics, CGui* gui);

    bool ReadMember(CReader& reader, int token) override;
    // Takes the unset keys from the parent chain; at the end of a walk an unset
    // tooltip text gets its default. Then the orientation name becomes its code.
    void Resolve(const CGuiTypeTable& table) override;
    std::string GetParentName() const override { return m_Parent; }
    std::string GetClickScript() const override { return m_LuaClick; }

    // Creation, defined with the widgets it builds; the caller registers the
    // new element with the GUI manager.
    CLabelledButton* CreateButton(CGuiObject* owner, int referenceWidth, int referenceHeight) const;
    CCheckBox* CreateCheckBox(CGuiObject* owner, int referenceWidth, int referenceHeight) const;
    CSpriteButton* CreateSpriteButton(CGuiObject* owner) const;
    CTooltipButton* CreateTooltipButton(CGuiObject* owner) const;
    CLabelledButton* CreateMultiSpriteButton(CGuiObject* owner) const;
    CAreaButton* CreateAreaButton(CGuiObject* owner) const;

    static constexpr const char* NO_TOOLTIP_TEXT = "Please add Text";
    static constexpr const char* NO_DELAYED_TOOLTIP_TEXT = "Please add Text To the delayTooltip";

    std::string m_UpSprite;
    std::string m_DownSprite;
    std::string m_Font;  // buttonFont and origo
    std::string m_OverSprite;
    std::string m_DisableSprite;
    std::string m_SpriteType;  // spriteType and quadTextureSprite
    std::string m_Tooltip;     // the text box type of the tooltip
    std::string m_Parent;
    std::string m_OverSound;
    std::string m_ClickSound;
    std::string m_DownSound;
    std::string m_UpSound;
    std::string m_LuaClick;
    std::string m_Shortcut;
    std::string m_ButtonText;  // localised when read
    std::string m_TooltipText;         // a text key, looked up when a button is built
    std::string m_DelayedTooltipText;  // a text key, looked up when a button is built
    CPoint<int> m_Position;
    std::string m_Orientation = "UPPER_LEFT";
    int m_OrientationCode = 0;
    CPoint<int> m_Size;
    int m_Format = 2;
    float m_Rotation = 0.0f;
    float m_Scale = 1.0f;
    CPoint<int> m_BorderSize;

    CGraphics* GetGraphics() const { return m_Graphics; }
    CGui* GetGui() const { return m_Gui; }

private:
    SLabelledButtonDescription DescribeLabelledButton() const;

    CGraphics* m_Graphics;
    CGui* m_Gui;
};

class C3dButtonType : public CGuiType
{
public:
    C3dButtonType(CGraphics* graphics, CGui* gui);

    bool ReadMember(CReader& reader, int token) override;
    // Takes the unset keys from the parent chain; at the end of a walk the
    // unset tooltip keys get their defaults.
    void Resolve(const CGuiTypeTable& table) override;
    std::string GetParentName() const override { return m_Parent; }

    // The button with its mesh in the scene (null: a button without mesh);
    // the caller registers the new element with the GUI manager.
    C3dButton* CreateButton(C3dObjectGroup* scene) const;

    std::string m_Parent;
    std::string m_Tooltip;
    std::string m_ButtonText;          // a text key, looked up when a button is built
    std::string m_TooltipText;
    std::string m_DelayedTooltipText;
    std::string m_Font;
    std::string m_Mesh;
    std::string m_TextureFile;
    CPoint<int> m_Position;
    float m_Position3d[3] = {0.0f, 0.0f, 0.0f};

    CGraphics* GetGraphics() const { return m_Graphics; }
    CGui* GetGui() const { return m_Gui; }

private:
    CGraphics* m_Graphics;
    CGui* m_Gui;
};
