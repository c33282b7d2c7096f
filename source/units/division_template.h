#pragma once
// A division design: a name and the brigade types it is made of, in order.
// The country keeps its default templates from its data and the player's
// saved templates, each saved as name = { type type ... }.

#include "persistence/persistent.h"

#include <string>
#include <vector>

class CSubUnitDefinition;

class CDivisionTemplate : public CPersistent
{
public:
    explicit CDivisionTemplate(std::string name = std::string());
    CDivisionTemplate(const CDivisionTemplate& other);
    // The name is taken only when the other's is longer than one character;
    // the types are always replaced by the other's.
    CDivisionTemplate& operator=(const CDivisionTemplate& other);
    ~CDivisionTemplate() override;

    // The block alone: "{", the type names as bare words, "}". The caller
    // writes the name as the key.
    void Write(CWriter& writer) const override;
    // Bare words up to the closing "}", which is taken; each word names a
    // unit type, and words that name none are passed over.
    void Read(CReader& reader) override;

    const std::string& GetName() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    // The localised text whose key is the name.
    std::string GetDisplayName() const;

    const std::vector<const CSubUnitDefinition*>& GetTypes() const { return m_Types; }
    void AddType(const CSubUnitDefinition& type) { m_Types.push_back(&type); }
    void ClearTypes() { m_Types.clear(); }

private:
    std::string m_Name;
    std::vector<const CSubUnitDefinition*> m_Types;
};
