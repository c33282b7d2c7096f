#pragma once
// What the users table keeps of a password: a yescrypt hash of the digest
// the client sends. Checked in constant time.

#include <string>

namespace LobbyPassword
{
// Cost 0 is libcrypt's default. Empty when hashing fails.
std::string Hash(const std::string& digest, unsigned long cost = 0);
bool Verify(const std::string& digest, const std::string& hash);
// Whether the texts are equal, in a time that does not tell where they differ.
bool EqualInConstantTime(const std::string& one, const std::string& other);
// A hash of this kind, which Verify takes.
bool IsHash(const std::string& stored);
} // namespace LobbyPassword
