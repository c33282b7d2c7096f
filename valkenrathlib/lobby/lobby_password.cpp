// The users table's password hashes.

#include "lobby/lobby_password.h"

#include <crypt.h>

#include <memory>

namespace
{

// crypt_r of the digest with the setting; empty on failure.
std::string Crypt(const std::string& digest, const char* setting)
{
    // The work area is too large to put on the stack lightly, and make_unique zeroes it as crypt_r
    // expects. The hash points into it, so it is returned as a copy.
    const auto data = std::make_unique<crypt_data>();
    const char* hash = crypt_r(digest.c_str(), setting, data.get());
    if (hash == nullptr || hash[0] == '*')
        return std::string();
    return hash;
}
} // namespace

namespace LobbyPassword
{
bool EqualInConstantTime(const std::string& one, const std::string& other)
{
    if (one.size() != other.size())
        return false;
    // Gathers the differing bits of all bytes without leaving early.
    unsigned char difference = 0;
    for (std::size_t i = 0; i < one.size(); ++i)
        difference |= static_cast<unsigned char>(one[i] ^ other[i]);
    return difference == 0;
}

bool IsHash(const std::string& stored) { return stored.rfind("$y$", 0) == 0; }

std::string Hash(const std::string& digest, unsigned long cost)
{
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    // With no random bytes given, libcrypt draws the salt itself, so hashing one digest twice
    // gives two different texts.
    if (crypt_gensalt_rn("$y$", cost, nullptr, 0, setting, sizeof setting) == nullptr)
        return std::string();
    return Crypt(digest, setting);
}

bool Verify(const std::string& digest, const std::string& hash)
{
    if (!IsHash(hash))
        return false;
    // The stored hash doubles as the setting, since it begins with the method, cost and salt.
    const std::string computed = Crypt(digest, hash.c_str());
    return !computed.empty() && EqualInConstantTime(computed, hash);
}
} // namespace LobbyPassword
