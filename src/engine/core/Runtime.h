#pragma once

#include "base/Delegate.h"
#include "base/Event.h"

namespace Engine {

class Node;
struct Registry;

// The places in a frame where a system can run, in order. The engine's own work lies between them:
//
//     what was fed to Input takes effect, scene loads, Input, { OnFixedUpdate, Physics } for each fixed step owed,
//     OnUpdate, repeating calls, routines, Tweens, Animation, OnLateUpdate, Cameras, destruction, Layout, Output,
//     EndOfFrame
//
// Drawing is not part of the frame: the window's loop draws after each Step.
enum class Phase { Input, Physics, Tweens, Animation, Cameras, Layout, Output, EndOfFrame };

// The frame loop and the life of the application. It needs no start: every service comes to life on first use, and
// ends with Base::ResetStatics. Main thread only.
class Runtime {
public:
    // The classes that content may name. Fill it before the first load (see RegisterEngine).
    static Registry& registry();

    // Runs one frame; `seconds` is the real time since the last one.
    static void Step(double seconds);

    // Runs `step`, guarded, in every frame until the statics are reset; within a phase, in the order added. A system
    // usually adds itself from the constructor of its state, so that one nobody uses costs nothing.
    static void AddSystem(Phase phase, Base::Delegate<void()> step);

    // Background

    // Tells components (OnPause), then listeners, and saves the preferences. Repeating the present state does nothing.
    static void SetPaused(bool paused);
    static bool isPaused();
    static Base::Event<bool>& onPause();

    // Tells listeners, then returns the heap's free pages to the system.
    static void NotifyLowMemory();
    static Base::Event<>& onLowMemory();
    // Returns the pages that the heap holds free to the system. A load frees much of what it used (the bytes that
    // assets were made from, passing copies), and the allocator otherwise keeps those pages resident for the rest of
    // the game; call it once a load is over.
    static void ReleaseFreeMemory();

    // Quitting

    // Asks whoever runs the loop to call Quit after this frame.
    static void RequestQuit();
    static bool isQuitRequested();
    // Tells components (OnQuit) and listeners, destroys every node with its hooks, and saves the preferences. Call it
    // between frames. Resetting the statics without it frees the nodes but runs no hook, as if the process were killed.
    static void Quit();
    static bool isQuitting();
    static Base::Event<>& onQuit();
    // Quit destroys this node first, while everything else still exists.
    static void DestroyFirstOnQuit(Node& node);

    // Wishes that the window's loop honours

    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    static bool keepsScreenAwake();
    static void SetKeepScreenAwake(bool keepAwake);

    // While any is held, as behind a loading screen, the window's loop runs frames one after another without waiting
    // and draws at most one picture in BusyDrawInterval seconds, so that work done a step a frame is not held up by
    // drawing. One released after the statics were reset only lowers the count towards 0.
    class BusyFrames {
    public:
        BusyFrames();
        ~BusyFrames();
        BusyFrames(const BusyFrames&) = delete;
        BusyFrames& operator=(const BusyFrames&) = delete;
    };
    static constexpr double BusyDrawInterval = 0.5;
    static bool isBusy();

    // While any is held, busy frames draw no picture at all and the last one stays on the screen: for stretches in
    // which a loading screen has nothing new to show and only the work behind it changes. Counted like BusyFrames.
    class HeldPictures {
    public:
        HeldPictures();
        ~HeldPictures();
        HeldPictures(const HeldPictures&) = delete;
        HeldPictures& operator=(const HeldPictures&) = delete;
    };
    static bool arePicturesHeld();
};

} // namespace Engine
