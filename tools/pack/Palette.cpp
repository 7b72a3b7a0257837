/*
 * Reads written colours and shades them. Read takes a list of channels as it stands and hands text
 * to TryRead, which peels the opacity and then the shade steps off the end, looks up what is left
 * as hex or as a name, and applies Shade. Add resolves its colour through Read as well, so a
 * colour may be defined from names added before it. Names are stored and looked up in lower case.
 */
#include "pack/Palette.h"

#include <charconv>
#include <cmath>

#include "base/Format.h"

namespace Pack {
namespace {

// Lightness runs from 0 to 1, so two steps up from 0.5 give 0.66.
constexpr float LightnessStep = 0.08f;
// Degrees of hue that one step turns towards yellow (lighter) or blue (darker).
constexpr float HueStep = 4;
constexpr float WarmHue = 50;
constexpr float CoolHue = 225;

// `h` is in degrees; `s` and `l` run from 0 to 1.
struct Hsl {
    float h;
    float s;
    float l;
};

Hsl ToHsl(Engine::Color c)
{
    const float high = std::max({c.r, c.g, c.b});
    const float low = std::min({c.r, c.g, c.b});
    const float l = (high + low) / 2;
    // Grey has no hue, and the divisions below would be by zero.
    if (high == low)
        return {0, 0, l};
    const float d = high - low;
    const float s = l > 0.5f ? d / (2 - high - low) : d / (high + low);
    float h = 0;
    // The 6 keeps the hue from going negative: (1, 0, 0.5) gives -0.5 + 6 = 5.5, which is 330
    // degrees.
    if (high == c.r)
        h = (c.g - c.b) / d + (c.g < c.b ? 6 : 0);
    else if (high == c.g)
        h = (c.b - c.r) / d + 2;
    else
        h = (c.r - c.g) / d + 4;
    return {h * 60, s, l};
}

// One channel at `t`, a place on the hue circle in turns: it climbs from `p` to `q`, holds, falls
// back and rests at `p`.
float HueToChannel(float p, float q, float t)
{
    t = t < 0 ? t + 1 : t > 1 ? t - 1 : t;
    if (t < 1.0f / 6)
        return p + (q - p) * 6 * t;
    if (t < 0.5f)
        return q;
    if (t < 2.0f / 3)
        return p + (q - p) * (2.0f / 3 - t) * 6;
    return p;
}

Engine::Color FromHsl(Hsl hsl, float alpha)
{
    if (hsl.s == 0)
        return {hsl.l, hsl.l, hsl.l, alpha};
    const float q = hsl.l < 0.5f ? hsl.l * (1 + hsl.s) : hsl.l + hsl.s - hsl.l * hsl.s;
    const float p = 2 * hsl.l - q;
    const float h = hsl.h / 360;
    return {HueToChannel(p, q, h + 1.0f / 3), HueToChannel(p, q, h), HueToChannel(p, q, h - 1.0f / 3), alpha};
}

// Turns `hue` towards `target` by at most `degrees`, the short way round.
float TurnHue(float hue, float target, float degrees)
{
    // The remainder lies within 180 either way: from 350 to 50 it is 60, not -300.
    const float difference = std::remainder(target - hue, 360.0f);
    const float turned = hue + std::clamp(difference, -degrees, degrees);
    // fmod keeps the sign, so 360 is added first: -2 becomes 358.
    return std::fmod(turned + 360, 360);
}

} // namespace

Engine::Color Palette::Shade(Engine::Color color, int steps)
{
    Hsl hsl = ToHsl(color);
    for (int step = 0; step < std::abs(steps); ++step) {
        if (hsl.s > 0)
            hsl.h = TurnHue(hsl.h, steps > 0 ? WarmHue : CoolHue, HueStep);
        hsl.l = std::clamp(hsl.l + (steps > 0 ? LightnessStep : -LightnessStep), 0.0f, 1.0f);
    }
    return FromHsl(hsl, color.a);
}

void Palette::Add(const std::string& name, const Value& color)
{
    // TryRead gives these characters a meaning: a colour named "sea-2" would be read as "sea" two
    // steps darker.
    if (name.empty() || name.front() == '#' || name.find_first_of("+-/ ") != std::string::npos)
        color.Fail(Base::Format("'{0}' cannot name a colour", name));
    if (Has(name))
        color.Fail(Base::Format("the colour '{0}' is named twice", name));
    m_Colors.emplace(Base::ToLower(name), Read(color));
}

std::optional<Engine::Color> Palette::TryRead(std::string_view written) const
{
    std::string_view text = Base::Trim(written);
    // Negative means that no opacity was written, which keeps the colour's own alpha.
    float alpha = -1;
    if (const std::size_t slash = text.rfind('/'); slash != std::string_view::npos) {
        int percent = 0;
        const std::string_view digits = text.substr(slash + 1);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), percent);
        if (error != std::errc() || end != digits.data() + digits.size() || percent < 0 || percent > 100)
            return std::nullopt;
        alpha = static_cast<float>(percent) / 100;
        text = text.substr(0, slash);
    }
    int steps = 0;
    // In "leaf-2/80" the opacity is gone by now, leaving -2 steps of "leaf". A sign at the very
    // start is not split off, and the lookup then fails.
    if (const std::size_t sign = text.find_last_of("+-"); sign != std::string_view::npos && sign > 0) {
        const std::string_view digits = text.substr(sign + 1);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), steps);
        if (error != std::errc() || end != digits.data() + digits.size())
            return std::nullopt;
        if (text[sign] == '-')
            steps = -steps;
        text = text.substr(0, sign);
    }
    std::optional<Engine::Color> color;
    if (text.starts_with('#')) {
        color = Engine::Color::FromHex(text);
    } else if (const auto found = m_Colors.find(Base::ToLower(text)); found != m_Colors.end()) {
        color = found->second;
    }
    if (!color)
        return std::nullopt;
    Engine::Color result = steps == 0 ? *color : Shade(*color, steps);
    if (alpha >= 0)
        result.a = alpha;
    return result;
}

Engine::Color Palette::Read(const Value& written) const
{
    if (written.isList()) {
        const Value::List& channels = written.AsList();
        if (channels.size() != 3 && channels.size() != 4)
            written.Fail("a colour as a list has 3 or 4 channels from 0 to 1");
        // With three channels, alpha keeps the value that a new Color starts with.
        Engine::Color color;
        float* targets[] = {&color.r, &color.g, &color.b, &color.a};
        for (std::size_t i = 0; i < channels.size(); ++i)
            *targets[i] = static_cast<float>(channels[i].AsNumber());
        return color;
    }
    const std::string text = written.AsText();
    if (const auto color = TryRead(text))
        return *color;
    written.Fail(Base::Format("'{0}' is no colour of the palette", text));
}

} // namespace Pack
