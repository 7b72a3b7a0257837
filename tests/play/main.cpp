// Plays the game from a script, without a display: see play/support/Script.h.
//
//     playtest [--data DIR] [--package FILE] [--seed N] [--size WxH] [--fps N] [--crash-at K] [--sound FILE.wav]
//              SCRIPT                                                   (- reads standard input)
//     playtest --data DIR --make early|late                             (leaves that save in DIR, see Saves.h)
//
// With --crash-at K the process ends at once, as a kill would, right before the K-th call that changes or flushes a
// save or preference file (see engine/platform/PlayerFiles.h); a run that does not end so prints, last,
// "save calls: N" with the number of those calls it made.
//
// With --sound, what a player would hear is mixed into memory at 44,100 frames a second and written to that file as
// 32-bit floats, and one line on standard error gives its peak and loudness.

#include "base/Parse.h"
#include "engine/platform/PlayerFiles.h"
#include "play/support/Saves.h"
#include "play/support/Script.h"
#include "play/support/SoundMeter.h"
#include "support/Paths.h"

#include <cstdio>
#include <fstream>
#include <iostream>

namespace {

int Usage(const char* fault)
{
    std::fprintf(stderr,
                 "playtest: %s\nusage: playtest [--data DIR] [--package FILE] [--seed N] [--size WxH] [--fps N] "
                 "[--crash-at K] [--sound FILE.wav] SCRIPT\n"
                 "       playtest --data DIR --make early|late\n",
                 fault);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    Play::Options options;
    options.packageFile = Testing::ProgramPath("assets.zip");
    std::string script;
    std::string make;
    std::string sound;
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        const bool hasValue = index + 1 < argc;
        if (argument == "--data" && hasValue) {
            options.dataFolder = argv[++index];
        } else if (argument == "--package" && hasValue) {
            options.packageFile = argv[++index];
        } else if (argument == "--seed" && hasValue) {
            const auto seed = Base::Parse<int>(argv[++index]);
            if (!seed)
                return Usage("--seed takes a whole number");
            options.seed = *seed;
        } else if (argument == "--crash-at" && hasValue) {
            const auto call = Base::Parse<std::uint64_t>(argv[++index]);
            if (!call || *call < 1)
                return Usage("--crash-at takes a number from 1");
            Engine::PlayerFiles::SetCrashPoint(*call);
        } else if (argument == "--sound" && hasValue) {
            sound = argv[++index];
        } else if (argument == "--make" && hasValue) {
            make = argv[++index];
        } else if (argument == "--fps" && hasValue) {
            const auto fps = Base::Parse<int>(argv[++index]);
            if (!fps || *fps < 1 || *fps > 1000)
                return Usage("--fps takes a number from 1 to 1000");
            options.fps = *fps;
        } else if (argument == "--size" && hasValue) {
            const std::string_view size = argv[++index];
            const std::size_t cross = size.find('x');
            const auto width = Base::Parse<int>(size.substr(0, cross));
            const auto height = cross == size.npos ? std::nullopt : Base::Parse<int>(size.substr(cross + 1));
            if (!width || !height || *width < 1 || *height < 1)
                return Usage("--size takes WIDTHxHEIGHT");
            options.width = *width;
            options.height = *height;
        } else if (script.empty() && (argument == "-" || !argument.starts_with("--"))) {
            script = argument;
        } else {
            return Usage("unknown or incomplete option");
        }
    }
    if (!make.empty()) {
        if (options.dataFolder.empty() || !script.empty())
            return Usage("--make takes --data and no script");
        std::string why;
        if (Play::MakeSave(make, options.dataFolder, options.packageFile, why))
            return 0;
        std::fprintf(stderr, "playtest: the %s save: %s\n", make.c_str(), why.c_str());
        return 1;
    }
    if (script.empty())
        return Usage("no script");
    std::ifstream file;
    if (script != "-") {
        file.open(script);
        if (!file)
            return Usage("cannot read the script");
    }
    constexpr int SoundRate = 44100;
    Play::SoundRecording recording(SoundRate, 2);
    Play::SoundMeter meter(SoundRate, 2);
    if (!sound.empty()) {
        options.soundRate = SoundRate;
        options.onSound = [&](std::span<const float> samples) {
            recording.Add(samples);
            meter.Add(samples);
        };
    }
    bool passed = false;
    try {
        Play::PlayGame game(options);
        passed = Play::RunScript(script == "-" ? std::cin : file, game, std::cout);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "playtest: %s\n", error.what());
    }
    if (!sound.empty()) {
        std::fprintf(stderr,
                     "playtest: %.1f s of sound: peak %.2f dBFS at %.2f s, %lld samples over full scale, %.1f LUFS "
                     "integrated, %.1f LUFS in the loudest 400 ms\n",
                     meter.seconds(), Play::SoundMeter::Decibels(meter.peak()), meter.peakAt(),
                     static_cast<long long>(meter.over()), meter.integratedLoudness(), meter.momentaryMax());
        if (!recording.Write(sound)) {
            std::fprintf(stderr, "playtest: cannot write %s\n", sound.c_str());
            passed = false;
        }
    }
    std::cout << "save calls: " << Engine::PlayerFiles::callCount() << std::endl;
    return passed ? 0 : 1;
}
