// The object-type tables: reading the definition files, look-ups and the
// load groups.
#include "graphics/object_type_tables.h"

#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "graphics/object_type.h"
#include "persistence/keywords.h"
#include "persistence/persistent.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "platform/exception.h"
#include "platform/log.h"

// One block of a definition file: its entries become types of one table.
class CObjectTypeTables::CTypeBlock : public CPersistent
{
public:
    // The kind picks the table a finished type goes to. The first four kinds are filed at once,
    // while 3-D types wait in the block until they have been tested.
    enum EKind
    {
        KIND_FONT,
        KIND_BITMAP_FONT,
        KIND_SPRITE,
        KIND_LIGHT,
        KIND_3D,
    };

    CTypeBlock(CObjectTypeTables& tables, EKind kind) : m_Tables(tables), m_Kind(kind) {}
    ~CTypeBlock() override
    {
        // Frees the 3-D types still waiting, which happens when the block failed to read. After a
        // good read the list must already be empty, or types now owned by the table would be
        // deleted here.
        m_Read3dTypes.ForEach([](C3dObjectType* type) { delete type; });
    }

    bool ReadMember(CReader& reader, int token) override
    {
        // Copied up front, because the reader moves on through the nested block before the report
        // below needs this keyword.
        const std::string keyword(reader.GetKeyText());
        CObjectType* type = m_Tables.m_Graphics.CreateType(reader, token);
        // A keyword that yields no type still counts as handled, and nothing is added.
        if (type == nullptr)
            return true;
        type->SetKeywordToken(token);
        // The type is filed only after its block has been read, since the tables find types by
        // name and the name comes from that block. If either step fails no table holds the type,
        // so it is deleted here.
        if (!reader.ReadBlock(*type) || !Add(type))
        {
            reader.ReportMalformed(keyword);
            delete type;
        }
        return true;
    }

    // The 3-D types read, before they are tested.
    const CHashTable<C3dObjectType>& GetRead3dTypes() const { return m_Read3dTypes; }
    void ForgetRead3dTypes() { m_Read3dTypes.RemoveAll(); }

private:
    // False for a type of the wrong kind for the block.
    bool Add(CObjectType* type)
    {
        switch (m_Kind)
        {
        case KIND_FONT:
            m_Tables.m_Fonts.Add(type);
            return true;
        case KIND_BITMAP_FONT:
            m_Tables.m_BitmapFonts.Add(type);
            return true;
        case KIND_LIGHT:
            m_Tables.m_LightTypes.Add(type);
            return true;
        case KIND_SPRITE:
            // The keyword alone decides which class is created, so a type of another family can
            // turn up in this block. The cast turns it away and the caller reports and deletes it.
            if (auto* sprite = dynamic_cast<C2dObjectType*>(type))
            {
                m_Tables.m_SpriteTypes.Add(sprite);
                return true;
            }
            return false;
        case KIND_3D:
            if (auto* object = dynamic_cast<C3dObjectType*>(type))
            {
                m_Read3dTypes.Add(object);
                return true;
            }
            return false;
        }
        // Reached only if the kind is none of the enumerators.
        return false;
    }

    CObjectTypeTables& m_Tables;
    EKind m_Kind;
    CHashTable<C3dObjectType> m_Read3dTypes;
};

// The top level of a definition file: its five blocks.
class CObjectTypeTables::CDefinitionFile : public CPersistent
{
public:
    explicit CDefinitionFile(CObjectTypeTables& tables) : m_Tables(tables) {}

    bool ReadMember(CReader& reader, int token) override
    {
        switch (token)
        {
        case TOKEN_fonts:
            return ReadBlock(reader, CTypeBlock::KIND_FONT);
        case TOKEN_bitmapfonts:
            return ReadBlock(reader, CTypeBlock::KIND_BITMAP_FONT);
        case TOKEN_spriteTypes:
            return ReadBlock(reader, CTypeBlock::KIND_SPRITE);
        case TOKEN_lightTypes:
            return ReadBlock(reader, CTypeBlock::KIND_LIGHT);
        case TOKEN_objectTypes:
            return ReadBlock(reader, CTypeBlock::KIND_3D);
        default:
            return false;
        }
    }

private:
    bool ReadBlock(CReader& reader, CTypeBlock::EKind kind)
    {
        CTypeBlock block(m_Tables, kind);
        // A failed block is skipped and still counts as handled. Its waiting 3-D types die with
        // the local block, but fonts, sprites and lights filed before the failure stay in their
        // tables.
        if (!reader.ReadBlock(block))
        {
            reader.SkipValue();
            return true;
        }
        if (kind == CTypeBlock::KIND_3D)
            MoveValid3dTypes(block);
        return true;
    }

    void MoveValid3dTypes(CTypeBlock& block)
    {
        block.GetRead3dTypes().ForEach([this](C3dObjectType* type) {
            // Tested only once the whole block has been read. Each type either moves to the table,
            // which then owns it, or is logged and deleted.
            if (type->IsValid())
            {
                m_Tables.m_3dTypes.Add(type);
                return;
            }
            LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Failed to load 3d object type = " << type->GetName() << std::endl;
            delete type;
        });
        // The list still points at types that were moved or deleted. It has to be emptied before
        // the block is destroyed, or its destructor would delete them a second time.
        block.ForgetRead3dTypes();
    }

    CObjectTypeTables& m_Tables;
};

