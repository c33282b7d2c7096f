// The script-visible string; everything else it does is the standard string's.

#include "core/string.h"

std::string CString::GetString() const
{
    return *this;
}
