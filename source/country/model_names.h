#pragma once
// The names of a country's unit models that the unit panels and production
// screens show, from the localised texts "<TAG>_<type>_<n>" or "<type>_<n>",
// else from the type's model figures.

#include <string>

class CCountry;
class CSubUnitDefinition;

// "NO" for model 0 of a type with models; else the localised model text;
// else "MODEL_TAG" and the model's number, or for model 0 "Default" (a type
// with a model step) or "NO".
std::string GetModelName(const CCountry& country, const CSubUnitDefinition& type, int model);
// The localised model text; else the type's name, with ": " and the model
// number when the type has a model step.
std::string GetModelLabel(const CCountry& country, const CSubUnitDefinition& type, int model);
