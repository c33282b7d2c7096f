#pragma once
// The graphics object's tables of object types, kept by name in hash tables
// of 511 buckets (the load and release orders follow the buckets), the
// reading of the .gfx definition files into them, and the loading and
// unloading of the types by load group.
//
// A definition file holds the blocks fonts, bitmapfonts, spriteTypes,
// lightTypes and objectTypes; each entry is a type keyword = { keys }, made
// by the graphics object's CreateType. An unknown block or keyword is
// reported with the file and line and reading goes on; a 3-D type that is not
// valid after reading is logged and dropped.

#include "persistence/hash_table.h"

#include <string>
#include <utility>
#include <vector>

class C2dObjectType;
class C3dObjectType;
class CGraphics;
class CMeshPart;
class CObjectType;
class CReader;

class CObjectTypeTables
{
public:
    explicit CObjectTypeTables(CGraphics& graphics);
    CObjectTypeTables(const CObjectTypeTables&) = delete;
    CObjectTypeTables& operator=(const CObjectTypeTables&) = delete;
    // Deletes every type.
    ~CObjectTypeTables();

    // Reads one definition file of the virtual file system; false when it
    // could not be opened or held errors (each is logged).
    bool ReadFile(const std::string& path);
    // Reads a definition from the reader to its end.
    void Read(CReader& reader);

    CObjectType* FindFontType(const std::string& name) const;
    CObjectType* FindBitmapFontType(const std::string& name) const;
    // The font types first, then the bitmap fonts.
    CObjectType* FindFont(const std::string& name) const;
    C2dObjectType* FindSpriteType(const std::string& name) const;
    CObjectType* FindLightType(const std::string& name) const;
    C3dObjectType* Find3dType(const std::string& name) const;

    const CHashTable<C2dObjectType>& GetSpriteTypes() const { return m_SpriteTypes; }
    const CHashTable<CObjectType>& GetBitmapFonts() const { return m_BitmapFonts; }
    // A sprite type made in code; the tables own it.
    void AddSpriteType(C2dObjectType* type);
    const CHashTable<C3dObjectType>& Get3dTypes() const { return m_3dTypes; }

    // Initialises the not yet initialised types of the group: sprite types,
    // then 3-D types (which also register their material parts).
    void LoadTypesOfGroup(int group);
    // Uninitialises the initialised types of the group.
    void UnloadTypesOfGroup(int group);
    // Initialises every type without a group, 3-D types first, with the
    // scissor test on and the depth test off meanwhile.
    void LoadAllTypes();
    // After effects were reloaded: every 3-D type, then every sprite type.
    void RefreshTypeEffects();

    std::vector<CMeshPart*>& GetMaterialParts() { return m_MaterialParts; }

private:
    class CDefinitionFile;
    class CTypeBlock;

    void Initialise(CObjectType& type, bool is3d);

    CGraphics& m_Graphics;
    CHashTable<CObjectType> m_Fonts;
    CHashTable<CObjectType> m_BitmapFonts;
    CHashTable<C2dObjectType> m_SpriteTypes;
    CHashTable<CObjectType> m_LightTypes;
    CHashTable<C3dObjectType> m_3dTypes;
    std::vector<CMeshPart*> m_MaterialParts;
};
