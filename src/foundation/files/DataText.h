#pragma once

#include "engine/core/Data.h"

// A tree of data as text. Malformed text throws, without quoting it; so does writing a blob, which has no text form.
namespace Brell::DataText {

std::string ToJson(const Engine::Data& data);
Engine::Data FromJson(std::string_view text);

// Nested <map>, <list> and <value> elements. An entry of a map has a "key"; a value's text is its JSON form.
std::string ToXml(const Engine::Data& data);
Engine::Data FromXml(std::string_view text);

} // namespace Brell::DataText
