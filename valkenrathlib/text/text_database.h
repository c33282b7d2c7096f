#pragma once
// The text database: every text key of the localisation tables with its
// grammatical variants for the chosen language. One database per process,
// made empty on first use and replaced by the loaded one at start-up.
//
// Tables are the ".csv" files of the localisation folder: one row per line,
// fields separated by ";" (no quoting), field 0 the key and field n the text
// of language n. A key beginning with "#" is a comment. A cell may hold
// several variants separated by "~", each optionally followed by the byte 0xBD
// and grammar words separated by "|" ("item" "\xBD" "SINGULAR~items" "\xBD" "PLURAL").

#include "persistence/hash_table.h"
#include "text/text_format.h"
#include "text/text_template.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CTextDatabase;
class CTextParameterTable;

class CTextVariant
{
public:
    CTextVariant(const CTextFormat& format, CTextTemplate textTemplate)
        : m_Format(format), m_Template(std::move(textTemplate))
    {
    }
    const CTextFormat& GetFormat() const { return m_Format; }
    const CTextTemplate& GetTemplate() const { return m_Template; }

private:
    CTextFormat m_Format;  // the language of the table that defined it, or 0
    CTextTemplate m_Template;
};

class CTextEntry
{
public:
    CTextEntry(CTextDatabase* database, std::string key);
    CTextEntry(const CTextEntry&) = delete;
    CTextEntry& operator=(const CTextEntry&) = delete;
    ~CTextEntry();

    void AddVariant(const CTextFormat& format, CTextTemplate textTemplate);
    std::size_t GetVariantCount() const { return m_Variants.size(); }
    const CTextVariant& GetVariant(std::size_t index) const { return *m_Variants[index]; }
    // True when a table row defined the entry (a variant of a language above 0).
    bool IsDefined() const;

    // The variant that best fits the requested format; null without variants.
    const CTextVariant* ChooseVariant(const CTextFormat& requested) const;
    // The plainest variant (language 0, singular, subject, masculine preferred).
    const CTextVariant* ChooseDefaultVariant() const;
    // The chosen variant's template rendered (the empty text without variants).
    std::string Render(const CTextParameterTable& parameters, const CTextFormat& requested) const;
    // Render, with a result of exactly "*" turned into the empty text.
    std::string Format(const CTextParameterTable& parameters, const CTextFormat& requested) const;

    const std::string& GetKey() const { return m_Key; }
    // The key, as the key table finds entries by it.
    const std::string& GetName() const { return m_Key; }
    CTextDatabase* GetDatabase() const { return m_Database; }

private:
    CTextDatabase* m_Database;
    std::string m_Key;
    std::vector<std::unique_ptr<CTextVariant>> m_Variants;
};

// Where the tables are: the directory settings of the localisation kind.
struct STextTableFolders
{
    enum EMode
    {
        MODE_DEFAULT_ONLY = 0,
        MODE_MOD_ONLY = 1,
        MODE_BOTH = 2,  // and any other value
    };

    std::string m_DefaultFolder = "localisation";
    std::string m_ModPath;
    int m_Mode = MODE_DEFAULT_ONLY;
};

class CTextDatabase
{
public:
    static constexpr int BUCKET_COUNT = 511;

    CTextDatabase();
    CTextDatabase(const CTextDatabase&) = delete;
    CTextDatabase& operator=(const CTextDatabase&) = delete;
    ~CTextDatabase();

    // The process's database, made empty when none was loaded.
    static CTextDatabase& Get();
    // Replaces the process's database; the old one and every entry, variant and
    // piece of it are destroyed (text objects made from it must not be used
    // afterwards). Null leaves no database, so the next Get makes an empty one.
    static void SetInstance(std::unique_ptr<CTextDatabase> database);

    // Start-up: gathers the tables, builds the database for the language and
    // makes it the process's database. False, with the old database kept, when
    // no table text was found (the caller reports that the working folder
    // seems wrong). A table that cannot be read throws CFileException.
    static bool Load(const STextTableFolders& folders, std::int32_t language);
    // The tables of the folders read through the virtual file system and joined,
    // each ending with a newline; a table is cut at a zero byte (logged).
    static std::string GatherTables(const STextTableFolders& folders);
    // The (key, text of the language) of every row, in order.
    static std::vector<std::pair<std::string, std::string>> SplitRows(const std::string& tableText,
                                                                       std::int32_t language);
    // A new database of the joined table text; a malformed table never stops it.
    static std::unique_ptr<CTextDatabase> Build(const std::string& tableText, std::int32_t language);

    // The empty key gives the empty-key entry; an absent key gets a new entry
    // without variants.
    CTextEntry& FindOrCreateEntry(const std::string& key);
    // Null when the key is not in the key table (the empty key never is).
    CTextEntry* FindEntry(std::string_view key) const;
    // The stored key of a present key, or null.
    const std::string* FindKey(const char* key) const;
    // The entry a text object of the key names: a present key's entry; else the
    // key's entry (made if needed) given one variant that shows the key itself.
    // The empty-key entry receives that variant once only.
    CTextEntry& GetEntryForText(const std::string& key);
    // Splits a cell into variants and appends them to the entry.
    void AddVariants(const std::string& cell, CTextEntry& entry, std::int32_t language);

    CTextEntry& GetEmptyKeyEntry() { return *m_EmptyKeyEntry; }
    const CTextTemplate& GetEmptyTemplate() const { return m_EmptyTemplate; }
    std::size_t GetKeyCount() const { return m_Entries.size(); }

private:
    void BuildFromRows(const std::vector<std::pair<std::string, std::string>>& rows, std::int32_t language);

    CHashTable<CTextEntry> m_KeyTable;
    std::vector<std::unique_ptr<CTextEntry>> m_Entries;  // every entry of the key table
    std::unique_ptr<CTextEntry> m_EmptyKeyEntry;
    CTextTemplate m_EmptyTemplate;
    bool m_EmptyKeyShown = false;
};
