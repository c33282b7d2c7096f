// Occupation policies and their database.

#include "institutions/occupation_policy.h"

#include "persistence/keywords.h"
#include "persistence/reader.h"

#include <utility>

// Each policy is a set of modifier values with a condition, read from its block: the allow key
// fills the condition, and everything else goes to the modifier reader. Load fills the database
// with the null policy and then the policies of the file.
COccupationPolicy::COccupationPolicy(std::string key, int index) : CDefinitionModifier(std::move(key), index)
{
}

COccupationPolicy::~COccupationPolicy() = default;

bool COccupationPolicy::ReadMember(CReader& reader, int token)
{
    if (token == TOKEN_allow)
    {
        reader.ReadBlock(m_Allow);
        return true;
    }
    return CModifier::ReadMember(reader, token);
}

CNullOccupationPolicy::CNullOccupationPolicy() : COccupationPolicy("no_occupation", 0)
{
}

CNullOccupationPolicy& CNullOccupationPolicy::GetInstance()
{
    // Made on first use and kept until the program ends, so the database may hold a reference to
    // it.
    static CNullOccupationPolicy* const instance = new CNullOccupationPolicy();
    return *instance;
}

void COccupationPolicyDataBase::Load(std::unique_ptr<CReader> reader)
{
    LoadDefinitions(*this, static_cast<COccupationPolicy&>(CNullOccupationPolicy::GetInstance()), std::move(reader),
                    [](const std::string& key, int index) { return new COccupationPolicy(key, index); });
}
