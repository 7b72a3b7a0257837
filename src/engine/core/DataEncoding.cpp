#include "engine/core/Data.h"

#include <nlohmann/json.hpp>

namespace Engine {
namespace {

using Json = nlohmann::ordered_json;

Json ToJson(const Data& data)
{
    switch (data.kind()) {
    case Data::Kind::Null: break;
    case Data::Kind::Bool: return data.As<bool>();
    case Data::Kind::Integer: return data.As<std::int64_t>();
    case Data::Kind::Real: return data.As<double>();
    case Data::Kind::Text: return data.text();
    case Data::Kind::Blob: return Json::binary(data.blob());
    case Data::Kind::List: {
        Json items = Json::array();
        for (const Data& item : data.list())
            items.push_back(ToJson(item));
        return items;
    }
    case Data::Kind::Map: {
        Json entries = Json::object();
        for (const auto& [key, value] : data.map())
            entries[key] = ToJson(value);
        return entries;
    }
    }
    return nullptr;
}

// Builds the tree as the parser reports its pieces, without trusting the sizes that the bytes claim.
class TreeBuilder final : public Json::json_sax_t {
public:
    Data TakeResult() { return std::move(m_Result); }

    bool null() override { return Add({}); }
    bool boolean(bool value) override { return Add(value); }
    bool number_integer(std::int64_t value) override { return Add(value); }
    bool number_unsigned(std::uint64_t value) override { return std::in_range<std::int64_t>(value) && Add(value); }
    bool number_float(double value, const std::string&) override { return Add(value); }
    bool string(std::string& value) override { return Add(std::move(value)); }
    bool binary(binary_t& value) override { return Add(Bytes(std::move(value))); }
    bool start_object(std::size_t) override { return Open(Data::Map()); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(Data::List()); }
    bool end_array() override { return Close(); }
    bool key(std::string& key) override
    {
        m_Open.back().key = std::move(key);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const Json::exception&) override { return false; }

private:
    static constexpr std::size_t MaxDepth = 128;

    struct Container {
        Data data;
        std::string key;
    };

    bool Add(Data value)
    {
        if (m_Open.empty())
            m_Result = std::move(value);
        else if (Container& top = m_Open.back(); top.data.kind() == Data::Kind::Map)
            top.data.Set(top.key, std::move(value));
        else
            top.data.Append(std::move(value));
        return true;
    }

    bool Open(Data container)
    {
        m_Open.push_back({std::move(container), {}});
        return m_Open.size() <= MaxDepth;
    }

    bool Close()
    {
        Data finished = std::move(m_Open.back().data);
        m_Open.pop_back();
        return Add(std::move(finished));
    }

    std::vector<Container> m_Open;
    Data m_Result;
};

} // namespace

Bytes Data::Encode() const
{
    return Json::to_cbor(ToJson(*this));
}

Data Data::Decode(std::span<const std::uint8_t> bytes)
{
    TreeBuilder builder;
    if (!Json::sax_parse(bytes.data(), bytes.data() + bytes.size(), &builder, Json::input_format_t::cbor))
        throw DataError("the stored data is damaged");
    return builder.TakeResult();
}

} // namespace Engine
