// The portrait file of a picture name.

#include "screens/portrait_path.h"

#include "vfs/virtual_file_system.h"

#include <algorithm>

namespace
{
constexpr const char* PORTRAIT_FOLDER = "gfx/pictures/portraits/";

// The cast matters where char is signed: a byte such as 0xE9 would be negative there, compare
// below 0x20 and get an accented name rejected.
bool IsControlByte(char byte)
{
    const auto value = static_cast<unsigned char>(byte);
    return value < 0x20 || value == 0x7F;
}

bool IsOneComponent(const std::string& name)
{
    // The empty test must stay first, since front() on an empty string is undefined.
    return !name.empty() && name.front() != '.' && name.find_first_of("/\\:") == std::string::npos &&
           name.find("..") == std::string::npos && std::none_of(name.begin(), name.end(), IsControlByte) &&
           CVirtualFileSystem::IsPlainName(name);
}
} // namespace

std::string GetMinisterPortraitPath(const std::string& picture)
{
    return IsOneComponent(picture) ? PORTRAIT_FOLDER + picture + ".tga" : std::string();
}
