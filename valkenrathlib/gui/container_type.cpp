// Element kinds that hold child types.

#include "gui/container_type.h"

#include "gui/gui.h"
#include "persistence/reader.h"

CGuiContainerType::CGuiContainerType(CGraphics* graphics, CGui* gui) : m_Graphics(graphics), m_Gui(gui)
{
}

CGuiContainerType::~CGuiContainerType() = default;

CGuiType* CGuiContainerType::FindChildType(std::string_view name) const
{
    if (CGuiType* own = m_Children.Find(name))
        return own;
    const std::string parentName = GetParentName();
    if (m_Gui == nullptr || parentName.empty())
        return nullptr;
    const auto* parent = dynamic_cast<const CGuiContainerType*>(m_Gui->FindType(parentName));
    return parent != nullptr ? parent->m_Children.Find(name) : nullptr;
}

CGuiType* CGuiContainerType::ReadChild(CReader& reader, std::unique_ptr<CGuiType> child)
{
    if (!reader.IsValueBlock())
    {
        reader.ReportMalformed();
        reader.SkipValue();
        return nullptr;
    }
    child->SetSourceFile(reader.GetPath());
    child->Read(reader);
    CGuiType* filed = child.get();
    m_Children.Insert(std::move(child));
    return filed;
}

void CGuiContainerType::ResolveChildren()
{
    m_Children.ForEach([this](CGuiType* child) { child->Resolve(m_Children); });
}
