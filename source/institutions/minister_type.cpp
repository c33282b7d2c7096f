// Minister types and their database.

#include "institutions/minister_type.h"

#include "institutions/technology.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/token.h"
#include "text/localised_text.h"

#include <utility>

namespace
{

// One decimal of a percentage held in thousandths of a percent: 5000 gives "5.0".
std::string PercentWithOneDecimal(std::int64_t raw)
{
    const bool negative = raw < 0;
    // The sign is taken off first, since dividing -500 by 1000 gives 0 and would lose it; this way
    // the result is "-0.5". Further decimals are cut, not rounded: 5678 gives "5.6".
    const std::int64_t magnitude = negative ? -raw : raw;
    return std::string(negative ? "-" : "") + std::to_string(magnitude / 1000) + "." +
           std::to_string(magnitude % 1000 / 100);
}
} // namespace

// The table gets its size here and never grows, so the research categories must be loaded before
// any type is made, the null type included.
CMinisterType::CMinisterType(std::string key, int index)
    : CDefinitionModifier(std::move(key), index),
      m_Decay(static_cast<std::size_t>(GetTechnologies().GetCategoryCount()))
{
}

CMinisterType::~CMinisterType() = default;

bool CMinisterType::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_decay)
        return CModifier::ReadMember(reader, token);
    if (!reader.IsValueBlock())
    {
        reader.ReportMalformed();
        return true;
    }
    const CTechnologyDataBase& technologies = GetTechnologies();
    // The loop only peeks at the closing brace and leaves it in the input. End of input is tested
    // too, so that a block cut short still ends the loop.
    while (reader.Peek() != TOKEN_CLOSE_BRACE && reader.Peek() != TOKEN_END_OF_INPUT && reader.NextMember())
    {
        const CTechnologyCategory* category = technologies.FindCategory(reader.GetKeyText());
        CFixedPoint value;
        // A category that is unknown or holds a block is passed over, and the remaining entries
        // are still read.
        if (category != nullptr && !reader.IsValueBlock() && reader.ReadFixedPoint(value) &&
            static_cast<std::size_t>(category->GetIndex()) < m_Decay.size())
            m_Decay[static_cast<std::size_t>(category->GetIndex())] = value;
        else
            reader.SkipValue();
    }
    // Takes the brace the loop stopped at, so the caller goes on after the block. At the end of
    // input there is none to take.
    if (reader.Peek() == TOKEN_CLOSE_BRACE)
        reader.Take();
    return true;
}

CFixedPoint CMinisterType::GetDecay(int category) const
{
    return category >= 0 && static_cast<std::size_t>(category) < m_Decay.size()
               ? m_Decay[static_cast<std::size_t>(category)]
               : CFixedPoint();
}

std::string CMinisterType::GetTooltip() const
{
    std::string text = CModifier::GetTooltip();
    bool first = true;
    for (std::size_t c = 0; c < m_Decay.size(); ++c)
    {
        const CFixedPoint decay = m_Decay[c];
        if (decay == CFixedPoint())
            continue;
        // One line break sets the decay lines apart from the modifier lines, and only when there
        // are any.
        if (first && !text.empty())
            text += "\n";
        first = false;
        const CTechnologyCategory* category = GetTechnologies().GetCategory(static_cast<int>(c));
        // A negative decay brings its own minus sign, while a positive one needs the plus added.
        // The value is in thousandths: 50 is multiplied to 5000 and shown as "+5.0%".
        text += (category != nullptr ? category->GetName() : std::string()) + " " + GetLocalisedText("DECAY") +
                ": " + (decay < CFixedPoint() ? "\xA7G" : "\xA7R+") +
                PercentWithOneDecimal(static_cast<std::int64_t>(decay.GetRaw()) * 100) + "%\xA7W\n";
    }
    return text;
}

CNullMinisterType::CNullMinisterType() : CMinisterType("noMinisterType", 0)
{
}

CNullMinisterType& CNullMinisterType::GetInstance()
{
    static CNullMinisterType* const instance = new CNullMinisterType();
    return *instance;
}

void CMinisterTypeDataBase::Load(std::unique_ptr<CReader> reader)
{
    // The null type is handed over as the database's first entry, and the function at the end
    // makes a new type for each key and index.
    LoadDefinitions(*this, static_cast<CMinisterType&>(CNullMinisterType::GetInstance()), std::move(reader),
                    [](const std::string& key, int index) { return new CMinisterType(key, index); });
    LogDefinitions(*this, "MinisterType");
}
