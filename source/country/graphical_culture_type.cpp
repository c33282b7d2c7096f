// Graphical culture types and their database.

#include "country/graphical_culture_type.h"

#include "persistence/lexer.h"
#include "persistence/reader.h"
#include "persistence/token.h"
#include "platform/log.h"
#include "rules/data_file_reader.h"
#include "rules/directory_settings.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <utility>

namespace
{
// The file is a list of words; a brace, "=" and the like name no culture.
bool IsPunctuation(int type)
{
    switch (type)
    {
    case TOKEN_EQUALS:
    case TOKEN_OPEN_BRACE:
    case TOKEN_CLOSE_BRACE:
    case TOKEN_OPEN_PAREN:
    case TOKEN_CLOSE_PAREN:
    case TOKEN_COMMA:
        return true;
    default:
        return false;
    }
}
} // namespace

CGraphicalCultureType::CGraphicalCultureType(std::string name, int id)
    : m_Token(RegisterDataKeyword(name)), m_Name(std::move(name)), m_Id(id)
{
}

CGraphicalCultureType::~CGraphicalCultureType() = default;

std::string CGraphicalCultureType::GetLocalisedName() const
{
    return CLocalisedText(m_Name).Format(GetCurrentTextFormat());
}

CNullGraphicalCultureType::CNullGraphicalCultureType() : CGraphicalCultureType("noCultureType", 0)
{
}

CNullGraphicalCultureType& CNullGraphicalCultureType::GetInstance()
{
    static CNullGraphicalCultureType* const instance = new CNullGraphicalCultureType();
    return *instance;
}

CGraphicalCultureDataBase& GetGraphicalCultureDataBase()
{
    return CGraphicalCultureDataBase::GetInstance();
}

void LoadGraphicalCultures(CGraphicalCultureDataBase& database, CReader* reader)
{
    database.Clear();
    database.Add(&CNullGraphicalCultureType::GetInstance());
    if (reader == nullptr)
        return;
    int nextId = 1;
    while (reader->Take())
    {
        if (IsPunctuation(reader->GetLexer().GetTokenType()))
        {
            reader->ReportMalformed();
            continue;
        }
        const std::string name(reader->GetLexer().GetTokenText());
        database.Add(new CGraphicalCultureType(name, nextId++));
    }
    if (reader->GetErrorCount() > 0)
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Error: \"" << reader->GetErrorText() << "\" in file: \""
                                           << reader->GetPath() << "\"" << std::endl;
        reader->ClearErrors();
    }
}

void InitialiseGraphicalCultures()
{
    const std::unique_ptr<CReader> reader = OpenDataFileReader(DIRECTORY_COMMON, "graphicalculturetype.txt");
    LoadGraphicalCultures(GetGraphicalCultureDataBase(), reader.get());
    LOG(LOG_CATEGORY_SETUP) << "GraphicalCultureTypeDataBase Initialized" << std::endl;
}
