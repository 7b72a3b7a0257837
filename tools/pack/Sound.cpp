/*
 * Turns parsed recipes and scores into mono samples, then into a stored 16-bit clip.
 * SynthesizeSound and SynthesizeMusic check their input, size one silent buffer from the length,
 * and let RenderLayer or PlayNote add each voice to it, so voices mix by plain addition and the
 * sum may pass 1. ClipData then finds the loudest sample and scales the whole mix by it. Noise is
 * seeded from the order of layers and notes alone, so the same input gives the same samples again.
 * The checks rely on Fail not returning, since the lines after them use the values just tested.
 */
#include "pack/Sound.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "base/Format.h"
#include "base/Text.h"
#include "engine/audio/AudioClip.h"

namespace Pack {
namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double Rate = SoundRate;

double Number(const Value& map, std::string_view key, double fallback)
{
    const Value* value = map.Find(key);
    return value ? value->AsNumber() : fallback;
}

// A small, fast generator, the same on every machine.
class Noise {
public:
    // The lowest bit is set because a xorshift state of 0 would stay 0 for good. An even seed and
    // the odd one after it therefore give the same sequence.
    explicit Noise(std::uint32_t seed) : m_State(seed | 1) {}
    double Next()
    {
        m_State ^= m_State << 13;
        m_State ^= m_State >> 17;
        m_State ^= m_State << 5;
        return static_cast<double>(m_State) / 2147483648.0 - 1;
    }

private:
    std::uint32_t m_State;
};

// The phase counts cycles, not radians, and may grow without limit, as only its fraction is used.
// The last line is the saw, rising from -1 to 1; "noise" does not come here, as RenderLayer draws
// it from Noise.
double Wave(std::string_view wave, double phase)
{
    const double t = phase - std::floor(phase);
    if (wave == "sine")
        return std::sin(2 * Pi * t);
    if (wave == "triangle")
        return 1 - 4 * std::abs(t - 0.5);
    if (wave == "square")
        return t < 0.5 ? 1 : -1;
    return 2 * t - 1;
}

// With an envelope: attack, then hold, then an exponential fall that has lost 99.9% after `decay` seconds. Without
// one the layer holds its level, with short ramps at its ends so that it starts and stops without a click; a layer
// that runs round a whole loop has no ends and needs none.
double Envelope(const Value* envelope, double time, double length, bool endless)
{
    constexpr double Ramp = 0.005;
    if (!envelope) {
        if (endless)
            return 1;
        // The nearer end decides the level: in a layer of 0.5 s, both 0.0025 s and 0.4975 s give
        // 0.5. A layer shorter than two ramps never reaches full level.
        return std::clamp(std::min(time, length - time) / Ramp, 0.0, 1.0);
    }
    const double attack = Number(*envelope, "attack", Ramp);
    const double hold = Number(*envelope, "hold", 0);
    const double decay = Number(*envelope, "decay", length);
    // An attack of 0 makes this test false from the first sample, so the division by it is never
    // reached.
    if (time < attack)
        return time / attack;
    const double falling = time - attack - hold;
    if (falling <= 0)
        return 1;
    // With a decay of 0.2 s, 0.1 s into the fall gives exp(-3.45), about 0.03. The lower bound
    // keeps a decay of 0 from dividing by zero.
    return std::exp(-6.9 * falling / std::max(decay, 1e-4));
}

// The nearest rate that fits a whole number of cycles, at least one, into `seconds`.
double WholeCycles(double rate, double seconds)
{
    // For example, 441.3 Hz over 0.5 s is 220.65 cycles, which rounds to 221 and gives 442 Hz. A
    // rate too slow for one cycle is raised to one.
    return std::max(1.0, std::round(rate * seconds)) / seconds;
}

// One voice of a sound: a wave or noise, a pitch that may glide, an envelope and simple filters.
void RenderLayer(const Value& layer, Samples& out, bool wrap, std::uint32_t seed)
{
    for (const auto& [key, value] : layer.AsMap()) {
        static constexpr std::string_view Keys[] = {"wave",     "pitch",   "to",       "volume", "start",
                                                    "envelope", "lowpass", "highpass", "length", "wobble"};
        if (std::ranges::find(Keys, key) == std::end(Keys))
            value.Fail(Base::Format("'{0}' is no key of a layer: wave, pitch, to, volume, start, length, envelope, "
                                    "lowpass, highpass, wobble",
                                    key));
    }
    const std::string wave = layer.Find("wave") ? layer.Find("wave")->AsText() : "sine";
    // The default "sine" passes this test, so the lookup below runs only when the key is there.
    if (wave != "sine" && wave != "triangle" && wave != "square" && wave != "saw" && wave != "noise")
        layer.Find("wave")->Fail("a wave is sine, triangle, square, saw or noise");
    double from = Number(layer, "pitch", 440);
    double to = Number(layer, "to", from);
    // The glide raises to / from to a power, which needs both to be positive.
    if (from <= 0 || to <= 0)
        layer.Fail("a pitch is above 0 Hz");
    const double volume = Number(layer, "volume", 1);
    const auto start = static_cast<std::size_t>(std::max(0.0, Number(layer, "start", 0)) * Rate);
    // Taken from the buffer, not the recipe, because the buffer holds whole samples only; whole
    // cycles must fit the lap that is really played.
    const double total = static_cast<double>(out.size()) / Rate;
    const double length = std::clamp(Number(layer, "length", total), 0.0, total);
    const Value* envelope = layer.Find("envelope");
    // Slow wobble of pitch, in Hz and cents.
    double wobble = Number(layer, "wobble", 0);
    const double lowpass = Number(layer, "lowpass", 0);
    const double highpass = Number(layer, "highpass", 0);
    // One-pole filter weights. A missing low-pass gets 1, so the sample passes unchanged; a
    // missing high-pass gets 0, so its state stays 0 and nothing is subtracted. A low-pass at 1000
    // Hz gives about 0.25.
    const double low = lowpass > 0 ? 1 - std::exp(-2 * Pi * lowpass / Rate) : 1;
    const double high = highpass > 0 ? 1 - std::exp(-2 * Pi * highpass / Rate) : 0;

    // A steady layer that fills a loop is made a true cycle of it: whole cycles of its pitch and wobble, the same
    // noise on every lap, and its filters run one lap ahead, so that its end leads into its start sample by sample.
    const bool endless = wrap && !envelope && start == 0 && length >= total && to == from;
    // An endless layer takes the buffer's own size, since seconds times rate could round to one
    // frame less and leave a gap at the seam.
    const auto frames = endless ? out.size() : static_cast<std::size_t>(length * Rate);
    if (endless) {
        from = to = WholeCycles(from, total);
        // Without this test a wobble of 0, meaning none, would be raised to one cycle a loop.
        if (wobble > 0)
            wobble = WholeCycles(wobble, total);
    }

    double lowState = 0;
    double highState = 0;
    // Lap 0 only settles the filters, whose states live outside this loop for that reason. Layers
    // that are not endless start at lap 1 with empty filters.
    for (int lap = endless ? 0 : 1; lap < 2; ++lap) {
        // Both laps run the same sums, so that the second ends exactly as the first did.
        Noise noise(seed);
        double phase = 0;
        for (std::size_t i = 0; i < frames; ++i) {
            const std::size_t at = start + i;
            if (at >= out.size() && !wrap)
                break;
            const double time = static_cast<double>(i) / Rate;
            const double glide = frames > 1 ? static_cast<double>(i) / static_cast<double>(frames - 1) : 0;
            // The pitch glides by equal ratios, not equal steps in Hz: halfway from 440 to 880 it
            // is about 622 Hz.
            double pitch = from * std::pow(to / from, glide);
            // The swing is 0.1 semitone, or 10 cents, each way; `wobble` itself is only how often
            // it swings in a second.
            if (wobble > 0)
                pitch *= std::pow(2.0, 0.1 / 12 * std::sin(2 * Pi * wobble * time));
            // The phase is summed step by step because pitch times time would jump whenever the
            // pitch changes.
            phase += pitch / Rate;
            double sample = wave == "noise" ? noise.Next() : Wave(wave, phase);
            lowState += low * (sample - lowState);
            sample = lowState;
            highState += high * (sample - highState);
            sample -= highState;
            if (lap == 1)
                out[at % out.size()] += static_cast<float>(sample * volume * Envelope(envelope, time, length, endless));
        }
    }
}

// The note's frequency: "A4" is 440 Hz; "C#5", "Eb3".
double Frequency(std::string_view note, const Value& where)
{
    static constexpr int Steps[] = {9, 11, 0, 2, 4, 5, 7};
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G')
        where.Fail(Base::Format("'{0}' is no note, such as C4 or F#3", note));
    int step = Steps[note[0] - 'A'];
    std::size_t at = 1;
    if (note[at] == '#' || note[at] == 'b')
        step += note[at++] == '#' ? 1 : -1;
    if (at >= note.size() || !std::isdigit(static_cast<unsigned char>(note[at])))
        where.Fail(Base::Format("'{0}' needs an octave, such as C4", note));
    const int octave = note[at] - '0';
    // Semitones from A4, where the table counts from C. "Eb3" has step 4 - 1 = 3, so 3 - 9 - 12 =
    // -18, which gives about 155.6 Hz.
    const int fromA4 = step - 9 + (octave - 4) * 12;
    return 440 * std::pow(2.0, fromA4 / 12.0);
}

// An instrument: what one note of it sounds like, added at `start` and wrapped round the end.
void PlayNote(std::string_view instrument, double frequency, double seconds, std::size_t start, double volume,
              Samples& out, std::uint32_t seed)
{
    const bool pad = instrument == "pad";
    // Pad and bass sound for the written length and then a release; pluck and bell ring for 2.5 s
    // however short the note is.
    const double ring = pad ? seconds + 1.5 : instrument == "bass" ? seconds + 0.3 : 2.5;
    const auto frames = static_cast<std::size_t>(ring * Rate);
    Noise noise(seed);
    const double detune = 1 + 0.002 * noise.Next();
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / Rate;
        double sample = 0;
        double envelope = 0;
        if (instrument == "bell") {
            envelope = std::min(1.0, t / 0.002) * std::exp(-3 * t);
            sample = std::sin(2 * Pi * frequency * t) +
                     0.4 * std::sin(2 * Pi * frequency * 2.76 * t) * std::exp(-4 * t) +
                     0.2 * std::sin(2 * Pi * frequency * 5.4 * t) * std::exp(-8 * t);
        } else if (instrument == "pluck") {
            envelope = std::min(1.0, t / 0.004) * std::exp(-4 * t);
            sample = std::sin(2 * Pi * frequency * t) + 0.3 * std::sin(4 * Pi * frequency * t) * std::exp(-6 * t) +
                     0.1 * std::sin(6 * Pi * frequency * t) * std::exp(-9 * t);
        } else if (instrument == "bass") {
            const double release = t > seconds ? std::exp(-12 * (t - seconds)) : 1;
            envelope = std::min(1.0, t / 0.01) * release * (0.6 + 0.4 * std::exp(-3 * t));
            sample = std::tanh(1.5 * std::sin(2 * Pi * frequency * t));
        } else {
            const double swell = std::min(1.0, t / 0.6);
            const double release = t > seconds ? std::exp(-3 * (t - seconds)) : 1;
            envelope = swell * release;
            sample = 0.5 * (Wave("triangle", frequency * t) + Wave("triangle", frequency * detune * t + 0.25));
        }
        // A tail may go round more than once: a score of one beat at tempo 300 has 4410 samples,
        // and a pluck's 55125 frames lap it twelve and a half times.
        out[(start + i) % out.size()] += static_cast<float>(sample * envelope * volume);
    }
}

} // namespace

