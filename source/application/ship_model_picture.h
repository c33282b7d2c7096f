#pragma once
// The picture of a unit model that the production screen's builders show:
// the country's own picture of the model, else the generic one, else the
// type's default picture, each looked up in the "gfx" folders as the mod
// mode says.

#include <string>

// The path of the first picture that exists among, with T the tag letters,
// S the type name and N the model's number (negative: no model): "/models/T_S_N.tga",
// "/models/S_N.tga" and "/models/S_0.tga" for a model; "/models/T_S_0.tga"
// and "/models/S_0.tga" without one. Empty when none exists, or when the
// type name is not one plain file name or the tag not three letters or
// digits: names built from data never leave the folder.
std::string ChooseShipModelPicture(const std::string& tagLetters, const std::string& typeName, int modelNumber);
