#pragma once
// The sample world's unit counters and small models: interface/counters.gfx
// with the two counter types ("unit_counter" and "unit_counter_close"),
// their background (96 x 64), mask, size strip of four frames and fourth
// picture, the counter effect; the mesh type "counter_arrow" and one box
// model per unit type as small text .x files with their lit mesh effect; and
// the shadow map's effect.

#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

inline constexpr const char* COUNTERS_GFX_PATH = "interface/counters.gfx";
inline constexpr const char* UNIT_COUNTER_TYPE = "unit_counter";
inline constexpr const char* CLOSE_COUNTER_TYPE = "unit_counter_close";
inline constexpr const char* COUNTER_ARROW_TYPE = "counter_arrow";
inline constexpr const char* COUNTER_EFFECT_PATH = "gfx/FX/counter.fx";
inline constexpr const char* MESH_EFFECT_PATH = "gfx/FX/mesh.fx";
inline constexpr const char* SHADOW_EFFECT_PATH = "gfx/FX/shadowmap.fx";
inline constexpr const char* COUNTER_ARROW_MODEL = "gfx/models/counter_arrow.x";
inline constexpr int COUNTER_BACKGROUND_WIDTH = 96;
inline constexpr int COUNTER_BACKGROUND_HEIGHT = 64;
inline constexpr int COUNTER_SIZE_FRAMES = 4;

// The mesh type of a unit type's model, and its .x file.
std::string GetUnitModelTypeName(const std::string& unitType);
std::string GetUnitModelPath(const std::string& unitType);

std::string BuildCounterTypes(const std::vector<std::string>& unitTypes);
// Plates: the background tinted by CountryColor where the mask allows, the
// unit picture over it, the size mark of SizeFrame and the alert and
// selection rims.
std::string BuildCounterEffect();
// Lit meshes: Diffuse under LightColor from LightDirection plus LightAmbient.
std::string BuildMeshEffect();
// RenderShadow writes 0 where an object stands; RenderShadowToScene darkens
// the scene by the shadow texture.
std::string BuildShadowMapEffect();
// A text .x file of an axis-aligned box of the half sizes standing on y = 0.
std::string BuildBoxModel(float halfX, float height, float halfZ);
// A text .x file of a flat arrow along +x.
std::string BuildArrowModel();
std::vector<SGeneratedFile> BuildCounterFiles();
