// Division templates.

#include "units/division_template.h"

#include "map/map_point.h"
#include "persistence/reader.h"
#include "persistence/token.h"
#include "persistence/writer.h"
#include "text/localised_text.h"
#include "text/text_format.h"
#include "units/subunit_database.h"

#include <utility>

// Keeps a division design as a name and a list of pointers to types held by the sub-unit database,
// which it does not own. Write puts out the types' keys and Read looks the words up again, so a
// saved template depends on those names. Copy construction takes the name whatever its length,
// unlike assignment.
CDivisionTemplate::CDivisionTemplate(std::string name) : m_Name(std::move(name))
{
}

CDivisionTemplate::CDivisionTemplate(const CDivisionTemplate& other)
    : CPersistent(other), m_Name(other.m_Name), m_Types(other.m_Types)
{
}

CDivisionTemplate& CDivisionTemplate::operator=(const CDivisionTemplate& other)
{
    if (this == &other)
        return *this;
    if (other.m_Name.size() > 1)
        m_Name = other.m_Name;
    m_Types = other.m_Types;
    return *this;
}

CDivisionTemplate::~CDivisionTemplate() = default;

void CDivisionTemplate::Write(CWriter& writer) const
{
    writer.WriteToken(TOKEN_OPEN_BRACE);
    for (const CSubUnitDefinition* type : m_Types)
    {
        writer.WriteToken(CToken(type->GetKey(), TOKEN_STRING));
        writer.WriteToken(TOKEN_SPACE);
    }
    writer.WriteToken(TOKEN_CLOSE_BRACE);
    writer.WriteNewline();
}

void CDivisionTemplate::Read(CReader& reader)
{
    const CSubUnitDataBase& types = CSubUnitDataBase::GetInstance();
    // Types are added to those already present, in the order of the words, and a repeated word
    // adds its type again. A template that is to be read afresh needs ClearTypes first.
    ReadTokenList(reader, [this, &types](int, std::string_view word) {
        if (const CSubUnitDefinition* type = types.FindByName(word))
            m_Types.push_back(type);
    });
}

std::string CDivisionTemplate::GetDisplayName() const
{
    return CLocalisedText(m_Name).Format(GetCurrentTextFormat());
}
