// How a cabinet row shows a minister.

#include "screens/minister_look.h"

#include "graphics/graphics.h"
#include "gui/icon.h"
#include "institutions/ideology.h"
#include "institutions/minister.h"
#include "vfs/file.h"
#include "vfs/virtual_file_system.h"

#include <algorithm>

namespace
{
// Turns a minister's data into what a row draws: a tinted swatch and a portrait. A portrait's name
// must pass IsPlainPictureName before it becomes a path, and the file must exist before the icon's
// picture is replaced; an empty path stands for failure at each step.
constexpr const char* MINISTER_PORTRAIT_FOLDER = "gfx/pictures/portraits/";

// The cast matters where char is signed: byte 0xE9 would be negative and count as below 0x20,
// while as 233 it passes.
bool IsPictureControlByte(char byte)
{
    const auto value = static_cast<unsigned char>(byte);
    return value < 0x20 || value == 0x7F;
}

// The test for an empty name must come first, since front() needs a character. "m12" passes;
// "a/b", "c:x", ".x" and "a..b" do not.
bool IsPlainPictureName(const std::string& name)
{
    return !name.empty() && name.front() != '.' && name.find_first_of("/\\:") == std::string::npos &&
           name.find("..") == std::string::npos && std::none_of(name.begin(), name.end(), IsPictureControlByte) &&
           CVirtualFileSystem::IsPlainName(name);
}
} // namespace

std::string GetMinisterPortraitPath(const std::string& picture)
{
    return IsPlainPictureName(picture) ? MINISTER_PORTRAIT_FOLDER + picture + ".tga" : std::string();
}

void ShowIdeologyColour(CIcon& swatch, const CMinister& minister)
{
    // The colour read from the ideology's file keeps the opaque mark of
    // white, which would draw the swatch untinted.
    CColor tint = minister.GetIdeology().GetColor();
    tint.UpdateOpaque();
    swatch.SetColour(tint);
    swatch.Show();
}

std::string ShowMinisterPortrait(CIcon& photo, CGraphics* graphics, const CMinister& minister,
                                 const std::string& frameSprite)
{
    // The path doubles as the result: it is cleared whenever the picture is not replaced.
    std::string texture = GetMinisterPortraitPath(minister.GetPicture());
    if (graphics == nullptr || texture.empty() || !CFile::Exists(texture))
        texture.clear();
    else
        photo.ReplaceObject(graphics->CreateAnimated2dObject(frameSprite, texture, nullptr));
    photo.Show();
    return texture;
}
