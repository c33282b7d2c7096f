// The random effects: their draws and their texts.

#include "script/random_effects.h"

#include "core/string_helpers.h"
#include "maths/fixed_point.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "script/effect_factory.h"
#include "script/event_scope.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <algorithm>
#include <limits>

namespace
{
std::string ChanceText(std::string chance)
{
    CLocalisedText text("RANDOM_EFFECT");
    text.SetParameter("CHANCE", chance);
    return text.Format(GetCurrentTextFormat());
}

// The weight's share of the total in thousandths of a percent; 0 for a
// total of 0 or less.
std::int32_t Percent(std::int64_t weight, std::int64_t total)
{
    // This also keeps the division below from dividing by zero.
    if (total <= 0)
        return 0;
    // Evaluated from left to right in whole numbers, it comes to weight * 100000 / total, rounded
    // toward zero. Weight 1 of total 3 gives 100000000 / 3000 = 33333, that is 33.333 percent. A
    // 32-bit weight keeps the product near 2.1e17 at most, within 64 bits.
    const std::int64_t percent = weight * 1000 * 100000 / 1000 * 1000 / (total * 1000);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(percent, std::numeric_limits<std::int32_t>::min(),
                                                               std::numeric_limits<std::int32_t>::max()));
}
} // namespace

bool CRandomEffect::ReadMember(CReader& reader, int keyToken)
{
    if (keyToken != TOKEN_chance)
        return CEffect::ReadMember(reader, keyToken);
    if (reader.IsValueBlock())
    {
        // A block cannot be a chance. It is skipped whole so that its keys are not read as
        // children of this effect, and the chance keeps its former value.
        reader.ReportMalformed();
        reader.SkipValue();
    }
    else
        ReadValue(reader.GetValueToken());
    return true;
}

void CRandomEffect::Execute(CEventScope& scope, int) const
{
    // The draw is taken before anything is tested, so the generator moves on by one step whatever
    // the chance or the children are.
    const std::int32_t draw = scope.GetSeededRandom();
    // The division drops the fraction: a chance of 25.5 is stored as 25500 and gives 25, so a draw
    // ending in 24 runs the children and one ending in 25 does not. A chance of 100 always runs
    // them.
    if (draw % 100 < GetValue() / 1000)
        ExecuteChildren(scope, 0);
}

std::string CRandomEffect::GetListDescription(const CEventScope& scope, int depth, std::string merged,
                                              int counter) const
{
    const std::string children = CEffect::GetListDescription(scope, 0, std::move(merged), counter);
    const bool several = GetChildren().size() > 1;
    std::string text = ChanceText(FixedToStringTrimmed(GetValue()));
    if (several)
        text += " (\n";
    text += EffectIndent(depth) + children;
    if (several)
        text += ")";
    return text + "\n";
}

bool CRandomListEffect::ReadMember(CReader& reader, int keyToken)
{
    if (keyToken != TOKEN_NUMBER)
    {
        // No entry: skipped whole, so that a block of it does not join the list.
        reader.ReportMalformed();
        reader.SkipValue();
        return true;
    }
    const std::int32_t weight = StringToInt(std::string(reader.GetKeyText()));
    auto entry = std::make_unique<CEffect>();
    // A block that fails to read leaves before the weight is counted, so it changes neither the
    // total nor the lists.
    if (!CEffectFactory::ReadBlock(reader, *entry))
        return true;
    // These three updates belong together. Entry i has its weight in m_Weights and its effects in
    // child i, and both Execute and GetDescription rely on the shared index.
    m_TotalWeight += weight;
    m_Weights.push_back(weight);
    AddChild(std::move(entry));
    return true;
}

void CRandomListEffect::Execute(CEventScope& scope, int) const
{
    // Must come before the modulo below, which would divide by zero for a total of 0.
    if (m_TotalWeight <= 0)
        return;
    const std::int64_t draw = scope.GetSeededRandom();
    if (m_Weights.empty())
        return;
    std::int64_t remainder = draw % m_TotalWeight;
    for (std::size_t i = 0; i < m_Weights.size(); ++i)
    {
        // With weights 30 and 70, a draw of 145 leaves the remainder 45; taking off 30 gives 15,
        // taking off 70 gives -55, and the second entry runs.
        remainder -= m_Weights[i];
        if (remainder <= 0)
        {
            GetChildren()[i]->Execute(scope, 0);
            return;
        }
    }
}

std::string CRandomListEffect::GetListDescription(const CEventScope& scope, int depth, std::string merged,
                                                  int counter) const
{
    return EffectIndent(depth) + GetDescription(scope, std::move(merged), counter);
}

std::string CRandomListEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    CLocalisedText heading("RANDOM_LIST_EFFECT");
    heading.SetParameter("SIZE", static_cast<std::int32_t>(m_Weights.size()));
    std::string text = heading.Format(GetCurrentTextFormat());
    for (std::size_t i = 0; i < m_Weights.size(); ++i)
    {
        text += ChanceText(ThousandthsToString(Percent(m_Weights[i], m_TotalWeight), 0));
        const std::string entry = GetChildren()[i]->GetListDescription(scope, 0, std::string(), 0);
        // A text of fewer than two characters, such as an empty one or a lone line break, counts
        // as no effect.
        text += entry.size() < 2 ? GetLocalisedText("NO_EFFECT") : entry;
        text += "\n";
    }
    return text;
}
