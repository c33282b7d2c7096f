// The element type base: the keys every kind shares, the unknown-statement
// report and the factory face.

#include "gui/gui_type.h"

#include "core/string_helpers.h"
#include "gui/type_inheritance.h"
#include "persistence/keyword_table.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"
#include "text/text_database.h"

#include <algorithm>
#include <span>
#include <vector>

namespace
{
std::optional<CLocalisedText> GuiTypeFindText(const std::string& key)
{
    // A key without an entry gives no text at all, so GetTooltip answers null instead of a text
    // made from an unknown key.
    if (key.empty() || CTextDatabase::Get().FindEntry(key) == nullptr)
        return std::nullopt;
    return CLocalisedText(key);
}
} // namespace

CGuiType::CGuiType() = default;

CGuiType::~CGuiType() = default;

bool CGuiType::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_name: reader.ReadString(m_Name); return true;
    // The value is read and dropped: the key is accepted without an error line, but nothing is
    // kept of it.
    case TOKEN_dontRender: reader.ReadBool(); return true;
    // The look-up happens while reading, so the text database must be filled before the types are
    // read. A repeated key replaces the earlier tooltip, with none if its text is not found.
    case TOKEN_qvx_tooltip: m_Tooltip = GuiTypeFindText(reader.ReadString()); return true;
    case TOKEN_qvx_tooltip_delayed: m_DelayedTooltip = GuiTypeFindText(reader.ReadString()); return true;
    case TOKEN_scope: reader.ReadString(m_Scope); return true;
    default:
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Unknown gui statement '" << reader.GetKeyText() << " = "
                                           << reader.GetValueText() << "' in " << reader.GetPath() << " #"
                                           << reader.GetLine();
        // The whole value, a block with everything nested in it, so that its
        // members never leak into this type and its brace ends nothing.
        reader.SkipValue();
        return true;
    }
}

void CGuiType::Resolve(const CGuiTypeTable&)
{
}

std::string CGuiType::GetParentName() const
{
    return {};
}

std::string CGuiType::GetClickScript() const
{
    return {};
}

bool CGuiType::IsIcon() const
{
    return false;
}

CGuiType* CGuiTypeFactory::CreateType(CReader& reader, int)
{
    reader.ReportUnexpected();
    return nullptr;
}

int GuiKeyToken(const CReader& reader, int token)
{
    if (token != TOKEN_NUMBER)
        return token;
    // For 3dposition the reader reports TOKEN_NUMBER, and the look-up by the key's text gives the
    // keyword's token. A result of 0 means no such keyword, and the key stays TOKEN_NUMBER.
    const int keyword = FindKeyword(reader.GetKeyText());
    return keyword != 0 ? keyword : token;
}

std::string LocaliseGuiText(const std::string& key)
{
    return key.empty() ? std::string() : GetLocalisedText(key);
}

bool IsSameGuiTypeName(std::string_view first, std::string_view second)
{
    // The sizes must be compared first: this form of std::equal takes no end for the second range
    // and would read past a shorter name. "OkButton" and "okbutton" are the same name.
    return first.size() == second.size() &&
           std::equal(first.begin(), first.end(), second.begin(),
                      [](char a, char b) { return AsciiToLower(a) == AsciiToLower(b); });
}

void ReadGuiFormat(CReader& reader, int& format, int centerIs)
{
    switch (reader.GetValueType())
    {
    case TOKEN_left: format = 0; break;
    case TOKEN_right: format = 1; break;
    case TOKEN_centre: format = 2; break;
    case TOKEN_center:
        // With the default of -1 the word center leaves the format unchanged; with 2 it reads the
        // same as centre.
        if (centerIs >= 0)
            format = centerIs;
        break;
    default: break;
    }
    // A block in place of the word is skipped whole.
    if (reader.IsValueBlock())
        reader.SkipValue();
}

void LogParentOfOtherKind(const CGuiType& type, const std::string& parentName)
{
    LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Gui type '" << type.GetName() << "' names '" << parentName
                                       << "', a type of another kind, as its parent in " << type.GetSourceFile();
}

namespace
{
constexpr std::size_t LOOP_NAMES_LOGGED = 8;

// One line for a loop of parents: its types in chain order (the first is the
// one the last names), at most LOOP_NAMES_LOGGED of them, and the file of
// the last, whose parent closes it.
void LogParentLoop(std::span<CGuiType* const> loop)
{
    // The loop must hold at least one type, as back() of an empty span is undefined.
    const CGuiType& closing = *loop.back();
    if (loop.size() == 1)
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Gui type '" << closing.GetName() << "' names itself as its parent in "
                                           << closing.GetSourceFile();
        return;
    }
    std::string names;
    // For a loop of ten types this lists eight quoted names, and the line below adds "and 2 more".
    for (std::size_t i = 0; i < std::min(loop.size(), LOOP_NAMES_LOGGED); ++i)
        names += (i == 0 ? "'" : ", '") + loop[i]->GetName() + "'";
    if (loop.size() > LOOP_NAMES_LOGGED)
        names += " and " + std::to_string(loop.size() - LOOP_NAMES_LOGGED) + " more";
    LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Gui types " << names << " name each other as parents in a loop of "
                                       << loop.size() << " in " << closing.GetSourceFile();
}
} // namespace

// Walks up the parents first and resolves on the way back, without recursion. If A names B and B
// names C, the path is A, B, C; C is resolved, then B. A itself is not resolved here, only its
// ancestors.
void ResolveAncestorsFirst(CGuiType& type, const CGuiTypeTable& table, bool (*isSameKind)(const CGuiType&))
{
    std::vector<CGuiType*> path{&type};
    type.GetInheritanceMark().m_OnPath = true;
    for (;;)
    {
        const CGuiType& last = *path.back();
        const std::string parentName = last.GetParentName();
        if (parentName.empty())
            break;
        // Compared by name before the look-up, so a type that names itself is reported even when
        // the table has no entry of that name.
        if (IsSameGuiTypeName(parentName, last.GetName()))
        {
            LogParentLoop(std::span<CGuiType* const>(path).last(1));
            break;
        }
        CGuiType* parent = table.Find(parentName);
        // The walk ends at a parent that is not found, is of another kind or was already resolved
        // against this table revision. The null test must stay first, as the others dereference
        // the parent.
        if (parent == nullptr || !isSameKind(*parent) || parent->GetInheritanceMark().m_Revision == table.GetRevision())
            break;
        if (parent->GetInheritanceMark().m_OnPath)
        {
            // The loop need not include the starting type: if A names B, B names C and C names B,
            // the path is A, B, C but only B and C are logged.
            const auto start = std::find(path.begin(), path.end(), parent);
            LogParentLoop(std::span<CGuiType* const>(&*start, static_cast<std::size_t>(path.end() - start)));
            break;
        }
        parent->GetInheritanceMark().m_OnPath = true;
        path.push_back(parent);
    }
    // Farthest first: each ancestor finds its own parent resolved.
    for (std::size_t i = path.size() - 1; i > 0; --i)
    {
        path[i]->Resolve(table);
        path[i]->GetInheritanceMark().m_OnPath = false;
    }
    // The countdown stops before index 0, so the starting type's mark is cleared here; left set,
    // it would make a later walk take the type for part of a loop.
    type.GetInheritanceMark().m_OnPath = false;
}