CObjectTypeTables::CObjectTypeTables(CGraphics& graphics) : m_Graphics(graphics) {}

CObjectTypeTables::~CObjectTypeTables()
{
    // Generic because the tables hold different pointer types. The tables own what they hold,
    // including sprite types handed in through AddSpriteType.
    const auto destroy = [](auto* type) { delete type; };
    m_Fonts.ForEach(destroy);
    m_BitmapFonts.ForEach(destroy);
    m_SpriteTypes.ForEach(destroy);
    m_3dTypes.ForEach(destroy);
    m_LightTypes.ForEach(destroy);
}

bool CObjectTypeTables::ReadFile(const std::string& path)
{
    try
    {
        CReader reader(path, new CTextLexer(path));
        Read(reader);
        // False does not mean nothing was read: types filed before or after an error remain in the
        // tables.
        return !reader.HasErrors();
    }
    catch (const CFileException&)
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Could not read the definition file " << path << std::endl;
        return false;
    }
}

void CObjectTypeTables::Read(CReader& reader)
{
    CDefinitionFile file(*this);
    file.Read(reader);
}

CObjectType* CObjectTypeTables::FindFontType(const std::string& name) const
{
    return m_Fonts.Find(name);
}

CObjectType* CObjectTypeTables::FindBitmapFontType(const std::string& name) const
{
    return m_BitmapFonts.Find(name);
}

C2dObjectType* CObjectTypeTables::FindSpriteType(const std::string& name) const
{
    return m_SpriteTypes.Find(name);
}

CObjectType* CObjectTypeTables::FindLightType(const std::string& name) const
{
    return m_LightTypes.Find(name);
}

C3dObjectType* CObjectTypeTables::Find3dType(const std::string& name) const
{
    return m_3dTypes.Find(name);
}

CObjectType* CObjectTypeTables::FindFont(const std::string& name) const
{
    // When both tables know the name, the one from the fonts block wins.
    if (CObjectType* font = m_Fonts.Find(name))
        return font;
    return m_BitmapFonts.Find(name);
}

void CObjectTypeTables::Initialise(CObjectType& type, bool is3d)
{
    // The flag goes up before the type loads, so a load pass started from within that call would
    // skip this type.
    type.SetInitialised(true);
    type.Initialise(m_Graphics);
    // Follows Initialise, because a mesh has its material parts only once it is loaded. The
    // unchecked cast relies on callers passing true for entries of the 3-D table alone.
    if (is3d)
        static_cast<C3dObjectType&>(type).RegisterMaterialParts(m_MaterialParts);
}

void CObjectTypeTables::LoadTypesOfGroup(int group)
{
    m_SpriteTypes.ForEach([this, group](C2dObjectType* type) {
        // The flag test makes repeated calls harmless: a type already loaded is not loaded again.
        if (type->GetLoadGroup() == group && !type->IsInitialised())
            Initialise(*type, false);
    });
    m_3dTypes.ForEach([this, group](C3dObjectType* type) {
        if (type->GetLoadGroup() == group && !type->IsInitialised())
            Initialise(*type, true);
    });
}

void CObjectTypeTables::UnloadTypesOfGroup(int group)
{
    // Taking the common base lets one function serve both tables. Clearing the flag allows a later
    // load of the group to initialise the type again.
    const auto unload = [this, group](CObjectType* type) {
        if (type->GetLoadGroup() != group || !type->IsInitialised())
            return;
        type->SetInitialised(false);
        type->Uninitialise(m_Graphics);
    };
    m_SpriteTypes.ForEach(unload);
    m_3dTypes.ForEach(unload);
}

void CObjectTypeTables::LoadAllTypes()
{
    CDevice* device = m_Graphics.GetDevice();
    SRect scissor;
    // Without a device the types are still initialised; only the state changes around the loading
    // are left out.
    if (device != nullptr)
    {
        device->SetRenderState(RS_SCISSORTESTENABLE, 1);
        device->SetRenderState(RS_ZENABLE, 0);
        // Kept so that whatever rectangle is set during loading can be undone afterwards.
        scissor = device->GetScissorRect();
    }
    m_3dTypes.ForEach([this](C3dObjectType* type) {
        // Only ungrouped types load here. One marked "INGAME", say, waits until LoadTypesOfGroup
        // is called with its group.
        if (type->GetLoadGroup() == LOAD_GROUP_NONE && !type->IsInitialised())
            Initialise(*type, true);
    });
    m_SpriteTypes.ForEach([this](C2dObjectType* type) {
        if (type->GetLoadGroup() == LOAD_GROUP_NONE && !type->IsInitialised())
            Initialise(*type, false);
    });
    if (device != nullptr)
    {
        device->SetScissorRect(scissor);
        // Fixed values, not the earlier ones: scissoring ends up off and depth testing on,
        // whatever they were before the call.
        device->SetRenderState(RS_SCISSORTESTENABLE, 0);
        device->SetRenderState(RS_ZENABLE, 1);
    }
}

void CObjectTypeTables::RefreshTypeEffects()
{
    // Types not yet initialised are called too, so an override must cope with having no resources
    // loaded.
    m_3dTypes.ForEach([](C3dObjectType* type) { type->RefreshEffect(); });
    m_SpriteTypes.ForEach([](C2dObjectType* type) { type->RefreshEffect(); });
}

void CObjectTypeTables::AddSpriteType(C2dObjectType* type) { m_SpriteTypes.Add(type); }
