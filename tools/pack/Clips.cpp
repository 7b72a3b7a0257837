/*
 * Turns the declaration of a clip into stored animation data: length, looping, event times and a
 * track of keys for each bone. `ReadClip` has `Resolve` put in the parameters and merge in the
 * clip that is used, then reads the bones of the result through `ReadTrack`. Key times are
 * fractions of the clip's length. Faults are reported through `Fail` on the value at fault, and
 * the code after such a call relies on it not returning.
 */
#include "pack/Clips.h"

#include <algorithm>
#include <cmath>

#include "base/Format.h"

namespace Pack {
namespace {

using Engine::Data;
using Engine::Vec3;

struct Key {
    float time;
    Vec3 value;
};

// NOLINTNEXTLINE(bugprone-reserved-identifier): the name is in the copy that the compiler writes for the array
struct Track {
    std::string bone;
    std::vector<Key> channels[3];
    bool linear = false;
};

// The order matters: a name's position here is its index in `Track::channels`, and `Mirrored` and
// `ReadClip` use the same numbers.
constexpr const char* Channels[] = {"at", "turn", "scale"};

Vec3 ReadVec3(const Value& value)
{
    const Value::List& items = value.AsList();
    if (items.size() != 3)
        value.Fail("expected [x, y, z]");
    return {static_cast<float>(items[0].AsNumber()), static_cast<float>(items[1].AsNumber()),
            static_cast<float>(items[2].AsNumber())};
}

// `{0: v, 0.5: w}` gives the times, a list of vectors is spread evenly, and one vector holds still.
std::vector<Key> ReadKeys(const Value& value, bool loop)
{
    std::vector<Key> keys;
    if (value.isMap()) {
        for (const auto& [time, key] : value.AsMap()) {
            // The map's key is text, so it is parsed once more to get a number.
            const Value parsed = ReadYaml(time, value.where().file);
            if (!parsed.isNumber() || parsed.AsNumber() < 0 || parsed.AsNumber() > 1)
                key.Fail(Base::Format("'{0}' is no time from 0 to 1", time));
            keys.push_back({static_cast<float>(parsed.AsNumber()), ReadVec3(key)});
        }
        // The times may be written in any order.
        std::ranges::sort(keys, {}, &Key::time);
    } else if (!value.AsList().empty() && value.AsList().front().isList()) {
        const Value::List& items = value.AsList();
        // Four vectors in a loop fall at 0, 0.25, 0.5 and 0.75, which leaves the last quarter for
        // the way back to the first. Without a loop they fall at 0, 1/3, 2/3 and 1. The `max`
        // keeps a single vector from dividing by 0.
        const float count = static_cast<float>(loop ? items.size() : std::max<std::size_t>(items.size() - 1, 1));
        for (std::size_t i = 0; i < items.size(); ++i)
            keys.push_back({static_cast<float>(i) / count, ReadVec3(items[i])});
    } else {
        keys.push_back({0, ReadVec3(value)});
    }
    return keys;
}

// Mirrors in the plane x = 0. A position of (1, 2, 3) becomes (-1, 2, 3). A turn about x stays
// while those about y and z change direction, so (10, 20, 30) becomes (10, -20, -30). Scale does
// not change.
Vec3 Mirrored(Vec3 value, int channel)
{
    if (channel == 0)
        return {-value.x, value.y, value.z};
    if (channel == 1)
        return {value.x, -value.y, -value.z};
    return value;
}

Track ReadTrack(const std::string& bone, const Value& desc, const Value::Map& bones, bool loop, bool linear,
                int depth = 0)
{
    // Ends the recursion when bones copy each other in a circle. A chain of eight likes passes,
    // and a ninth fails.
    if (depth > 8)
        desc.Fail("these bones are each other's likes");
    Track track{bone, {}, linear};
    if (const Value* like = desc.Find("like")) {
        const std::string other = like->AsText();
        const auto found = std::ranges::find(bones, other, &std::pair<std::string, Value>::first);
        if (found == bones.end())
            like->Fail(Base::Format("there is no bone '{0}' in this clip", other));
        // Copies the other bone's finished track, with its own mirror and shift already applied,
        // under this bone's name.
        track = ReadTrack(bone, found->second, bones, loop, linear, depth + 1);
    }
    for (const auto& [key, value] : desc.AsMap()) {
        const auto channel = std::ranges::find(Channels, key);
        if (channel != std::end(Channels)) {
            // A channel given here replaces the copied one whole; its keys are not merged.
            track.channels[channel - std::begin(Channels)] = ReadKeys(value, loop);
        } else if (key == "ease") {
            track.linear = value.AsText() == "linear";
            if (!track.linear && value.AsText() != "smooth")
                value.Fail("ease is 'linear' or 'smooth'");
        } else if (key != "like" && key != "shift" && key != "mirror") {
            value.Fail(Base::Format("'{0}' is no key of a bone: at, turn, scale, like, shift, mirror, ease", key));
        }
    }
    // Mirror and shift wait until all channels are read, so they act on copied and own keys alike,
    // wherever they stand in the description.
    if (const Value* mirror = desc.Find("mirror")) {
        if (mirror->AsText() != "x")
            mirror->Fail("a bone is mirrored across x");
        for (int channel = 0; channel < 3; ++channel) {
            for (Key& key : track.channels[channel])
                key.value = Mirrored(key.value, channel);
        }
    }
    if (const Value* shift = desc.Find("shift")) {
        const auto by = static_cast<float>(shift->AsNumber());
        for (auto& keys : track.channels) {
            // With a shift of 0.5, a key at 0.75 wraps to 0.25 in a loop and stops at 1 otherwise.
            for (Key& key : keys)
                key.time = loop ? std::fmod(key.time + by, 1.0f) : std::min(key.time + by, 1.0f);
            // Wrapping can put late keys first. The sort is stable so that keys stopped at the
            // same time keep their order.
            std::ranges::stable_sort(keys, {}, &Key::time);
        }
    }
    return track;
}

// The clip's keys with values put in, after the clip it uses, if any: its bones are added to and replace those of the
// used clip, and its other keys replace them.
Value Resolve(const Declaration& declaration, const Value& given, const Scope& outer, const Content& content, int depth)
{
    if (depth > 8)
        given.Fail("these clips use each other");
    Scope scope(&outer);
    if (const Value* params = declaration.body.Find("params")) {
        for (const auto& [name, fallback] : params->AsMap()) {
            // A given value is evaluated in the scope of whoever gives it, a fallback in the new
            // scope, where it can use the parameters defined before it.
            if (const Value* value = given.Find(name))
                scope.Define(name, Evaluate(*value, outer));
            else if (fallback.isNull())
                given.Fail(Base::Format("'{0}' needs the parameter '{1}'", declaration.name, name));
            else
                scope.Define(name, Evaluate(fallback, scope));
        }
    }
    Value result = Value::MakeMap({}, declaration.where);
    const Value* usedParams = nullptr;
    if (const Value* use = declaration.body.Find("use")) {
        const Declaration* used = content.Find(use->AsText());
        if (!used || used->kind != DeclarationKind::Clip)
            use->Fail(Base::Format("there is no clip named '{0}'", use->AsText()));
        // This clip's whole body serves as the arguments for the used clip: a key named like one
        // of its parameters sets that parameter, evaluated in this clip's scope.
        result = Resolve(*used, declaration.body, scope, content, depth + 1);
        usedParams = used->body.Find("params");
    }
    const Value* params = declaration.body.Find("params");
    for (const auto& [key, value] : declaration.body.AsMap()) {
        // Parameters of either clip are not keys of the result. If the used clip has a parameter
        // `height`, then `height: 2` here has done its work above and is skipped.
        if (key == "params" || key == "use" || (params && params->Has(key)) || (usedParams && usedParams->Has(key)))
            continue;
        const Value evaluated = Evaluate(value, scope);
        if (key == "bones" && result.Find("bones")) {
            Value bones = *result.Find("bones");
            // A bone in both clips is replaced as a whole, so a channel missing here is not filled
            // from the used clip.
            for (const auto& [bone, desc] : evaluated.AsMap())
                bones.Set(bone, desc);
            result.Set("bones", std::move(bones));
        } else {
            result.Set(key, evaluated);
        }
    }
    return result;
}

Data StoreKeys(const std::vector<Key>& keys)
{
    Data::List stored;
    for (const Key& key : keys)
        stored.emplace_back(Data::Map{{"time", key.time}, {"value", Data(key.value)}});
    return stored;
}

} // namespace

Data ReadClip(const Declaration& declaration, const Content& content)
{
    // No arguments are given at the top, so a clip with a parameter that has no fallback fails
    // here.
    const Value clip = Resolve(declaration, Value::MakeMap({}, declaration.where), content.globals(), content, 0);
    const bool loop = !clip.Find("loop") || clip.Find("loop")->AsBool();
    // The clip's ease is the default for its bones, and a bone's own ease overrides it.
    bool linear = false;
    if (const Value* ease = clip.Find("ease"))
        linear = ease->AsText() == "linear";
    Data data = Data::Map{{"length", clip.Find("length") ? clip.Find("length")->AsNumber() : 1.0}, {"loop", loop}};
    if (clip.Find("length") && clip.Find("length")->AsNumber() <= 0)
        clip.Find("length")->Fail("a clip lasts longer than 0 seconds");
    Data::List events;
    if (const Value* times = clip.Find("events")) {
        for (const Value& time : times->AsList()) {
            if (time.AsNumber() < 0 || time.AsNumber() > 1)
                time.Fail("an event's time is a fraction of the length, from 0 to 1");
            events.emplace_back(time.AsNumber());
        }
    }
    data.Set("events", std::move(events));
    Data::List tracks;
    if (const Value* bones = clip.Find("bones")) {
        for (const auto& [bone, desc] : bones->AsMap()) {
            // Gets the merged bones, so `like` can also name a bone that came from the used clip.
            const Track track = ReadTrack(bone, desc, bones->AsMap(), loop, linear);
            tracks.emplace_back(Data::Map{{"bone", track.bone},
                                          {"at", StoreKeys(track.channels[0])},
                                          {"turn", StoreKeys(track.channels[1])},
                                          {"scale", StoreKeys(track.channels[2])},
                                          {"linear", track.linear}});
        }
    }
    // Checks the resolved clip, so a misspelt key is also caught when it comes from the used clip
    // or was meant as a parameter.
    for (const auto& [key, value] : clip.AsMap()) {
        if (key != "length" && key != "loop" && key != "ease" && key != "events" && key != "bones" && key != "let")
            value.Fail(Base::Format("'{0}' is no key of a clip: length, loop, ease, events, bones", key));
    }
    data.Set("tracks", std::move(tracks));
    return data;
}

} // namespace Pack
