// The set flags in the state hash.

#include "rules/flags_hash.h"

#include "maths/state_hash.h"
#include "rules/flags.h"

#include <cctype>
#include <string>

// Adds the lowered name of each set flag to the hash and then their number, so a set without set
// flags still adds a 0.
void HashSetFlags(CStateHash& hash, const CFlags& flags)
{
    int count = 0;
    flags.ForEach([&](const CFlag* flag) {
        if (flag == nullptr || !flag->IsSet())
            return;
        // Lowered in a copy; the record keeps its own spelling.
        std::string lowered = flag->GetName();
        for (char& c : lowered)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        hash.AddText(lowered);
        ++count;
    });
    hash.AddInt(count);
}
