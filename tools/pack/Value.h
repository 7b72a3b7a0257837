#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pack/Diagnostics.h"

namespace Pack {

// A value of the sources: what a YAML file holds, each part with the place it was written. Plain scalars are typed as
// YAML reads them (null, true and false, numbers, else text); a quoted scalar is always text.
class Value {
public:
    enum class Kind { Null, Bool, Number, Text, List, Map };

    using List = std::vector<Value>;
    using Map = std::vector<std::pair<std::string, Value>>;

    Value() = default;
    explicit Value(Location where) : m_Where(std::move(where)) {}
    static Value Boolean(bool value, Location where = {});
    static Value Number(double value, Location where = {});
    static Value Text(std::string text, Location where = {}, bool quoted = false);
    static Value MakeList(List items, Location where = {});
    static Value MakeMap(Map entries, Location where = {});

    Kind kind() const { return m_Kind; }
    bool isNull() const { return m_Kind == Kind::Null; }
    bool isNumber() const { return m_Kind == Kind::Number; }
    bool isText() const { return m_Kind == Kind::Text; }
    bool isList() const { return m_Kind == Kind::List; }
    bool isMap() const { return m_Kind == Kind::Map; }
    // Written in quotes.
    bool quoted() const { return m_Quoted; }
    const Location& where() const { return m_Where; }
    void SetWhere(Location where) { m_Where = std::move(where); }

    // These throw a ContentError at the value's place when it is of another kind.
    bool AsBool() const;
    double AsNumber() const;
    int AsInt() const;
    // Text; a number or bool as it was written.
    std::string AsText() const;
    const List& AsList() const;
    const Map& AsMap() const;
    List& EditList() { return m_List; }
    Map& EditMap() { return m_Map; }

    // For a map: the entry, or null when there is none.
    const Value* Find(std::string_view key) const;
    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    // Replaces or appends an entry.
    void Set(std::string key, Value value);
    void Remove(std::string_view key);

    // The kind, for messages: "a number", "a list".
    std::string Describe() const;
    [[noreturn]] void Fail(const std::string& cause) const;

private:
    Kind m_Kind = Kind::Null;
    bool m_Bool = false;
    bool m_Quoted = false;
    double m_Number = 0;
    std::string m_Text;
    List m_List;
    Map m_Map;
    Location m_Where;
};

// Reads a YAML file; `name` is how messages call it. Throws a ContentError with the line of a syntax error.
Value ReadYaml(std::string_view text, const std::string& name);
Value ReadYamlFile(const std::filesystem::path& file, const std::string& name);

} // namespace Pack
