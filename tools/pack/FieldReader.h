#pragma once

#include <string>
#include <vector>

#include "engine/core/Data.h"
#include "engine/scene/Fields.h"
#include "pack/Palette.h"
#include "pack/Value.h"

namespace Pack {

// What fields refer to, worked out by whoever reads them: nodes and components of the tree being written, and assets.
class References {
public:
    virtual ~References() = default;

    // `pattern` may hold `*` and then stands for several nodes. Each throws a ContentError at the value's place.
    virtual std::vector<int> Nodes(const Value& pattern) = 0;
    // [node index, component index] of the first component on that node that the type accepts.
    virtual std::vector<Engine::Data> Components(const Value& pattern, const Engine::FieldType& type) = 0;
    virtual Engine::Data Asset(const Value& name, const Engine::FieldType& type) = 0;
};

// Turns written fields into the stored form that the class reads, checking each against its declared type. Throws
// a ContentError at the place of the faulty value.
class FieldReader {
public:
    FieldReader(const Palette& palette, References& references) : m_Palette(palette), m_References(references) {}

    // `fields` is a map or null; `owner` names the class in messages.
    Engine::Data ReadAll(const Engine::FieldList& list, const Value& fields, const std::string& owner);
    Engine::Data Read(const Engine::FieldType& type, const Value& value);

private:
    const Palette& m_Palette;
    References& m_References;
};

class Build;

// A field's reference from an asset of `fromBundle` to the asset `name`: checks that it exists, that the field takes
// its kind, and that a built-in resource refers only to built-in ones, and notes the bundle dependency. Throws a
// ContentError.
Engine::Data ReferToAsset(Build& build, const std::string& fromBundle, const Value& name,
                          const Engine::FieldType& type);

// "a Template", "an AnimationClip".
std::string WithArticle(const std::string& noun);

// The names of a class's fields with their types, for `pack fields`.
std::string DescribeType(const Engine::FieldType& type);

} // namespace Pack
