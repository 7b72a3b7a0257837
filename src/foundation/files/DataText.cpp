#include "foundation/files/DataText.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <sstream>

namespace Brell::DataText {
namespace {

using Engine::Data;
using Engine::DataError;
using Json = nlohmann::json;

// Keeps a damaged file from exhausting the stack.
int Deeper(int depth)
{
    constexpr int MaxDepth = 128;
    if (depth >= MaxDepth)
        throw DataError("the data is nested too deeply");
    return depth + 1;
}

Json JsonOf(const Data& data)
{
    switch (data.kind()) {
    case Data::Kind::Null: return nullptr;
    case Data::Kind::Bool: return data.As<bool>();
    case Data::Kind::Integer: return data.As<std::int64_t>();
    case Data::Kind::Real: return data.As<double>();
    case Data::Kind::Text: return data.text();
    case Data::Kind::List: {
        Json list = Json::array();
        for (const Data& element : data.list())
            list.push_back(JsonOf(element));
        return list;
    }
    case Data::Kind::Map: {
        Json map = Json::object();
        for (const auto& [key, value] : data.map())
            map[key] = JsonOf(value);
        return map;
    }
    case Data::Kind::Blob: break;
    }
    throw DataError("a blob has no text form");
}

Data DataOf(const Json& json, int depth)
{
    if (json.is_structured()) {
        Data data = json.is_array() ? Data(Data::List()) : Data(Data::Map());
        for (const auto& entry : json.items()) {
            Data value = DataOf(entry.value(), Deeper(depth));
            json.is_array() ? data.Append(std::move(value)) : data.Set(entry.key(), std::move(value));
        }
        return data;
    }
    if (json.is_boolean())
        return json.get<bool>();
    if (json.is_number_integer())
        return json.get<std::int64_t>();
    if (json.is_number_float())
        return json.get<double>();
    return json.is_string() ? Data(json.get<std::string>()) : Data();
}

pugi::xml_node AppendElement(pugi::xml_node parent, const Data& data)
{
    if (data.kind() == Data::Kind::Map) {
        const pugi::xml_node map = parent.append_child("map");
        for (const auto& [key, value] : data.map())
            AppendElement(map, value).append_attribute("key") = key.c_str();
        return map;
    }
    if (data.kind() == Data::Kind::List) {
        const pugi::xml_node list = parent.append_child("list");
        for (const Data& element : data.list())
            AppendElement(list, element);
        return list;
    }
    const pugi::xml_node value = parent.append_child("value");
    value.text() = ToJson(data).c_str();
    return value;
}

Data DataOf(pugi::xml_node element, int depth)
{
    const std::string_view kind = element.name();
    if (kind == "value")
        return FromJson(element.text().get());
    if (kind != "map" && kind != "list")
        throw DataError("the XML has an unknown element");
    Data data = kind == "list" ? Data(Data::List()) : Data(Data::Map());
    for (const pugi::xml_node child : element.children()) {
        Data value = DataOf(child, Deeper(depth));
        kind == "list" ? data.Append(std::move(value)) : data.Set(child.attribute("key").value(), std::move(value));
    }
    return data;
}

} // namespace

std::string ToJson(const Data& data)
{
    return JsonOf(data).dump();
}

Data FromJson(std::string_view text)
{
    // The library's own error would quote the text, which may hold a key.
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded())
        throw DataError("the text is not JSON");
    return DataOf(json, 0);
}

std::string ToXml(const Data& data)
{
    pugi::xml_document document;
    AppendElement(document, data);
    std::ostringstream text;
    document.save(text);
    return text.str();
}

Data FromXml(std::string_view text)
{
    pugi::xml_document document;
    if (const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size()); !result)
        throw DataError(std::string("the text is not XML: ") + result.description());
    return DataOf(document.document_element(), 0);
}

} // namespace Brell::DataText
