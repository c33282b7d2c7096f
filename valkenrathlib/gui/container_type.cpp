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
    // Up the chain of parents; a chain that loops ends after a few steps.
    constexpr int MAX_PARENTS = 16;
    const CGuiContainerType* type = this;
    // The own table counts as depth 0, so at most 17 tables are searched: this one and 16 parents.
    for (int depth = 0; type != nullptr && depth <= MAX_PARENTS; ++depth)
    {
        if (CGuiType* own = type->m_Children.Find(name))
            return own;
        const std::string parentName = type->GetParentName();
        if (m_Gui == nullptr || parentName.empty())
            return nullptr;
        // A parent that is unknown or holds no children gives null here, which ends the loop and
        // answers null.
        type = dynamic_cast<const CGuiContainerType*>(m_Gui->FindType(parentName));
    }
    return nullptr;
}

CGuiType* CGuiContainerType::ReadChild(CReader& reader, std::unique_ptr<CGuiType> child)
{
    if (!reader.IsValueBlock())
    {
        reader.ReportMalformed();
        // The value is skipped so that the reader can go on with the member after it.
        reader.SkipValue();
        return nullptr;
    }
    child->SetSourceFile(reader.GetPath());
    child->Read(reader);
    // The plain pointer is taken before the move, which leaves child empty; the table owns the
    // type afterwards.
    CGuiType* filed = child.get();
    m_Children.Insert(std::move(child));
    return filed;
}

void CGuiContainerType::ResolveChildren()
{
    m_Children.ForEach([this](CGuiType* child) { child->Resolve(m_Children); });
}
