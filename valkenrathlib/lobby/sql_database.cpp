// The process-wide database object.

#include "lobby/sql_database.h"

namespace
{
CSqlDatabase* g_Database = nullptr;
}

CSqlDatabase* CSqlDatabase::GetInstance() { return g_Database; }

// Stores the pointer alone; the caller keeps ownership and must outlast its users.
void CSqlDatabase::SetInstance(CSqlDatabase* database) { g_Database = database; }
