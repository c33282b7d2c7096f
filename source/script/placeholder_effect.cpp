// Effects kept as read until their classes exist.

#include "script/placeholder_effect.h"

#include "platform/log.h"

#include <array>
#include <atomic>

namespace
{
// One flag per row, outside the template, so that placeholders of every base share it.
std::array<std::atomic<bool>, CPlaceholderEffectLog::MAX_ROWS> g_EffectRowLogged{};
} // namespace

void CPlaceholderEffectLog::LogOnce(int row, const std::string& key)
{
    // The range test must precede the array access. exchange sets the flag and returns its old
    // value in one step, so of several threads only one writes the line.
    if (row < 0 || row >= MAX_ROWS || g_EffectRowLogged[static_cast<std::size_t>(row)].exchange(true))
        return;
    LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Error: effect \"" << key << "\" cannot be carried out yet and does nothing"
                                       << std::endl;
}

// These match the header's extern declarations; a base declared there but absent here fails to
// link.
template class CPlaceholderEffect<CEffect>;
template class CPlaceholderEffect<CIntEffect>;
template class CPlaceholderEffect<CValueEffect>;
template class CPlaceholderEffect<CBoolEffect>;
template class CPlaceholderEffect<CStringEffect>;
template class CPlaceholderEffect<CFlagEffect>;
template class CPlaceholderEffect<CCountryTargetEffect>;
template class CPlaceholderEffect<CDiplomaticEffect>;
template class CPlaceholderEffect<CRemoveModifierEffect>;
