#pragma once
// Graphical cultures: the names of the sets of unit models. Every country
// names one, and the unit models are found by putting the culture's name in
// front of a model's name ("Generic" is the set every other falls back to).
// The cultures are read once at start-up, before the countries, from
// "graphicalculturetype.txt" of the common folder: one word per culture.

#include "institutions/definition_database.h"
#include "persistence/persistent.h"

#include <memory>
#include <string>

class CReader;

class CGraphicalCultureType : public CPersistent
{
public:
    // The name becomes a keyword of the data language.
    CGraphicalCultureType(std::string name, int id);
    ~CGraphicalCultureType() override;

    const std::string& GetName() const { return m_Name; }
    // The key the database finds the culture by: its name.
    const std::string& GetKey() const { return m_Name; }
    int GetToken() const { return m_Token; }
    // 0 for the null culture, then 1, 2, 3 ... in file order.
    int GetId() const { return m_Id; }
    // The name as a key of the texts, rendered.
    virtual std::string GetLocalisedName() const;
    virtual bool IsValid() const { return true; }

private:
    int m_Token;
    std::string m_Name;
    int m_Id;
};

// "noCultureType", id 0: the culture of a country that names none that exists.
class CNullGraphicalCultureType final : public CGraphicalCultureType
{
public:
    static CNullGraphicalCultureType& GetInstance();
    bool IsValid() const override { return false; }

private:
    CNullGraphicalCultureType();
};

class CGraphicalCultureDataBase : public CDefinitionDataBase<CGraphicalCultureType>,
                                  public CDataBaseSingleton<CGraphicalCultureDataBase>
{
};

// The program's database of cultures, made empty on first use.
CGraphicalCultureDataBase& GetGraphicalCultureDataBase();

// Empties the database, lists the null culture, then one culture per token of
// the reader in the order read. A null reader leaves the null culture alone.
void LoadGraphicalCultures(CGraphicalCultureDataBase& database, CReader* reader);

// The start-up load of "graphicalculturetype.txt" of the common folder.
void InitialiseGraphicalCultures();
