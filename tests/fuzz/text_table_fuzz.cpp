// Fuzzes the localisation tables: any bytes as the joined table text. The
// database is built for a language the input chooses and every key of the
// table is rendered with a few parameters of each kind.

#include "text/localised_text.h"
#include "text/text_database.h"
#include "text/text_format.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
// Rendering every key of a large input would only slow the search down.
constexpr std::size_t MAX_RENDERED_KEYS = 64;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::int32_t language = data[0] % 15;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    CTextDatabase::SetInstance(CTextDatabase::Build(text, language));

    const auto rows = CTextDatabase::SplitRows(text, language);
    const std::int32_t grammar = data[0] / 15;
    const CTextFormat requested(language, grammar % 2, grammar / 2 % 3, grammar / 6 % 3);
    for (std::size_t i = 0; i < rows.size() && i < MAX_RENDERED_KEYS; ++i)
    {
        CLocalisedText localised(rows[i].first);
        localised.SetParameter("N", 3);
        localised.SetParameter("NAME", "x\xA7Y$N$");
        if (i + 1 < rows.size())
            localised.SetParameter("KEY", CLocalisedText(rows[i + 1].first));
        localised.Format(requested);
    }
    CTextDatabase::SetInstance(nullptr);
    return 0;
}
