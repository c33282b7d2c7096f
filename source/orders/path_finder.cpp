// The inert path finder and the installed one.

#include "orders/path_finder.h"

namespace
{
const CPathFinder s_Inert;
// Never null, since SetPathFinder swaps null for the inert finder, so GetPathFinder dereferences
// it unchecked. An installed finder must live until another replaces it.
const CPathFinder* s_Installed = &s_Inert;
} // namespace

CPathFinder::~CPathFinder() = default;

bool CPathFinder::FindPath(const CUnit&, const CProvince&, const CProvince&, bool, std::vector<int>& path) const
{
    path.clear();
    return false;
}

const CPathFinder& GetPathFinder()
{
    return *s_Installed;
}

void SetPathFinder(const CPathFinder* finder)
{
    s_Installed = finder != nullptr ? finder : &s_Inert;
}
