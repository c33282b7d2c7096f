#pragma once
// The effect factory: makes the effect a member of an effect block names,
// by keyword, then by the names of definitions (government positions,
// buildings, ideologies, technologies, map regions, sub-unit types), then, for
// a block, by scope (a tag, a province id, a scope word). Every effect list
// reads its members through it (CEffect::ReadMember); an owner that holds an
// effect block embeds a root CEffect and reads the block into it with
// reader.ReadBlock(root).

#include <memory>

class CEffect;
class CReader;

class CEffectFactory
{
public:
    // The keywords of the effect table.
    static constexpr int KEYWORD_COUNT = 91;

    // Makes the effect the reader's current member names and lets it read
    // its value or its block; its type is the key's token id. Null when the
    // member names no effect ("Unknown effect-type" is logged), holds a block
    // where a value belongs or a value where a block belongs (reported
    // malformed), or is nested too deep (logged): the member's value is then
    // skipped whole, so reading stays in step.
    static std::unique_ptr<CEffect> ReadEffect(CReader& reader);
    // Lets the effect read the current member's block. False, with the
    // member reported and skipped whole, when its value is no block or
    // blocks are nested too deep.
    static bool ReadBlock(CReader& reader, CEffect& effect);
};
