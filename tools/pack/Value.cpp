/*
 * Turns YAML text into a tree of Value objects and gives typed access to that tree. ReadYamlFile
 * loads the bytes and hands them to ReadYaml, where yaml-cpp parses them and Convert rebuilds the
 * nodes recursively, each with its file and line. Because a Value keeps its place, the As methods
 * can check its kind and, on a mismatch, throw a ContentError through Fail that points at the
 * source. Syntax errors of the parser are rethrown as the same type.
 */
#include "pack/Value.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include <yaml-cpp/yaml.h>

#include "base/Format.h"

namespace Pack {
namespace {

// Shared by AsText and Describe, so a number reads the same in a value and in a message.
std::string TextOfNumber(double number)
{
    return Base::Format("{0}", number);
}

std::optional<double> ParseNumber(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    // std::from_chars accepts a leading minus but no plus, so the plus is dropped first: "+5"
    // reads as 5.
    if (text.front() == '+')
        text.remove_prefix(1);
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be used up: "12px" stops at the p and stays text, and so does a number
    // too large for a double.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

Value Convert(const YAML::Node& node, const std::string& file)
{
    // yaml-cpp counts lines from zero, messages count from one.
    const Location where{file, node.Mark().line + 1};
    switch (node.Type()) {
    case YAML::NodeType::Null:
    case YAML::NodeType::Undefined: return Value(where);
    case YAML::NodeType::Scalar: {
        const std::string& text = node.Scalar();
        // yaml-cpp tags a quoted scalar with "!". This test must come before the ones below, or a
        // quoted "5" or "true" would lose its type as text.
        if (node.Tag() == "!")
            return Value::Text(text, where, true);
        if (text == "~" || text == "null")
            return Value(where);
        if (text == "true" || text == "false")
            return Value::Boolean(text == "true", where);
        if (const auto number = ParseNumber(text))
            return Value::Number(*number, where);
        return Value::Text(text, where);
    }
    case YAML::NodeType::Sequence: {
        Value::List items;
        for (const YAML::Node& item : node)
            items.push_back(Convert(item, file));
        return Value::MakeList(std::move(items), where);
    }
    case YAML::NodeType::Map: {
        Value::Map entries;
        for (const auto& entry : node) {
            if (!entry.first.IsScalar())
                throw ContentError({file, entry.first.Mark().line + 1}, "a key must be a plain word");
            const std::string& key = entry.first.Scalar();
            // yaml-cpp does not reject a repeated key, so the entries read so far are searched;
            // the error names the line of the second one.
            for (const auto& [known, value] : entries) {
                if (known == key)
                    throw ContentError({file, entry.first.Mark().line + 1}, Base::Format("'{0}' is given twice", key));
            }
            Value value = Convert(entry.second, file);
            // An entry left empty takes the line of its key, so a later complaint about it points
            // to where the key stands.
            if (value.isNull())
                value.SetWhere({file, entry.first.Mark().line + 1});
            entries.emplace_back(key, std::move(value));
        }
        return Value::MakeMap(std::move(entries), where);
    }
    }
    return Value(where);
}

} // namespace

Value Value::Boolean(bool value, Location where)
{
    Value made(std::move(where));
    made.m_Kind = Kind::Bool;
    made.m_Bool = value;
    return made;
}

Value Value::Number(double value, Location where)
{
    Value made(std::move(where));
    made.m_Kind = Kind::Number;
    made.m_Number = value;
    return made;
}

Value Value::Text(std::string text, Location where, bool quoted)
{
    Value made(std::move(where));
    made.m_Kind = Kind::Text;
    made.m_Text = std::move(text);
    made.m_Quoted = quoted;
    return made;
}

Value Value::MakeList(List items, Location where)
{
    Value made(std::move(where));
    made.m_Kind = Kind::List;
    made.m_List = std::move(items);
    return made;
}

Value Value::MakeMap(Map entries, Location where)
{
    Value made(std::move(where));
    made.m_Kind = Kind::Map;
    made.m_Map = std::move(entries);
    return made;
}

bool Value::AsBool() const
{
    if (m_Kind != Kind::Bool)
        Fail("expected true or false, not " + Describe());
    return m_Bool;
}

double Value::AsNumber() const
{
    if (m_Kind != Kind::Number)
        Fail("expected a number, not " + Describe());
    return m_Number;
}

int Value::AsInt() const
{
    const double number = AsNumber();
    constexpr double Limit = 1 << 30;
    // The negated comparison also catches NaN, for which every ordering test is false. The limit
    // of 1073741824 keeps the cast within int: -2 passes, 3.5 fails because its floor is 3, and
    // the limit itself is refused.
    if (!(std::abs(number) < Limit) || number != std::floor(number))
        Fail(Base::Format("expected a whole number, not {0}", number));
    return static_cast<int>(number);
}

std::string Value::AsText() const
{
    switch (m_Kind) {
    case Kind::Text: return m_Text;
    // The spelling in the source is not kept; the text is formatted again from the parsed double.
    case Kind::Number: return TextOfNumber(m_Number);
    case Kind::Bool: return m_Bool ? "true" : "false";
    default: Fail("expected a text, not " + Describe());
    }
}

const Value::List& Value::AsList() const
{
    if (m_Kind != Kind::List)
        Fail("expected a list, not " + Describe());
    return m_List;
}

const Value::Map& Value::AsMap() const
{
    if (m_Kind != Kind::Map)
        Fail("expected a map, not " + Describe());
    return m_Map;
}

const Value* Value::Find(std::string_view key) const
{
    // Another kind gives null instead of an error, so Has can be asked of any value. The pointer
    // returned below leads into m_Map, and adding or removing entries can invalidate it.
    if (m_Kind != Kind::Map)
        return nullptr;
    for (const auto& [name, value] : m_Map) {
        if (name == key)
            return &value;
    }
    return nullptr;
}

void Value::Set(std::string key, Value value)
{
    // A null value becomes a map with its first entry, so a default Value can be filled directly.
    if (m_Kind == Kind::Null)
        m_Kind = Kind::Map;
    for (auto& [name, present] : m_Map) {
        if (name == key) {
            // Replacing in place keeps the order of the entries; only a new key goes to the end.
            present = std::move(value);
            return;
        }
    }
    m_Map.emplace_back(std::move(key), std::move(value));
}

void Value::Remove(std::string_view key)
{
    std::erase_if(m_Map, [&](const auto& entry) { return entry.first == key; });
}

std::string Value::Describe() const
{
    switch (m_Kind) {
    case Kind::Null: return "nothing";
    case Kind::Bool: return m_Bool ? "true" : "false";
    case Kind::Number: return "the number " + TextOfNumber(m_Number);
    case Kind::Text: return "the text '" + m_Text + "'";
    case Kind::List: return "a list";
    case Kind::Map: return "a map";
    }
    return "nothing";
}

void Value::Fail(const std::string& cause) const
{
    throw ContentError(m_Where, cause);
}

Value ReadYaml(std::string_view text, const std::string& name)
{
    try {
        // A ContentError thrown by Convert passes the handler below untouched, with the more exact
        // place it already has.
        return Convert(YAML::Load(std::string(text)), name);
    } catch (const YAML::Exception& error) {
        throw ContentError({name, error.mark.line + 1}, error.msg);
    }
}

Value ReadYamlFile(const std::filesystem::path& file, const std::string& name)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        throw ContentError({name, 0}, "cannot be read");
    std::ostringstream text;
    text << stream.rdbuf();
    return ReadYaml(text.str(), name);
}

} // namespace Pack
