// The GUI manager's widgets by type name.

#include "gui/gui.h"

#include "graphics/graphics.h"
#include "gui/button_type.h"
#include "gui/gui_text_box.h"
#include "gui/sprite_button.h"
#include "gui/text_box_type.h"
#include "platform/log.h"

#include <cctype>

namespace
{
constexpr const char* DEFAULT_TEXT_BOX = "defaultTextBox";
constexpr const char* MISSING_TEXT_BOX_TEXT = "ERROR: The textbox didn't exist";
} // namespace

template <class T>
T* CGui::FindTypeOfKind(std::string_view name, const char* kind)
{
    if (auto* type = dynamic_cast<T*>(FindType(name)))
        return type;
    // Names are looked up without regard to case, and so reported.
    std::string lowered(name);
    for (char& c : lowered)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (m_ReportedNames.insert(lowered).second)
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "No " << kind << " named \"" << name << "\"" << std::endl;
    return nullptr;
}

void CGui::ReportNotBuilt(const char* what) const
{
    LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "The GUI's " << what << " is not built yet" << std::endl;
}

int CGui::GetPlacementWidth() const { return m_Graphics != nullptr ? m_Graphics->GetScreenWidth() : m_ScreenWidth; }

int CGui::GetPlacementHeight() const { return m_Graphics != nullptr ? m_Graphics->GetScreenHeight() : m_ScreenHeight; }

CSpriteButton* CGui::CreateButton(std::string_view typeName)
{
    const CButtonType* type = FindTypeOfKind<CButtonType>(typeName, "button type");
    if (type == nullptr)
        return nullptr;
    CSpriteButton* button = type->CreateSpriteButton(nullptr);
    AddElement(button);
    return button;
}

CGuiTextBox* CGui::CreateTextBox(std::string_view typeName)
{
    if (auto* type = dynamic_cast<CTextBoxType*>(FindType(typeName)))
    {
        CGuiTextBox* box = type->CreateTextBox(nullptr, GetPlacementWidth(), GetPlacementHeight());
        AddElement(box);
        return box;
    }
    const CTextBoxType* fallback = FindTypeOfKind<CTextBoxType>(DEFAULT_TEXT_BOX, "text box type");
    if (fallback == nullptr)
        return nullptr;
    CGuiTextBox* box = fallback->CreateTextBox(nullptr, GetPlacementWidth(), GetPlacementHeight());
    box->SetText(MISSING_TEXT_BOX_TEXT + std::string(typeName));
    AddElement(box);
    return box;
}

CLabelledButton* CGui::CreateTypeButton(std::string_view)
{
    ReportNotBuilt("labelled button");
    return nullptr;
}

CCheckBox* CGui::CreateCheckBox(std::string_view)
{
    ReportNotBuilt("check box");
    return nullptr;
}

CRadioButtonGroup* CGui::CreateRadioButtonGroup(std::string_view)
{
    ReportNotBuilt("radio button group");
    return nullptr;
}

CScrollbarGroup* CGui::CreateScrollbarGroup(std::string_view)
{
    ReportNotBuilt("scroll-bar group");
    return nullptr;
}

CScrollbar* CGui::CreateScrollbar(std::string_view, int)
{
    ReportNotBuilt("scroll bar");
    return nullptr;
}

CTooltipButton* CGui::CreateButtonVariant(std::string_view)
{
    ReportNotBuilt("tooltip button");
    return nullptr;
}

CWindow* CGui::CreateWindow(std::string_view)
{
    ReportNotBuilt("window");
    return nullptr;
}

CWindow* CGui::CreateWindowIn(std::string_view, C3dObjectGroup*)
{
    ReportNotBuilt("window");
    return nullptr;
}

CScrollingArea* CGui::CreateScrollingArea(std::string_view)
{
    ReportNotBuilt("scrolling area");
    return nullptr;
}

CEditBox* CGui::CreateEditBox(std::string_view)
{
    ReportNotBuilt("edit box");
    return nullptr;
}

CInstantTextBox* CGui::CreateInstantTextBox(std::string_view)
{
    ReportNotBuilt("instant text box");
    return nullptr;
}

COverlappingElementsBox* CGui::CreateOverlappingElementsBox(std::string_view)
{
    ReportNotBuilt("overlapping elements box");
    return nullptr;
}

C3dButton* CGui::Create3dButton(std::string_view, int)
{
    ReportNotBuilt("three-dimensional button");
    return nullptr;
}

CIcon* CGui::CreateIcon(std::string_view, int)
{
    ReportNotBuilt("icon");
    return nullptr;
}

CListBox* CGui::CreateListBox(std::string_view)
{
    ReportNotBuilt("list box");
    return nullptr;
}

CTextBuffer* CGui::CreateTextBuffer()
{
    ReportNotBuilt("text buffer");
    return nullptr;
}
