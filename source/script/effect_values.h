#pragma once
// The value bases of the effect leaves: what a leaf reads from its value or
// its small block, and how it describes its number. None is made on its own.

#include "maths/fixed_point.h"
#include "persistence/country_tag.h"
#include "script/effect.h"

#include <cstdint>
#include <string>

class CStaticModifier;

// The colour code of a change's sign: green for a gain, red for a loss,
// yellow for none.
const char* SignColour(std::int64_t value);

// A whole number, kept in thousandths.
class CIntEffect : public CEffect
{
public:
    // "this" and "from" set their flag and read 0; any other text its
    // leading integer times 1000, saturated.
    void ReadValue(CToken token) override;
    // VALUE, DIRECTION and WHERE.
    std::string GetValueDescription(const CEventScope& scope, const std::string& key) const override;

    std::int32_t GetValue() const { return m_Value; }

protected:
    void SetValue(std::int32_t value) { m_Value = value; }

private:
    std::int32_t m_Value = 0;
};

class CValueEffect : public CEffect
{
public:
    // "this" and "from" set their flag and read 0; a text that is no number reads 0.
    void ReadValue(CToken token) override;
    // VALUE, DIRECTION, PERC and WHERE.
    std::string GetValueDescription(const CEventScope& scope, const std::string& key) const override;

    CFixedPoint GetValue() const { return m_Value; }

private:
    CFixedPoint m_Value;
};

class CBoolEffect : public CEffect
{
public:
    // True for the keyword "yes" only.
    void ReadValue(CToken token) override;
    // DIRECTION and WHERE.
    std::string GetValueDescription(const CEventScope& scope, const std::string& key) const override;

    bool GetValue() const { return m_Value; }

private:
    bool m_Value = false;
};

// The value's text as written, "this" and "from" included.
class CStringEffect : public CEffect
{
public:
    void ReadValue(CToken token) override;
    std::string GetValueDescription(const CEventScope& scope, const std::string& key) const override;

    const std::string& GetValue() const { return m_Value; }

private:
    std::string m_Value;
};

class CFlagEffect : public CEffect
{
public:
    void ReadValue(CToken token) override;

    const std::string& GetName() const { return m_Name; }

private:
    std::string m_Name;
};

// A country named by tag, "this" or "from".
class CCountryTargetEffect : public CEffect
{
public:
    // A tag the country database does not hold reads as the null tag.
    void ReadValue(CToken token) override;

    // The country the leaf acts upon: for "this" the root's country (the
    // owner of the root's province when the root has no country), for
    // "from" the root's from country (the owner of the root's from
    // province when it has none), else the tag read.
    CCountryTag GetTarget(const CEventScope& scope) const;
    const CCountryTag& GetTag() const { return m_Target; }

private:
    CCountryTag m_Target;
};

// Read as CCountryTargetEffect; its leaves resolve "this" and "from" themselves.
class CDiplomaticEffect : public CEffect
{
public:
    void ReadValue(CToken token) override;

    const CCountryTag& GetTag() const { return m_Target; }

private:
    CCountryTag m_Target;
};

// The block { which = <name> value = <number> }; other keys are ignored.
class CVariableEffect : public CEffect
{
public:
    bool ReadMember(CReader& reader, int keyToken) override;

    const std::string& GetWhich() const { return m_Which; }
    CFixedPoint GetValue() const { return m_Value; }

private:
    std::string m_Which;
    CFixedPoint m_Value;
};

// The block { name = <modifier> duration = <days> }; other keys are ignored.
// A name that names no static or event modifier is logged and leaves the
// modifier null.
class CAddModifierEffect : public CEffect
{
public:
    bool ReadMember(CReader& reader, int keyToken) override;

    const CStaticModifier* GetModifier() const { return m_Modifier; }
    std::int32_t GetDuration() const { return m_Duration; }

private:
    std::int32_t m_Duration = 0;
    const CStaticModifier* m_Modifier = nullptr;
};

// The value names a static or event modifier; logged and null when none.
class CRemoveModifierEffect : public CEffect
{
public:
    void ReadValue(CToken token) override;

    const CStaticModifier* GetModifier() const { return m_Modifier; }

private:
    const CStaticModifier* m_Modifier = nullptr;
};
