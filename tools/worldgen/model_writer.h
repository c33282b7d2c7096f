#pragma once
// The sample world's small 3-D models: a static textured box (.x, meshType
// "sample_box"), the slab of the start-up window's 3-D button (meshType
// "startup_globe"), a skinned column of two bones with two animation sets (.x,
// animatedMeshType "sample_skinned"), a vertex-animated flag of three frames
// (qvxa document, animatedType "sample_flag") lit by the specular effect, and
// one asset node file in text and in binary form holding a mesh, a skeleton,
// a locator and a collision mesh, drawn by the asset mesh type "sample_asset";
// and the unit models: an animated actor type for each graphical culture and
// model type over one skinned soldier and its four motions.

#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

inline constexpr const char* MODELS_GFX_PATH = "interface/models.gfx";
inline constexpr const char* SAMPLE_BOX_TYPE = "sample_box";
inline constexpr const char* SAMPLE_FLAG_TYPE = "sample_flag";
inline constexpr const char* SAMPLE_SKINNED_TYPE = "sample_skinned";
inline constexpr const char* SAMPLE_ASSET_TYPE = "sample_asset";
inline constexpr const char* SAMPLE_BOX_MODEL = "gfx/models/sample_box.x";
// The mesh of the start-up window's 3-D button: a slab standing on y = 0,
// centred on x and z, its label on the face towards -z.
inline constexpr const char* BUTTON_SLAB_TYPE = "startup_globe";
inline constexpr const char* BUTTON_SLAB_MODEL = "gfx/models/button_slab.x";
inline constexpr float BUTTON_SLAB_WIDTH = 2.4f;
inline constexpr float BUTTON_SLAB_HEIGHT = 0.8f;
inline constexpr const char* SAMPLE_SKINNED_MODEL = "gfx/models/sample_skinned.x";
inline constexpr const char* SAMPLE_SKINNED_WAVE = "Wave";
inline constexpr const char* SAMPLE_SKINNED_BOW = "Bow";
inline constexpr const char* SAMPLE_FLAG_DOCUMENT = "gfx/models/sample_flag.qvxa";
inline constexpr const char* SAMPLE_ASSET_TEXT = "gfx/models/sample_asset.asset";
inline constexpr const char* SAMPLE_ASSET_BINARY = "gfx/models/sample_asset_binary.asset";
inline constexpr const char* SPECULAR_EFFECT_PATH = "gfx/FX/specular.fx";
inline constexpr const char* ASSET_MESH_EFFECT_PATH = "gfx/FX/qvxmesh.fx";
inline constexpr int SAMPLE_FLAG_FRAMES = 3;
inline constexpr const char* ACTORS_GFX_PATH = "interface/actors.gfx";
inline constexpr const char* ACTOR_MODEL_PATH = "gfx/models/actors/soldier.x";
inline constexpr const char* ACTOR_TEXTURE_NAME = "soldier.tga";
inline constexpr const char* ACTOR_EFFECT_PATH = "gfx/FX/avatar.fx";
inline constexpr const char* ATTACHMENTS_GFX_PATH = "interface/actor_attachments.gfx";
inline constexpr const char* GUN_MODEL_PATH = "gfx/models/actors/gun.x";
inline constexpr const char* HELMET_MODEL_PATH = "gfx/models/actors/helmet.x";
inline constexpr const char* RANK_MODEL_PATH = "gfx/models/actors/rank.x";
// The rank models "Rank3" to "Rank6": commands of sizes 2 to 5.
inline constexpr int FIRST_RANK_MODEL = 3;
inline constexpr int LAST_RANK_MODEL = 6;

// One motion of the unit models: its name in the actor types, the name of
// its animation set, its file, and the arm's turn about the axis (0 x, 2 z).
struct SActorMotionFile
{
    const char* m_Name;
    const char* m_SetName;
    const char* m_Path;
    int m_Axis;
    float m_Angle;
};

// A column of two bones (Root below Arm) skinned over three rings, with the
// animation sets "Wave" (the arm about z) and "Bow" (about x), two seconds each.
std::string BuildSampleSkinnedModel();
// The sample asset as text lines, and the same records in the binary form.
std::string BuildSampleAssetText();
std::vector<std::uint8_t> BuildSampleAssetBinary();
// The flag document: a strip of 2 x 4 quads waving over three frames, with
// the locator "top" at the pole's tip.
std::string BuildSampleFlagDocument();
// "spec": the texture lit by the light with a specular highlight towards the
// camera; "spec_color": the same with three colours blended by the second
// texture's channels.
std::string BuildSpecularEffect();
// Asset meshes: "Standard" and "StandardSkinned" (the bone palette matBones,
// three rows of four a bone), lit by the diffuse texture.
std::string BuildAssetMeshEffect();
std::vector<SGeneratedFile> BuildModelFiles();

// The unit models: the column with the nodes GunNode, HelmetNode and
// PistolNode on its arm, no animation set of its own.
std::string BuildActorModel();
// "idle", "move", "attack" and "die", each the column with one animation set.
const std::vector<SActorMotionFile>& GetActorMotionFiles();
std::string BuildActorMotion(const SActorMotionFile& motion);
// An EMFXActorType named culture + model type for each pair, all over the
// one soldier and its motions.
std::string BuildActorTypes(const std::vector<std::string>& cultures, const std::vector<std::string>& modelTypes);
// The weapon and helmet models the units hang on their models: every name
// with "Generic" in front, and "Gun1" and "Helmet1" of every other culture.
const std::vector<std::string>& GetAttachmentModelNames();
// The attachments (EMFXActorType over the gun or the helmet) and the rank
// models (over a flat plate) of those cultures.
std::string BuildAttachmentTypes(const std::vector<std::string>& cultures);

// "avatar": the texture tinted towards PrimaryColor, lit by LightDirection.
std::string BuildActorEffect();
std::vector<SGeneratedFile> BuildActorFiles(const std::vector<std::string>& cultures,
                                            const std::vector<std::string>& modelTypes);
