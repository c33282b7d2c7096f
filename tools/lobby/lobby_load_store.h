#pragma once
// The load tool's store: a temporary SQLite file with the users it drives,
// and a dump of what the server left in it, free of ids and times, so that
// two runs compare line by line.

#include <string>
#include <vector>

namespace LobbyLoadStore
{
// Users "load<i>" with the password "pw<i>", hashed at the lowest cost.
void MakeUsers(const std::string& path, int count);
std::vector<std::string> Dump(const std::string& path);
} // namespace LobbyLoadStore
