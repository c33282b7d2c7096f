// The text database: gathering the localisation tables, building the key
// table with the variants of every text, and choosing variants for rendering.

#include "text/text_database.h"

#include "core/string_helpers.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "text/text_parameter.h"
#include "vfs/byte_buffer.h"
#include "vfs/file.h"
#include "vfs/virtual_file_system.h"

#include <algorithm>

namespace
{
// "$" and the word mark both open and close a nested part when cells are cut
// into variants and grammar words.
constexpr std::string_view NESTING_MARKS("$\x80", 2);

// Texts render other texts (agreement tags, nested text parameters); a table
// can make such a chain loop, so rendering stops at this depth.
constexpr int MAX_RENDER_DEPTH = 32;
thread_local int t_RenderDepth = 0;

// A table can also make the chain branch (a text naming another twice, that
// one the next twice, and so on), so one outermost render reaches at most
// this many texts.
constexpr int MAX_RENDERED_TEXTS = 4096;
thread_local int t_RenderedTexts = 0;

class CRenderDepthGuard
{
public:
    CRenderDepthGuard() { ++t_RenderDepth; }
    CRenderDepthGuard(const CRenderDepthGuard&) = delete;
    CRenderDepthGuard& operator=(const CRenderDepthGuard&) = delete;
    ~CRenderDepthGuard() { --t_RenderDepth; }
};

std::unique_ptr<CTextDatabase>& Instance()
{
    static std::unique_ptr<CTextDatabase> instance;
    return instance;
}

// Each backslash directly followed by "n" becomes a newline; every other
// character, a lone backslash included, stays.
std::string ConvertCell(const std::string& cell)
{
    std::string text;
    text.reserve(cell.size());
    for (std::size_t i = 0; i < cell.size(); ++i)
    {
        if (cell[i] == '\\' && i + 1 < cell.size() && cell[i + 1] == 'n')
        {
            text += '\n';
            ++i;
        }
        else
            text += cell[i];
    }
    return text;
}

// A table read whole, cut at its first zero byte (which would end the joined
// text and lose every table after it) and ended with a newline.
void AppendTable(const std::string& path, std::string& text)
{
    CFile file(CStream::TYPE_BINARY, path, false);
    CByteBuffer bytes;
    if (!bytes.AppendStream(file))
        throw CFileException("text_database.cpp", __LINE__, "Could not read the text table " + path);
    const std::uint8_t* data = bytes.GetData();
    std::size_t size = bytes.GetSize();
    const std::uint8_t* zero = std::find(data, data + size, std::uint8_t{0});
    if (zero != data + size)
    {
        LOG(LOG_CATEGORY_ERROR) << "Text table " << path << " holds a zero byte at offset " << (zero - data)
                                << "; the rest of it is ignored." << std::endl;
        size = static_cast<std::size_t>(zero - data);
    }
    text.append(reinterpret_cast<const char*>(data), size);
    if (size == 0 || data[size - 1] != '\n')
        text += '\n';
}
} // namespace

// CTextEntry

CTextEntry::CTextEntry(CTextDatabase* database, std::string key) : m_Database(database), m_Key(std::move(key))
{
}

CTextEntry::~CTextEntry() = default;

void CTextEntry::AddVariant(const CTextFormat& format, CTextTemplate textTemplate)
{
    m_Variants.push_back(std::make_unique<CTextVariant>(format, std::move(textTemplate)));
}

bool CTextEntry::IsDefined() const
{
    return std::any_of(m_Variants.begin(), m_Variants.end(),
                       [](const auto& variant) { return variant->GetFormat().m_Language > 0; });
}

// Ties go to the earlier variant: a later one must score strictly higher.
const CTextVariant* CTextEntry::ChooseVariant(const CTextFormat& requested) const
{
    if (m_Variants.empty())
        return nullptr;
    if (m_Variants.size() == 1)
        return m_Variants.front().get();
    const CTextVariant* best = m_Variants.front().get();
    int bestScore = 0;
    for (const auto& variant : m_Variants)
    {
        const CTextFormat& format = variant->GetFormat();
        int score = (requested.m_Language == 0 || format.m_Language == 0) ? 999 : 0;
        if (requested.m_Language == format.m_Language)
            score += 1000;
        if (requested.m_Number == format.m_Number)
            score += 100;
        if (requested.m_Case == format.m_Case)
            score += 10;
        if (requested.m_Gender == format.m_Gender)
            score += 2;
        if (score > bestScore)
        {
            best = variant.get();
            bestScore = score;
        }
    }
    return best;
}

