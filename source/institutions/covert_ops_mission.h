#pragma once
// Covert operations: one-off actions a country buys with the covert points
// its spies gathered in another country, aimed at a province. Read from
// "covert_ops.txt" once at start-up.

#include "institutions/definition_database.h"
#include "persistence/country_tag.h"
#include "persistence/database.h"
#include "persistence/persistent.h"
#include "script/effect.h"
#include "script/trigger.h"

#include <memory>
#include <string>

class CCovertOpsMission : public CPersistent
{
public:
    CCovertOpsMission(std::string name, int index);
    ~CCovertOpsMission() override;

    // Definitions are never written.
    void WriteMembers(CWriter& writer) const override;
    // effect, is_valid, is_selectable, cost; a negative cost is reported
    // and read as 0.
    bool ReadMember(CReader& reader, int token) override;

    const std::string& GetName() const { return m_Name; }
    int GetIndex() const { return m_Index; }
    // Whole covert points.
    int GetCost() const { return m_Cost; }
    const CEffect& GetEffect() const { return m_Effect; }
    const CAndTrigger& GetIsValid() const { return m_IsValid; }
    const CAndTrigger& GetIsSelectable() const { return m_IsSelectable; }
    // The rendered text of "<name>_desc".
    std::string GetDescription() const;

    // The sender's covert points in the province's controller pay the cost
    // in whole points, and the province satisfies is_selectable (an empty
    // condition always does). Province 0 and unknown provinces never
    // qualify.
    bool CanSend(const CCountryTag& sender, int provinceId) const;
    // Lowers the sender's covert points in the controller by the cost and
    // runs the effect, when there is one, on the province. Tests nothing:
    // the sending command asks CanSend first.
    void Send(const CCountryTag& sender, int provinceId) const;

private:
    void ReadCost(CReader& reader);

    std::string m_Name;
    int m_Index;
    CEffect m_Effect;
    CAndTrigger m_IsValid;
    CAndTrigger m_IsSelectable;
    int m_Cost = 0;
};

class CCovertOpsMissionDataBase : public CDataBase<CCovertOpsMission>,
                                  public CDataBaseSingleton<CCovertOpsMissionDataBase>
{
public:

    // One definition per block of the file, indexed from 0. Deletes the reader.
    void Load(std::unique_ptr<CReader> reader);
};
