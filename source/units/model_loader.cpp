// The model loader of the unit type database: each country's historical
// models from the files of "units/models".

#include "units/subunit_database.h"

#include "country/country.h"
#include "country/historical_model.h"
#include "map/map_point.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "platform/log.h"
#include "rules/directory_settings.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace
{
// The number of a plain decimal text without sign; -1 for any other text or
// one beyond the int range.
int ParsePlainNumber(const std::string& text)
{
    // The length is tested before the conversion because std::stoi throws beyond the int range.
    // Nine digits reach 999999999 at most, which fits; a longer text gives -1 unparsed, even one
    // with leading zeros such as "0000000001". "007" gives 7.
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
        return -1;
    return std::stoi(text);
}

// Drops the directories and upper-cases the rest. The lambda takes unsigned char because toupper
// is undefined for negative values, which bytes above 127 would be as plain char.
std::string UpperFileName(const std::string& path)
{
    std::string name = std::filesystem::path(path).filename().string();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return name;
}
} // namespace

// The first letters of a file's name choose the country; a file whose letters lead to no country
// is passed over without a message. The listing order matters: a model met again in a later file
// loses its earlier requirements, so the later file wins.
void CSubUnitDataBase::LoadModels() const
{
    for (const std::string& path :
         CDirectorySettings::Get().ListFiles(DIRECTORY_UNITS, "/models", ".txt", CDirectorySettings::LIST_BASE_FIRST))
    {
        const std::string name = UpperFileName(path);
        if (name.size() < static_cast<std::size_t>(CCountryTag::LETTER_COUNT))
            continue;
        CCountry* country = CCountryTag::FromText(name.substr(0, CCountryTag::LETTER_COUNT)).GetCountry();
        if (country != nullptr)
            ReadModelFile(path, *country);
    }
}

// A statement that cannot be used is logged and its value skipped, so that the reader stands at
// the next key and the rest of the file still counts.
void CSubUnitDataBase::ReadModelFile(const std::string& path, CCountry& country) const
{
    CReader reader(CReader::UNNAMED_SESSION, new CTextLexer(path));
    // The lists the file touched, each once, in the order first touched.
    std::vector<const CHistoricalModelDataBase*> read;
    while (NextFileMember(reader))
    {
        const std::string key(reader.GetKeyText());
        const std::size_t dot = key.find('.');
        // Exactly one dot is accepted: "tank.2" splits into "tank" and "2", while "tank" and
        // "a.b.2" are refused.
        if (dot == std::string::npos || key.find('.', dot + 1) != std::string::npos)
        {
            LOG(LOG_CATEGORY_ERROR) << "broken statement in model file " << path << " : " << key << std::endl;
            reader.SkipValue();
            continue;
        }
        const std::string typeName = key.substr(0, dot);
        const std::string number = key.substr(dot + 1);
        const CSubUnitDefinition* type = FindByName(typeName);
        CHistoricalModelDataBase* models = type != nullptr ? country.GetHistoricalModels(type->GetIndex()) : nullptr;
        if (models == nullptr)
        {
            LOG(LOG_CATEGORY_ERROR) << "unknown unit type in model file " << path << " : " << typeName << std::endl;
            reader.SkipValue();
            continue;
        }
        // The list decides whether the number fits. Text that is no plain number arrives here as
        // -1, and a null answer is logged as an error of order, with the list's present count
        // beside it.
        CHistoricalModel* model = models->GetOrAppend(ParsePlainNumber(number));
        if (model == nullptr)
        {
            LOG(LOG_CATEGORY_ERROR) << "error in model order in model file " << path << " : " << typeName << number
                                    << " != " << models->GetCount() << std::endl;
            reader.SkipValue();
            continue;
        }
        // A vector with a search, not a set, so that the checks below run in the order of the
        // file.
        if (std::find(read.begin(), read.end(), models) == read.end())
            read.push_back(models);
        // Cleared before the value is looked at: a number given twice keeps the last statement's
        // requirements, and a value that is no block leaves the model without the old ones.
        model->ClearRequirements();
        if (reader.IsValueBlock())
            reader.ReadBlock(*model);
        else
        {
            reader.ReportMalformed();
            reader.SkipValue();
        }
    }
    LogCollectedReaderErrors(reader);
    // Checked only now because statements of one type may stand anywhere in the file; its list is
    // complete at the end.
    for (const CHistoricalModelDataBase* models : read)
        models->CheckModels();
}
