// Opening one file of a data kind's folder.

#include "rules/data_file_reader.h"

#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "rules/directory_settings.h"

std::string GetDataFilePath(int kind, const std::string& fileName)
{
    return CDirectorySettings::Get().GetFilePath(kind, "/" + fileName);
}

std::unique_ptr<CReader> OpenDataFileReader(int kind, const std::string& fileName)
{
    const std::string path = GetDataFilePath(kind, fileName);
    try
    {
        return std::make_unique<CReader>(CReader::UNNAMED_SESSION, new CTextLexer(path));
    }
    catch (const CFileException&)
    {
        LOG(LOG_CATEGORY_ERROR) << "Could not read the data file " << path << std::endl;
        return nullptr;
    }
}

bool ReadNextNamedBlock(CReader& reader, std::string& name)
{
    for (;;)
    {
        const int next = reader.Peek();
        if (next == TOKEN_END_OF_INPUT)
            return false;
        if (next == TOKEN_CLOSE_BRACE)
        {
            reader.Take();
            LOG(LOG_CATEGORY_ERROR) << "Unexpected '}' in file " << reader.GetPath() << " near line "
                                    << reader.GetLine() << std::endl;
            continue;
        }
        if (!reader.NextMember())
        {
            // The peek saw a key, so only its value is missing.
            LOG(LOG_CATEGORY_ERROR) << "Entry '" << reader.GetKeyText() << "' without a block at the end of file "
                                    << reader.GetPath() << std::endl;
            return false;
        }
        if (reader.GetKey() == TOKEN_OPEN_BRACE)
        {
            LOG(LOG_CATEGORY_ERROR) << "Block without a name in file " << reader.GetPath() << " near line "
                                    << reader.GetLine() << std::endl;
            reader.SkipValue();
            continue;
        }
        if (!reader.IsValueBlock())
        {
            LOG(LOG_CATEGORY_ERROR) << "Entry '" << reader.GetKeyText() << "' is no block in file " << reader.GetPath()
                                    << " near line " << reader.GetLine() << std::endl;
            continue;
        }
        name.assign(reader.GetKeyText());
        return true;
    }
}
