// The unit model's picture for the builders' selection panels.

#include "application/ship_model_picture.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "country/historical_model.h"
#include "gamestate/current_game_state.h"
#include "graphics/graphics.h"
#include "gui/icon.h"
#include "persistence/country_tag.h"
#include "rules/directory_settings.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "vfs/file.h"
#include "vfs/virtual_file_system.h"

#include <cctype>

namespace
{
constexpr const char* PICTURE_SPRITE = "GFX_no_ship_selected";

// The resolved name when that file exists; empty otherwise.
std::string FindPicture(const std::string& relative)
{
    const std::string path = CDirectorySettings::Get().GetFilePath(DIRECTORY_GFX, "/models/" + relative);
    return !path.empty() && CFile::Exists(path) ? path : std::string();
}

bool IsTagText(const std::string& tag)
{
    if (tag.size() != 3)
        return false;
    for (const char letter : tag)
        if (!std::isalnum(static_cast<unsigned char>(letter)))
            return false;
    return true;
}
} // namespace

std::string ChooseShipModelPicture(const std::string& tagLetters, const std::string& typeName, int modelNumber)
{
    if (!CVirtualFileSystem::IsPlainName(typeName) || !IsTagText(tagLetters))
        return std::string();
    const bool hasModel = modelNumber >= 0;
    const std::string number = hasModel ? std::to_string(modelNumber) : std::string("0");
    std::string picture = FindPicture(tagLetters + "_" + typeName + "_" + number + ".tga");
    if (picture.empty() && hasModel)
        picture = FindPicture(typeName + "_" + number + ".tga");
    if (picture.empty())
        picture = FindPicture(typeName + "_0.tga");
    return picture;
}

void CInGameIdler::ShowShipModel(CIcon* picture, const char* tagLetters, int countryIndex, const CSubUnit& subUnit)
{
    if (picture == nullptr || tagLetters == nullptr || m_Graphics == nullptr)
        return;
    const CCountry* country = CCurrentGameState::Get().GetCountry(countryIndex);
    const CHistoricalModelDataBase* models =
        country != nullptr ? country->GetHistoricalModels(subUnit.GetType().GetIndex()) : nullptr;
    const CHistoricalModel* nearest = models != nullptr ? models->FindNearestModel(subUnit) : nullptr;
    const std::string file =
        ChooseShipModelPicture(tagLetters, subUnit.GetType().GetKey(), nearest != nullptr ? nearest->GetNumber() : -1);
    if (file.empty())
        return;
    picture->ReplaceObject(m_Graphics->CreateAnimated2dObject(PICTURE_SPRITE, file, nullptr));
    picture->Show();
}
