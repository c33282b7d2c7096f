// The process-wide keyword table: a ternary tree from keyword text to id, and
// the texts of the dynamic keywords.

#include "persistence/keyword_table.h"

#include <array>
#include <atomic>
#include <cassert>
#include <deque>
#include <mutex>
#include <shared_mutex>

#include "core/ternary.h"
#include "persistence/keyword_hash.h"
#include "persistence/token.h"
#include "platform/log.h"

namespace
{
struct SDynamicKeyword
{
    int m_Id;
    std::string m_Text;
};

struct SKeywordTable
{
    // Built once under m_BuildOnce; m_Built lets later callers skip even that.
    std::once_flag m_BuildOnce;
    std::atomic<bool> m_Built{false};
    // Values point at the ids inside g_StaticKeywords and m_Dynamic.
    CTernary<const int*> m_Tree;
    std::atomic<int> m_TokenCount{0};
    // A deque never moves its elements, so the tree's pointers to the ids and
    // the views handed out by GetTokenTextView stay valid as it grows.
    std::deque<SDynamicKeyword> m_Dynamic;
    // Serialises additions, and lets GetTokenTextView read the dynamic texts
    // while another thread adds one.
    std::shared_mutex m_DynamicLock;
};

SKeywordTable& Table()
{
    static SKeywordTable table;
    return table;
}

// Texts of the ids below the first static keyword after "id".
constexpr std::string_view FIXED_TEXTS[TOKEN_SPACE + 1] = {
    "", "=", "\"", "{", "}", "(", ")", "", ",", "#", "", "", "", "", "", "", "\n", "\t", " ",
};

void Build(SKeywordTable& table)
{
    // Names given in bulk are inserted middle first, which keeps the tree
    // balanced although the keywords are not sorted.
    table.m_Tree.BeginBatch();
    int highest = 0;
    for (const SStaticKeyword& keyword : g_StaticKeywords)
    {
        table.m_Tree.Insert(keyword.m_Text, &keyword.m_Id);
        if (keyword.m_Id > highest)
            highest = keyword.m_Id;
    }
    table.m_Tree.EndBatch();
    assert(highest == TOKEN_LAST_STATIC_KEYWORD);
    table.m_TokenCount.store(highest + 1, std::memory_order_relaxed);
    table.m_Built.store(true, std::memory_order_release);
}

SKeywordTable& BuiltTable()
{
    SKeywordTable& table = Table();
    if (!table.m_Built.load(std::memory_order_acquire))
        std::call_once(table.m_BuildOnce, Build, table);
    return table;
}
} // namespace

void InitKeywordTable()
{
    BuiltTable();
}

int FindKeyword(const char* word)
{
    if (word == nullptr)
        return TOKEN_NO_TOKEN;
    return FindKeyword(std::string_view(word));
}

int FindKeyword(std::string_view word)
{
    if (const int id = FindStaticKeyword(word.data(), word.size(), word.data() + word.size()))
        return id;
    const int* id = BuiltTable().m_Tree.Find(word);
    return id != nullptr ? *id : TOKEN_NO_TOKEN;
}

int AddDynamicKeyword(std::string_view name)
{
    SKeywordTable& table = BuiltTable();
    std::unique_lock<std::shared_mutex> guard(table.m_DynamicLock);

    if (const int* existing = table.m_Tree.Find(name))
    {
        guard.unlock();
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Error on dynamic token: " << name
                                           << ", Check if not already used elsewhere." << std::endl;
        return *existing;
    }

    const int id = TOKEN_FIRST_DYNAMIC_KEYWORD + static_cast<int>(table.m_Dynamic.size());
    SDynamicKeyword& keyword = table.m_Dynamic.emplace_back(SDynamicKeyword{id, std::string(name)});
    table.m_Tree.Insert(keyword.m_Text, &keyword.m_Id);
    table.m_TokenCount.store(id + 1, std::memory_order_release);
    return id;
}

int GetTokenCount()
{
    return BuiltTable().m_TokenCount.load(std::memory_order_acquire);
}

std::string_view GetTokenTextView(int id)
{
    if (id >= 0 && id <= TOKEN_SPACE && id != TOKEN_FIRST_KEYWORD)
        return FIXED_TEXTS[id];
    if (id == TOKEN_FIRST_KEYWORD)
        return g_StaticKeywordTexts[0];
    if (id > TOKEN_UNSIGNED && id <= TOKEN_LAST_STATIC_KEYWORD)
        return GetStaticKeywordText(id);
    if (id >= TOKEN_FIRST_DYNAMIC_KEYWORD)
    {
        SKeywordTable& table = BuiltTable();
        std::shared_lock<std::shared_mutex> guard(table.m_DynamicLock);
        const size_t index = static_cast<size_t>(id - TOKEN_FIRST_DYNAMIC_KEYWORD);
        if (index < table.m_Dynamic.size())
            return table.m_Dynamic[index].m_Text;
    }
    return {};
}

std::string GetTokenText(int id)
{
    return std::string(GetTokenTextView(id));
}
