#pragma once
// The keyword table of the data-script language: the static keywords with
// their fixed ids, the dynamic keywords that loaders add for the names of
// data-defined objects, the look-up of a word ignoring case, and the text of
// an id. One table serves the whole process.
//
// The table is built once, by whichever thread first needs it; every function
// below builds it when that has not happened yet. Look-ups take no lock.
// Dynamic keywords must be added before other threads read with them: adding
// and looking up at the same time is not supported.

#include <array>
#include <string>
#include <string_view>

struct SStaticKeyword
{
    int m_Id;
    const char* m_Text;
};

constexpr int STATIC_KEYWORD_COUNT = 2283;

// Every static keyword in id order: "id" (11), then ids 21 to the last static one.
extern const SStaticKeyword g_StaticKeywords[STATIC_KEYWORD_COUNT];
// Their texts, in the same order.
extern const std::array<std::string_view, STATIC_KEYWORD_COUNT> g_StaticKeywordTexts;

// The text of a static keyword id other than "id" (21 to the last static one).
inline std::string_view GetStaticKeywordText(int id)
{
    // The ids run on from 21 without gaps; the first entry is "id" (11).
    return g_StaticKeywordTexts[static_cast<size_t>(id - 20)];
}

// Builds the look-up tree of the static keywords unless it is built already.
// Safe to call from several threads at once; the tree is built exactly once.
void InitKeywordTable();

// The id of a static or dynamic keyword, with A to Z matching a to z; 0 when
// the word is no keyword. No allocation and no lock.
int FindKeyword(const char* word);
int FindKeyword(std::string_view word);

// Makes the name of a data-defined object a keyword and returns its id: the
// first dynamic id for the first, one more for each after it. A name that is a keyword already
// (ignoring case) is logged and keeps its id.
int AddDynamicKeyword(std::string_view name);

// The highest id in use + 1: the first dynamic id plus the number of dynamic
// keywords.
int GetTokenCount();

// The text of an id: a keyword's text as it was registered, "=", "{", "}", "(",
// ")", ",", "#", the double quote, newline, tab or blank for the structure
// tokens, and the empty text for every other id. The view stays valid until
// the program ends.
std::string_view GetTokenTextView(int id);
std::string GetTokenText(int id);
