// The factory base: every key is unexpected.

#include "persistence/factory.h"

#include "persistence/reader.h"

CFactory::~CFactory() = default;

CPersistent* CFactory::CreateWithValues(CReader& reader, int, int)
{
    reader.ReportUnexpected();
    return nullptr;
}

CPersistent* CFactory::Create(CReader& reader, int)
{
    reader.ReportUnexpected();
    return nullptr;
}