Samples SynthesizeSound(const Value& recipe)
{
    for (const auto& [key, value] : recipe.AsMap()) {
        if (key != "length" && key != "layers" && key != "loop" && key != "volume")
            value.Fail(Base::Format("'{0}' is no key of a sound: length, loop, volume, layers", key));
    }
    const double length = Number(recipe, "length", 0.5);
    if (length <= 0 || length > 60)
        recipe.Fail("a sound lasts more than 0 and at most 60 seconds");
    const bool loop = recipe.Find("loop") && recipe.Find("loop")->AsBool();
    Samples samples(static_cast<std::size_t>(length * Rate), 0.0f);
    const Value* layers = recipe.Find("layers");
    if (!layers || layers->AsList().empty())
        recipe.Fail("a sound needs its layers");
    std::uint32_t seed = 1;
    // The seed depends on the layer's place in the list, so moving a noise layer changes its
    // noise.
    for (const Value& layer : layers->AsList())
        RenderLayer(layer, samples, loop, seed++ * 2654435761u);
    if (!loop) {
        // The last milliseconds fade out, so that a sound never ends in a click.
        const std::size_t fade = std::min<std::size_t>(samples.size(), static_cast<std::size_t>(0.005 * Rate));
        // Counts back from the end, so the last sample is multiplied by 0. At this rate the fade
        // is 110 samples, or the whole sound if that is shorter.
        for (std::size_t i = 0; i < fade; ++i)
            samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
    return samples;
}

Samples SynthesizeMusic(const Value& score)
{
    for (const auto& [key, value] : score.AsMap()) {
        if (key != "tempo" && key != "beats" && key != "voices" && key != "volume")
            value.Fail(Base::Format("'{0}' is no key of a score: tempo, beats, volume, voices", key));
    }
    const double tempo = Number(score, "tempo", 90);
    if (tempo < 20 || tempo > 300)
        score.Fail("a tempo is from 20 to 300 beats a minute");
    const double beat = 60 / tempo;
    const Value* beatsValue = score.Find("beats");
    if (!beatsValue)
        score.Fail("a score gives its length in beats");
    const int beats = beatsValue->AsInt();
    constexpr double LongestSeconds = 600;
    if (beats < 1 || beats * beat > LongestSeconds)
        beatsValue->Fail("a score lasts from one beat to ten minutes");
    Samples samples(static_cast<std::size_t>(beats * beat * Rate), 0.0f);
    const Value* voices = score.Find("voices");
    if (!voices)
        score.Fail("a score needs its voices");
    std::uint32_t seed = 7;
    // Beats are counted from 0 again for each voice, so the voices sound together and not one
    // after another.
    for (const Value& voice : voices->AsList()) {
        const std::string instrument = voice.Find("instrument") ? voice.Find("instrument")->AsText() : "pluck";
        if (instrument != "pluck" && instrument != "pad" && instrument != "bell" && instrument != "bass")
            voice.Find("instrument")->Fail("an instrument is pluck, pad, bell or bass");
        const double volume = Number(voice, "volume", 0.5);
        const Value* notes = voice.Find("notes");
        if (!notes)
            voice.Fail("a voice needs its notes");
        // Tokens take a beat each unless they say otherwise: "C4", "C4:2", "C4+E4+G4:4", "." (a rest), ".:2".
        double at = 0;
        const std::string written = notes->AsText();
        for (const std::string_view token : Base::Split(written, ' ')) {
            if (token.empty())
                continue;
            double length = 1;
            std::string_view pitches = token;
            if (const std::size_t colon = token.find(':'); colon != std::string_view::npos) {
                const Value parsed = ReadYaml(token.substr(colon + 1), notes->where().file);
                if (!parsed.isNumber() || parsed.AsNumber() <= 0)
                    notes->Fail(Base::Format("'{0}' has no length in beats after its colon", token));
                length = parsed.AsNumber();
                pitches = token.substr(0, colon);
            }
            // The small margin forgives rounding when fractional lengths are added up. Only the
            // written length counts here; the ringing tail is wrapped by PlayNote.
            if (at + length > beats + 1e-9)
                notes->Fail(Base::Format("these notes last longer than the score's {0} beats", beats));
            if (pitches != ".") {
                // The pitches of a chord share one start, and `at` moves on once for the whole
                // token. At tempo 120, "C4:2 E4+G4" starts C4 at sample 0 and both others at
                // sample 22050.
                for (const std::string_view pitch : Base::Split(pitches, '+'))
                    PlayNote(instrument, Frequency(pitch, *notes), length * beat,
                             static_cast<std::size_t>(at * beat * Rate), volume, samples, seed++);
            }
            at += length;
        }
    }
    return samples;
}

Engine::Data ClipData(const Samples& samples, float peak)
{
    float loudest = 0;
    for (const float sample : samples)
        loudest = std::max(loudest, std::abs(sample));
    // Quiet mixes are raised as well as loud ones lowered: a loudest sample of 1.6 and a peak of
    // 0.8 give a gain of 0.5. Silence keeps a gain of 0, which avoids dividing by zero.
    const float gain = loudest > 0 ? peak / loudest : 0;
    std::vector<std::int16_t> pcm;
    pcm.reserve(samples.size());
    for (const float sample : samples)
        pcm.push_back(static_cast<std::int16_t>(std::lround(std::clamp(sample * gain, -1.0f, 1.0f) * 32767)));
    return Engine::AudioClip(std::move(pcm), SoundRate, 1).ToData();
}

} // namespace Pack
