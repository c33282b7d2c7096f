// Technology folders, research categories and the database's first phase.

#include "institutions/technology.h"

#include "map/map_point.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"
#include "rules/data_file_reader.h"
#include "rules/directory_settings.h"
#include "text/localised_text.h"

#include <utility>

CTechnologyFolder::CTechnologyFolder(std::string key, int index)
    : m_Token(RegisterDataKeyword(key)),
      m_Key(std::move(key)),
      m_Name(GetLocalisedText(m_Key)),
      m_ShortName(GetLocalisedText(m_Key + "_short")),
      m_Index(index)
{
}

CTechnologyFolder::~CTechnologyFolder() = default;

CTechnologyCategory::CTechnologyCategory(std::string key, int index, bool theoretical)
    : CTechnologyFolder(std::move(key), index), m_Theoretical(theoretical)
{
}

CNullTechnologyFolder::CNullTechnologyFolder() : CTechnologyFolder("noFolder", 0)
{
}

CNullTechnologyFolder& CNullTechnologyFolder::GetInstance()
{
    static CNullTechnologyFolder* const instance = new CNullTechnologyFolder();
    return *instance;
}

CNullTechnologyCategory::CNullTechnologyCategory() : CTechnologyCategory("nocategory", 0, false)
{
}

CNullTechnologyCategory& CNullTechnologyCategory::GetInstance()
{
    static CNullTechnologyCategory* const instance = new CNullTechnologyCategory();
    return *instance;
}

CTechnologyDataBase& GetTechnologies()
{
    return CTechnologyDataBase::GetInstance();
}

void CTechnologyDataBase::Clear()
{
    m_Categories.Clear();
    m_Folders.Clear();
}

void CTechnologyDataBase::ReadCategories(CReader& reader, bool theoretical)
{
    if (m_Categories.GetCount() == 0)
        m_Categories.Add(&CNullTechnologyCategory::GetInstance());
    ReadTokenList(reader, [this, theoretical](int, std::string_view word) {
        m_Categories.Add(new CTechnologyCategory(std::string(word), m_Categories.GetCount(), theoretical));
    });
}

void CTechnologyDataBase::LoadStructure(std::unique_ptr<CReader> reader)
{
    Clear();
    while (reader && NextFileMember(*reader))
    {
        const int key = reader->GetKey();
        if (!reader->IsValueBlock())
        {
            LOG(LOG_CATEGORY_ERROR) << "Unknown top object " << reader->GetKeyText() << " in technology database."
                                    << std::endl;
            continue;
        }
        if (key == TOKEN_folders)
        {
            if (m_Folders.GetCount() == 0)
                m_Folders.Add(&CNullTechnologyFolder::GetInstance());
            ReadTokenList(*reader, [this](int, std::string_view word) {
                m_Folders.Add(new CTechnologyFolder(std::string(word), m_Folders.GetCount()));
            });
        }
        else if (key == TOKEN_practical || key == TOKEN_theoretical)
            ReadCategories(*reader, key == TOKEN_theoretical);
        else
        {
            LOG(LOG_CATEGORY_ERROR) << "Unknown top object " << reader->GetKeyText() << " in technology database."
                                    << std::endl;
            reader->SkipValue();
        }
    }
    if (reader)
        LogCollectedReaderErrors(*reader);
}

void InitialiseTechnologyStructure()
{
    GetTechnologies().LoadStructure(OpenDataFileReader(DIRECTORY_COMMON, "technology.txt"));
    LOG(LOG_CATEGORY_SETUP) << "TechnologyDatabase Phase #1 Initialized" << std::endl;
}
