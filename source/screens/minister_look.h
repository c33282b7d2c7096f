#pragma once
// How a row of a cabinet shows a minister, shared by the politics screen's
// and the election popup's rows and the intelligence screen's rows of a
// foreign cabinet: the ideology's colour swatch and the portrait. The
// picture names come from the game's data and from saved games, which a
// joining player receives from the host, so only a name that is one plain
// path component names a file.

#include <string>

class CGraphics;
class CIcon;
class CMinister;

// "gfx/pictures/portraits/" + name + ".tga"; empty for an empty name, one
// with a separator, "..", a leading "." or a control byte.
std::string GetMinisterPortraitPath(const std::string& picture);
// The swatch tinted with the minister's ideology's colour and shown.
void ShowIdeologyColour(CIcon& swatch, const CMinister& minister);
// The portrait of the minister's picture in the frame sprite, when the name
// is a plain one and the file exists; otherwise the icon keeps its own
// frame. The icon is shown either way; the portrait's path, or empty.
std::string ShowMinisterPortrait(CIcon& photo, CGraphics* graphics, const CMinister& minister,
                                 const std::string& frameSprite);