const CTextVariant* CTextEntry::ChooseDefaultVariant() const
{
    if (m_Variants.empty())
        return nullptr;
    if (m_Variants.size() == 1)
        return m_Variants.front().get();
    const CTextVariant* best = m_Variants.front().get();
    int bestScore = 0;
    for (const auto& variant : m_Variants)
    {
        const CTextFormat& format = variant->GetFormat();
        int score = format.m_Language == 0 ? 1999 : 999;
        if (format.m_Number == 0)
            score += 100;
        if (format.m_Case == 0)
            score += 10;
        if (format.m_Gender == 0)
            score += 2;
        if (score > bestScore)
        {
            best = variant.get();
            bestScore = score;
        }
    }
    return best;
}

std::string CTextEntry::Render(const CTextParameterTable& parameters, const CTextFormat& requested) const
{
    if (t_RenderDepth == 0)
        t_RenderedTexts = 0;
    if (t_RenderDepth >= MAX_RENDER_DEPTH)
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "TEXT ERROR: Texts nested too deeply at key " << m_Key << std::endl;
        return std::string();
    }
    if (++t_RenderedTexts > MAX_RENDERED_TEXTS)
    {
        if (t_RenderedTexts == MAX_RENDERED_TEXTS + 1)
            LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "TEXT ERROR: Texts render too many others at key " << m_Key
                                               << std::endl;
        return std::string();
    }
    const CRenderDepthGuard guard;
    const CTextVariant* variant = ChooseVariant(requested);
    if (variant == nullptr)
        return std::string();
    return variant->GetTemplate().Render(parameters, requested);
}

std::string CTextEntry::Format(const CTextParameterTable& parameters, const CTextFormat& requested) const
{
    std::string text = Render(parameters, requested);
    if (text == "*")
        text.clear();
    return text;
}

// CTextDatabase

CTextDatabase::CTextDatabase()
    : m_KeyTable(BUCKET_COUNT), m_EmptyKeyEntry(std::make_unique<CTextEntry>(this, std::string())),
      m_EmptyTemplate(this)
{
}

CTextDatabase::~CTextDatabase() = default;

CTextDatabase& CTextDatabase::Get()
{
    std::unique_ptr<CTextDatabase>& instance = Instance();
    if (!instance)
        instance = std::make_unique<CTextDatabase>();
    return *instance;
}

void CTextDatabase::SetInstance(std::unique_ptr<CTextDatabase> database)
{
    Instance() = std::move(database);
}

CTextEntry* CTextDatabase::FindEntry(std::string_view key) const
{
    if (key.empty())
        return nullptr;
    return m_KeyTable.Find(key);
}

const std::string* CTextDatabase::FindKey(const char* key) const
{
    if (key == nullptr)
        return nullptr;
    const CTextEntry* entry = FindEntry(key);
    return entry != nullptr ? &entry->GetKey() : nullptr;
}

CTextEntry& CTextDatabase::FindOrCreateEntry(const std::string& key)
{
    if (key.empty())
        return *m_EmptyKeyEntry;
    if (CTextEntry* entry = FindEntry(key))
        return *entry;
    m_Entries.push_back(std::make_unique<CTextEntry>(this, key));
    m_KeyTable.Add(m_Entries.back().get());
    return *m_Entries.back();
}

CTextEntry& CTextDatabase::GetEntryForText(const std::string& key)
{
    if (CTextEntry* entry = FindEntry(key))
        return *entry;
    CTextEntry& entry = FindOrCreateEntry(key);
    if (key.empty())
    {
        if (m_EmptyKeyShown)
            return entry;
        m_EmptyKeyShown = true;
    }
    // A missing key shows itself from now on; it is parsed whole, not cut into variants.
    entry.AddVariant(CTextFormat(), CTextTemplate::Parse(key, this));
    return entry;
}

void CTextDatabase::AddVariants(const std::string& cell, CTextEntry& entry, std::int32_t language)
{
    if (cell.empty())
        return;
    for (const std::string& part : SplitOutsideNesting(cell, NESTING_MARKS, NESTING_MARKS))
    {
        CTextFormat format;
        std::string text = part;
        const int grammarMark = FindOutsideNesting(0, part, CTextTemplate::GRAMMAR_MARK, NESTING_MARKS, NESTING_MARKS);
        if (grammarMark >= 0)
        {
            text = part.substr(0, static_cast<std::size_t>(grammarMark));
            for (const std::string& word : SplitString(part.substr(static_cast<std::size_t>(grammarMark) + 1), '|'))
                format.ApplyGrammarWord(word);
        }
        format.m_Language = language;
        entry.AddVariant(format, CTextTemplate::Parse(text, this));
    }
}

