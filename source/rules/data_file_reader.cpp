// Opening one file of a data kind's folder.

#include "rules/data_file_reader.h"

#include "core/color.h"
#include "map/map_point.h"
#include "persistence/keyword_table.h"
#include "persistence/lexer.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "rules/directory_settings.h"

#include <cstdlib>

// Carries a definition file from its folder to named blocks that loaders can consume. A loader
// opens a reader, checks it for null, then calls ReadNextNamedBlock until it returns false,
// reading each block before asking for the next. Bad entries are logged and passed over so that
// one mistake does not lose the rest of the file. The keyword and colour helpers serve loaders
// while they read such definitions.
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
        // Peeking first separates a normal end of input, which is silent, from a key whose value
        // is missing, which is logged below.
        const int next = reader.Peek();
        if (next == TOKEN_END_OF_INPUT)
            return false;
        if (next == TOKEN_CLOSE_BRACE)
        {
            // The stray brace must be taken, or the next pass would peek at it again and never
            // end.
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
            // Skipping the whole body keeps its inner members from being read as top-level
            // definitions.
            reader.SkipValue();
            continue;
        }
        if (!reader.IsValueBlock())
        {
            LOG(LOG_CATEGORY_ERROR) << "Entry '" << reader.GetKeyText() << "' is no block in file " << reader.GetPath()
                                    << " near line " << reader.GetLine() << std::endl;
            continue;
        }
        // The name is written only on success, so a false result leaves the caller's string
        // unchanged.
        name.assign(reader.GetKeyText());
        return true;
    }
}

int RegisterDataKeyword(std::string_view name)
{
    const int existing = FindKeyword(name);
    // An id is reused only if it lies in the dynamic range and its text matches exactly. Anything
    // else goes on to AddDynamicToken.
    if (existing >= TOKEN_FIRST_DYNAMIC_KEYWORD && GetTokenTextView(existing) == name)
        return existing;
    return CLexer::AddDynamicToken(name);
}

namespace
{
// The numbers of a colour block into the channels, each converted from the
// file's value; a value that is not a number is 0, extra values are ignored.
template <class TConvert>
void ReadColorChannels(CReader& reader, float* const* channels, int count, TConvert convert)
{
    // On a malformed value the channels keep what they held, and the value is skipped so that
    // reading can go on after it.
    if (!reader.IsValueBlock())
    {
        reader.ReportMalformed();
        reader.SkipValue();
        return;
    }
    int channel = 0;
    ReadTokenList(reader, [&](int, std::string_view text) {
        // Surplus numbers are still read, which consumes the block to its end. Too few numbers
        // leave the remaining channels as they were.
        if (channel >= count)
            return;
        // The copy supplies the terminating null that strtof needs and a string view does not
        // guarantee.
        float value = std::strtof(std::string(text).c_str(), nullptr);
        // Only NaN differs from itself. The clamp below would let it through, as both of its
        // comparisons are false for NaN.
        if (!(value == value))
            value = 0.0f;
        value = convert(value);
        *channels[channel++] = value > 1.0f ? 1.0f : value < 0.0f ? 0.0f : value;
    });
}
} // namespace

void ReadColorBlock255(CReader& reader, CColor& color)
{
    float* const channels[3] = {&color.m_R, &color.m_G, &color.m_B};
    // 128 becomes about 0.5, while 300 becomes about 1.18 and is clamped to 1.
    ReadColorChannels(reader, channels, 3, [](float value) { return value / 255.0f; });
}

void ReadColorBlock(CReader& reader, CColor& color)
{
    float* const channels[4] = {&color.m_R, &color.m_G, &color.m_B, &color.m_A};
    // Each channel is judged alone, so { 1 128 0.5 } gives 1, about 0.5 and 0.5. A plain 1
    // therefore means full strength, not 1/255.
    ReadColorChannels(reader, channels, 4, [](float value) { return value > 1.0f ? value / 255.0f : value; });
}
