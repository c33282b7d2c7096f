// The 3-D button.

#include "gui/3d_button.h"

#include "graphics/3d_object.h"
#include "graphics/font.h"
#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "gui/button_type.h"
#include "gui/gui.h"
#include "gui/gui_text_box.h"
#include "platform/clock.h"

#include <algorithm>

namespace
{
// Builds and runs a button drawn as a mesh in a 3-D scene. C3dButtonType::CreateButton gathers a
// description with localised texts, and the constructor creates the mesh, dresses it with a label
// or a texture, registers it for picking and places it. From then on ApplyState turns the button
// state into a mesh frame and drives the tooltip. A button may have no mesh, so the methods that
// can run later test m_Mesh first.
constexpr int FORMAT_CENTRED = 2;

// Bitmap fonts win over other fonts of the same name; the result is null when neither table has a
// CFont under it.
CFont* FindButtonFont(CGraphics& graphics, const std::string& name)
{
    const CObjectTypeTables& types = graphics.GetTypes();
    if (auto* font = dynamic_cast<CFont*>(types.FindBitmapFontType(name)))
        return font;
    return dynamic_cast<CFont*>(types.FindFontType(name));
}
} // namespace

C3dButton::C3dButton(const C3dButtonType* type, CGui* gui, CGraphics* graphics, C3dObjectGroup* scene,
                     const S3dButtonDescription& description)
    : CButton(type, gui), m_Graphics(graphics), m_Scene(scene), m_LayoutPosition(description.m_Position),
      m_WorldPosition{description.m_WorldPosition[0], description.m_WorldPosition[1], description.m_WorldPosition[2]},
      m_Tooltip(gui, description.m_TooltipType, description.m_TooltipText, description.m_DelayedTooltipText,
                CButtonTooltip::EBoxStart::WITHDRAWN_ONLY),
      m_Label(description.m_Label), m_FontName(description.m_Font)
{
    // Set along with frame 1 below, which is set directly because ShowState would see idle as
    // already shown and do nothing.
    m_ShownState = STATE_IDLE;
    CreateMesh(description.m_Mesh);
    if (m_Mesh == nullptr)
        return;
    DressMesh(description.m_TextureFile);
    m_Graphics->AddPickable(m_Mesh, this);
    SetWorldPosition(m_WorldPosition[0], m_WorldPosition[1], m_WorldPosition[2]);
    m_Mesh->SetFrame(1);
}

// A mesh exists only if CreateMesh found both graphics and scene non-null, so testing m_Mesh is
// enough here.
C3dButton::~C3dButton()
{
    if (IsTooltipBoxLive())
        m_Tooltip.Kill();
    // Also takes the mesh out of the pickable list.
    if (m_Mesh != nullptr)
        m_Graphics->DeleteObject(m_Mesh, m_Scene);
}

// The box pointer may be stale, so it is only compared with the manager's elements and not
// followed.
bool C3dButton::IsTooltipBoxLive() const
{
    // A manager that is clearing has already let go of its widgets, and may
    // have deleted the box before this button.
    const CGuiTextBox* box = m_Tooltip.GetBox();
    if (box == nullptr || m_Gui == nullptr)
        return false;
    const std::vector<CGuiObject*>& elements = m_Gui->GetElements();
    return std::find(elements.begin(), elements.end(), box) != elements.end();
}

void C3dButton::CreateMesh(const std::string& meshName)
{
    if (m_Graphics == nullptr || m_Scene == nullptr || meshName.empty())
        return;
    C3dObject* object = m_Graphics->Create3dObject(meshName, *m_Scene);
    m_Mesh = dynamic_cast<C3dVisibleObject*>(object);
    // An object of another kind was still created in the scene, so it is deleted here rather than
    // left there without an owner.
    if (m_Mesh == nullptr && object != nullptr)
        m_Graphics->DeleteObject(object, m_Scene);
}

// Needs a mesh. A label takes precedence: the texture file is used only when the label is empty.
void C3dButton::DressMesh(const std::string& textureFile)
{
    if (!m_Label.empty())
    {
        m_Font = FindButtonFont(*m_Graphics, m_FontName);
        m_Mesh->ShowText(*m_Graphics, m_Label, m_Font, FORMAT_CENTRED);
    }
    else if (!textureFile.empty())
        m_Mesh->SetTextureFile(textureFile);
}

// The mesh is taken out of view and out of picking but not deleted; m_Mesh stays set and the
// destructor deletes it.
void C3dButton::Kill()
{
    m_Tooltip.Kill();
    if (m_Mesh != nullptr)
    {
        m_Mesh->Detach();
        m_Mesh->Hide();
        m_Graphics->RemovePickable(m_Mesh);
    }
    m_Killed = true;
}

void C3dButton::Show()
{
    m_Visible = true;
    if (m_Mesh != nullptr)
        m_Mesh->Show();
}

void C3dButton::Hide()
{
    m_Visible = false;
    if (m_Mesh != nullptr)
        m_Mesh->Hide();
}

void C3dButton::SetWorldPosition(float x, float y, float z)
{
    m_WorldPosition[0] = x;
    m_WorldPosition[1] = y;
    m_WorldPosition[2] = z;
    if (m_Mesh != nullptr)
        m_Mesh->SetTranslation({x, y, z});
}

void C3dButton::SetLayoutPosition(SGuiPoint position)
{
    SetWorldPosition(static_cast<float>(position.m_X), static_cast<float>(position.m_Y), 0.0f);
}

void C3dButton::ShowState(int state)
{
    if (m_ShownState == state)
        return;
    m_ShownState = state;
    // Frames count from 1 and states from 0: idle, state 0, shows frame 1.
    if (m_Mesh != nullptr)
        m_Mesh->SetFrame(static_cast<std::uint16_t>(state + 1));
}

void C3dButton::ApplyState(CMouse*)
{
    switch (m_State)
    {
    case STATE_IDLE:
    case STATE_PRESSED:
    case STATE_DISABLED:
        ShowState(m_State);
        m_Tooltip.Leave();
        break;
    case STATE_HOVER:
        ShowState(STATE_HOVER);
        // Called on every pass in hover, even when ShowState has nothing to change, with the
        // layout position and not the place in the world.
        m_Tooltip.Hover(m_LayoutPosition);
        break;
    default: break;
    }
}

// The caller receives a newly allocated button, which keeps pointers to the scene and the
// graphics.
C3dButton* C3dButtonType::CreateButton(C3dObjectGroup* scene) const
{
    S3dButtonDescription description;
    description.m_Mesh = m_Mesh;
    description.m_Parent = m_Parent;
    description.m_TooltipType = m_Tooltip;
    description.m_TooltipText = LocaliseGuiText(m_TooltipText);
    description.m_DelayedTooltipText = LocaliseGuiText(m_DelayedTooltipText);
    description.m_Label = LocaliseGuiText(m_ButtonText);
    description.m_Font = m_Font;
    // Narrowed to 16 bits, so layout positions must lie within -32768 to 32767; the world position
    // is copied separately as floats.
    description.m_Position = {static_cast<std::int16_t>(m_Position.m_X), static_cast<std::int16_t>(m_Position.m_Y)};
    std::copy(std::begin(m_Position3d), std::end(m_Position3d), description.m_WorldPosition);
    description.m_TextureFile = m_TextureFile;
    return new C3dButton(this, m_Gui, m_Graphics, scene, description);
}