std::string CTextDatabase::GatherTables(const STextTableFolders& folders)
{
    const bool listDefault = folders.m_Mode != STextTableFolders::MODE_MOD_ONLY;
    const bool listMod = folders.m_Mode != STextTableFolders::MODE_DEFAULT_ONLY && !folders.m_ModPath.empty();

    std::vector<std::string> defaultNames;
    std::vector<std::string> modNames;
    if (listDefault)
        CVirtualFileSystem::ListFiles(folders.m_DefaultFolder, defaultNames, ".csv");
    if (listMod)
        CVirtualFileSystem::ListFiles(folders.m_ModPath, modNames, ".csv");
    // A mod's table replaces the default table of the same name.
    if (listDefault && listMod)
        std::erase_if(defaultNames, [&modNames](const std::string& name) {
            return std::find(modNames.begin(), modNames.end(), name) != modNames.end();
        });

    std::string text;
    for (const std::string& name : defaultNames)
        AppendTable(folders.m_DefaultFolder + "/" + name, text);
    for (const std::string& name : modNames)
        AppendTable(folders.m_ModPath + "/" + name, text);
    return text;
}

std::vector<std::pair<std::string, std::string>> CTextDatabase::SplitRows(const std::string& tableText,
                                                                          std::int32_t language)
{
    std::vector<std::pair<std::string, std::string>> rows;
    std::size_t rowStart = 0;
    for (;;)
    {
        const std::size_t newline = tableText.find('\n', rowStart);
        const std::size_t rowEnd = newline == std::string::npos ? tableText.size() : newline;
        const std::string_view row(tableText.data() + rowStart, rowEnd - rowStart);

        // Field 0 is the key, field n the text of language n; language 0
        // (and anything below) takes no text column.
        std::pair<std::string, std::string> result;
        std::size_t fieldStart = 0;
        for (std::int32_t field = 0;; ++field)
        {
            const std::size_t separator = row.find(';', fieldStart);
            const std::size_t fieldEnd = separator == std::string_view::npos ? row.size() : separator;
            if (field == 0)
                result.first.assign(row.substr(fieldStart, fieldEnd - fieldStart));
            else if (field == language)
            {
                result.second.assign(row.substr(fieldStart, fieldEnd - fieldStart));
                break;
            }
            if (separator == std::string_view::npos || language <= 0)
                break;
            fieldStart = separator + 1;
        }
        rows.push_back(std::move(result));

        if (newline == std::string::npos)
            break;
        rowStart = newline + 1;
    }
    return rows;
}

std::unique_ptr<CTextDatabase> CTextDatabase::Build(const std::string& tableText, std::int32_t language)
{
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Create table" << std::endl;
    const auto rows = SplitRows(tableText, language);
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Create text database" << std::endl;
    auto database = std::make_unique<CTextDatabase>();
    database->BuildFromRows(rows, language);
    return database;
}

void CTextDatabase::BuildFromRows(const std::vector<std::pair<std::string, std::string>>& rows, std::int32_t language)
{
    LOG(LOG_CATEGORY_TEXT_WARNINGS) << "Text-log for language: " << GetLanguageName(language) << "\n\n";
    for (const auto& [key, cell] : rows)
    {
        if (!key.empty() && key[0] == '#')
            continue;
        CTextEntry& entry = FindOrCreateEntry(key);
        // The first definition of a key wins, whichever table it came from.
        if (entry.IsDefined())
        {
            LOG(LOG_CATEGORY_TEXT_WARNINGS) << "Duplicate text-key \"" << key << "\".\n";
            continue;
        }
        const std::string text = ConvertCell(cell);
        if (text.empty())
        {
            LOG(LOG_CATEGORY_TEXT_WARNINGS) << "Empty key \"" << key << "\" found.\n";
            AddVariants(key, entry, language);
        }
        else
            AddVariants(text, entry, language);
    }
    LOG(LOG_CATEGORY_TEXT_WARNINGS) << "\n\n" << std::string(59, '*') << "\n\n\n";
}

bool CTextDatabase::Load(const STextTableFolders& folders, std::int32_t language)
{
    const std::string text = GatherTables(folders);
    if (text.empty())
    {
        LOG(LOG_CATEGORY_ERROR) << "No localisation tables found in " << folders.m_DefaultFolder
                                << (folders.m_ModPath.empty() ? "" : " or ") << folders.m_ModPath << std::endl;
        return false;
    }
    SetInstance(Build(text, language));
    return true;
}
