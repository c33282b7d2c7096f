#pragma once
// The technology database's structure: the folders (tabs of the technology
// screen) and the research categories, practical and theoretical, read from
// "technology.txt" before anything that names a category. The technologies
// themselves join the database later.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "institutions/definition_database.h"

class CReader;

// A tab of the technology screen.
class CTechnologyFolder
{
public:
    // Registers the key as a dynamic keyword.
    CTechnologyFolder(std::string key, int index);
    virtual ~CTechnologyFolder();

    virtual std::string GetName() const { return m_Name; }
    virtual std::string GetShortName() const { return m_ShortName; }
    virtual bool IsValid() const { return true; }

    const std::string& GetKey() const { return m_Key; }
    int GetIndex() const { return m_Index; }
    int GetToken() const { return m_Token; }

private:
    int m_Token;
    std::string m_Key;
    std::string m_Name;
    std::string m_ShortName;
    int m_Index;
};

// What research trains and draws bonuses from.
class CTechnologyCategory : public CTechnologyFolder
{
public:
    CTechnologyCategory(std::string key, int index, bool theoretical);

    bool IsTheoretical() const { return m_Theoretical; }
    bool operator==(const CTechnologyCategory& other) const { return GetIndex() == other.GetIndex(); }

private:
    bool m_Theoretical;
};

// "noFolder": never valid.
class CNullTechnologyFolder final : public CTechnologyFolder
{
public:
    static CNullTechnologyFolder& GetInstance();
    bool IsValid() const override { return false; }

private:
    CNullTechnologyFolder();
};

// "nocategory": never valid.
class CNullTechnologyCategory final : public CTechnologyCategory
{
public:
    static CNullTechnologyCategory& GetInstance();
    bool IsValid() const override { return false; }

private:
    CNullTechnologyCategory();
};

class CTechnologyDataBase : public CDataBaseSingleton<CTechnologyDataBase>
{
public:
    CTechnologyDataBase() = default;
    CTechnologyDataBase(const CTechnologyDataBase&) = delete;
    CTechnologyDataBase& operator=(const CTechnologyDataBase&) = delete;
    ~CTechnologyDataBase() = default;

    // Reads "technology.txt": `folders`, `practical` and `theoretical` lists
    // of bare words; any other top-level key is logged. Empties the database
    // first. Deletes the reader.
    void LoadStructure(std::unique_ptr<CReader> reader);

    // Null when no category or folder has the key.
    CTechnologyCategory* FindCategory(std::string_view key) const { return m_Categories.FindByName(key); }
    CTechnologyFolder* FindFolder(std::string_view key) const { return m_Folders.FindByName(key); }
    // Null outside the arrays.
    CTechnologyCategory* GetCategory(int index) const { return m_Categories.GetAt(index); }
    CTechnologyFolder* GetFolder(int index) const { return m_Folders.GetAt(index); }
    const std::vector<CTechnologyCategory*>& GetCategories() const { return m_Categories.GetEntries(); }
    const std::vector<CTechnologyFolder*>& GetFolders() const { return m_Folders.GetEntries(); }
    int GetCategoryCount() const { return m_Categories.GetCount(); }
    int GetFolderIndex(const CTechnologyFolder& folder) const { return folder.GetIndex(); }

    void Clear();

private:
    void ReadCategories(CReader& reader, bool theoretical);

    CDefinitionDataBase<CTechnologyCategory> m_Categories;
    CDefinitionDataBase<CTechnologyFolder> m_Folders;
};

// The program's technology database, made empty on first use.
CTechnologyDataBase& GetTechnologies();

// The start-up's first technology phase: "technology.txt" of the common
// folder, then "TechnologyDatabase Phase #1 Initialized".
void InitialiseTechnologyStructure();
