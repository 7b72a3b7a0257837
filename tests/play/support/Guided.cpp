#include "play/support/Guided.h"

#include "play/support/WalkMap.h"

#include "app/GameLauncher.h"
#include "engine/canvas/Label.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "kernel/GameWorld.h"
#include "kernel/IKernel.h"
#include "logic/TaskModule.h"
#include "screens/BuildingLabels.h"
#include "screens/WorldDesc.h"
#include "shell/LocalHelper.h"
#include "world/buildings/BuildingTrigger.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>

namespace Play {

namespace {

// The opening stretch of a game, in which a player should never wait long for a step of the chain.
constexpr double OpeningSeconds = 20 * 60;
// How long a player stands where the arrow pointed before they look at the card again.
constexpr double StandSeconds = 8;
// How many buttons a player tries on a screen before they leave it.
constexpr int TapsOnAScreen = 6;

constexpr std::string_view CardPath = "TaskPage/Card";

// Names a player takes for a way out of a screen: they close it when none of its other buttons helps.
constexpr std::array<std::string_view, 9> WayOut = {"Close", "CloseBtn", "Dim", "Mask",   "Cancel",
                                                    "Back",  "Ok",       "OK",  "Receive"};

std::string_view LastName(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == path.npos ? path : path.substr(slash + 1);
}

bool IsWayOut(std::string_view path)
{
    return std::ranges::find(WayOut, LastName(path)) != WayOut.end();
}

// The purse on a screen shows what the player has; it is no step of a task.
bool IsPurse(std::string_view path)
{
    return path.find("/CurrencyPage/") != std::string_view::npos;
}

// The words of a text in small letters; labels keep their words together with no-break spaces.
std::vector<std::string> Words(std::string_view text)
{
    constexpr std::string_view NoBreakSpace = "\xC2\xA0";
    std::string spaced(text);
    for (std::size_t at = spaced.find(NoBreakSpace); at != std::string::npos; at = spaced.find(NoBreakSpace, at))
        spaced.replace(at, NoBreakSpace.size(), " ");
    std::vector<std::string> words;
    std::string word;
    for (const char letter : spaced + ' ') {
        const auto c = static_cast<unsigned char>(letter);
        if (std::isalpha(c) || c >= 0x80) {
            word += static_cast<char>(std::tolower(c));
            continue;
        }
        if (word.size() >= 4)
            words.push_back(word);
        word.clear();
    }
    return words;
}

// How many words of four letters or more the two texts share.
int SharedWords(std::string_view a, std::string_view b)
{
    const std::vector<std::string> theirs = Words(b);
    int shared = 0;
    for (const std::string& word : Words(a))
        shared += std::ranges::find(theirs, word) != theirs.end() ? 1 : 0;
    return shared;
}

// The texts shown in a node and under it, joined by " | ".
std::string ShownTexts(const Engine::Node& node)
{
    std::string texts;
    for (const Engine::Label* label : node.GetComponentsInChildren<Engine::Label>()) {
        if (label->text().empty())
            continue;
        if (!texts.empty())
            texts += " | ";
        texts += label->text();
    }
    return texts;
}

struct Mark {
    int id = 0;
    int state = 0;
    int progress = 0;
    bool operator==(const Mark&) const = default;
};

class Guide {
public:
    Guide(PlayGame& game, const AutoplayOptions& options, GuidedFigures& figures, std::filesystem::path shots)
        : m_Game(game), m_Options(options), m_Figures(figures), m_Shots(std::move(shots))
    {}

    bool Run(double seconds, std::string& why);
    void Summary();

private:
    // ---- Time and measure
    void Wait(double seconds);
    void Observe();
    Mark Measure() const;
    void NoteWait();
    void Milestone(const std::string& text);
    void Trace(const std::string& text);
    // Keeps a picture of what the player sees now, named by the game time and what changed.
    void Picture(std::string_view what);

    // ---- What the screen shows
    const Engine::Node* Card() const;
    std::string CardText() const;
    bool CardDone() const;
    // The world point under the task arrow, while it shows.
    std::optional<Engine::Vec3> Arrow() const;
    std::vector<std::string> Toasts() const;
    Engine::Vec3 PlayerAt() const;

    // ---- What the player does
    bool TapNode(const Engine::Node& node);
    void Go(Engine::Vec3 target, float reach);
    // Stands where they are, tapping a bubble that pops up there, until the card changes or the time is up.
    void Stand();
    // Whether the player stands on the spot in front of a building that pops up its bubble.
    bool OnUsePad() const;
    // Taps a bubble that shows over the yard; whether a screen opened.
    bool TapBubble();
    // What the open screens show, to tell whether a tap did something.
    std::string ScreenTexts() const;
    void PlayScreens();

    PlayGame& m_Game;
    const AutoplayOptions& m_Options;
    GuidedFigures& m_Figures;
    std::filesystem::path m_Shots;
    int m_ShotCount = 0;
    std::vector<std::string> m_LastScreens;
    WalkMap m_Paths;
    double m_Played = 0;
    double m_LastClock = 0;
    double m_LastMoveAt = 0;
    Mark m_LastMark;
    std::set<std::string> m_ToastsSeen;
    // The toasts seen since the card was last tapped: what the game told the player to do first.
    std::vector<std::string> m_Told;
    std::set<std::string> m_ScreensSeen;
    std::string m_LastCard;
};

// ---- Time and measure

void Guide::Wait(double seconds)
{
    m_Game.Wait(seconds);
    Observe();
}

Mark Guide::Measure() const
{
    DruneEngine::GameWorld* world = Brell::GameLauncher::gameWorld();
    const Brell::TaskModule* tasks = world ? world->kernel().GetModule<Brell::TaskModule>() : nullptr;
    return tasks ? Mark{tasks->GetTaskId(), tasks->GetTaskState(), tasks->GetTaskProgress()} : Mark{};
}

void Guide::Observe()
{
    const double clock = Engine::Time::time();
    if (clock >= m_LastClock)
        m_Played += clock - m_LastClock;
    m_LastClock = clock;
    const Mark mark = Measure();
    if (!(mark == m_LastMark)) {
        if (mark.id == m_LastMark.id && mark.state == static_cast<int>(Brell::TaskState::Completed) &&
            m_LastMark.state == static_cast<int>(Brell::TaskState::Executing)) {
            ++m_Figures.tasks;
            if (m_Played <= OpeningSeconds)
                ++m_Figures.openingTasks;
            Milestone(fmt::format("task {} finished", mark.id));
        }
        NoteWait();
        m_LastMark = mark;
        m_LastMoveAt = m_Played;
    }
    for (const std::string& toast : Toasts()) {
        if (std::ranges::find(m_Told, toast) == m_Told.end())
            m_Told.push_back(toast);
        if (m_ToastsSeen.insert(toast).second) {
            Trace(fmt::format("toast: {}", toast));
            Picture("toast");
        }
    }
    // The card hides under a screen: the player remembers what it said.
    if (const std::string card = CardText(); !card.empty() && card != m_LastCard) {
        m_LastCard = card;
        Trace(fmt::format("card: {}", card));
        Picture("card");
    }
    if (const std::vector<std::string> screens = m_Game.Screens(); screens != m_LastScreens) {
        m_LastScreens = screens;
        if (!screens.empty())
            Picture(screens.back());
    }
}

void Guide::NoteWait()
{
    const double wait = std::min(m_Played, OpeningSeconds) - m_LastMoveAt;
    if (wait > m_Figures.longestOpeningWait) {
        m_Figures.longestOpeningWait = wait;
        m_Figures.longestWaitTask = m_LastMark.id;
    }
}

void Guide::Milestone(const std::string& text)
{
    if (!m_Options.milestones)
        return;
    const int whole = static_cast<int>(m_Played);
    *m_Options.milestones << fmt::format("[{:>3}:{:02}] {}\n", whole / 60, whole % 60, text);
    m_Options.milestones->flush();
}

void Guide::Picture(std::string_view what)
{
    if (m_Shots.empty())
        return;
    const int whole = static_cast<int>(m_Played);
    const std::filesystem::path file =
        m_Shots / fmt::format("{:03}_{:02}m{:02}s_{}.png", ++m_ShotCount, whole / 60, whole % 60, what);
    std::string why;
    if (!m_Game.Shot(file, why))
        Trace(fmt::format("no picture {}: {}", file.string(), why));
}

void Guide::Trace(const std::string& text)
{
    if (m_Options.trace)
        *m_Options.trace << fmt::format("[{:>7.1f}]   {}\n", m_Played, text);
}

// ---- What the screen shows

const Engine::Node* Guide::Card() const
{
    const Engine::Node* card = Engine::Scenes::Find(CardPath);
    return card && card->activeInHierarchy() ? card : nullptr;
}

std::string Guide::CardText() const
{
    const Engine::Node* card = Card();
    const Engine::Node* text = card ? card->Find("Text") : nullptr;
    const Engine::Label* label = text ? text->GetComponent<Engine::Label>() : nullptr;
    return label ? label->text() : std::string();
}

bool Guide::CardDone() const
{
    const Engine::Node* card = Card();
    const Engine::Node* done = card ? card->Find("Done") : nullptr;
    return done && done->activeInHierarchy();
}

std::optional<Engine::Vec3> Guide::Arrow() const
{
    for (const Brell::WorldPosGuide* guide : Engine::Scenes::FindComponents<Brell::WorldPosGuide>()) {
        if (guide->node().activeInHierarchy())
            return guide->worldPosition();
    }
    return std::nullopt;
}

std::vector<std::string> Guide::Toasts() const
{
    std::vector<std::string> toasts;
    if (const Engine::Node* panel = m_Game.PanelRoot("FloatMessagePanel")) {
        for (const Engine::Label* label : panel->GetComponentsInChildren<Engine::Label>()) {
            if (!label->text().empty())
                toasts.push_back(label->text());
        }
    }
    return toasts;
}

Engine::Vec3 Guide::PlayerAt() const
{
    DruneEngine::GameWorld* world = Brell::GameLauncher::gameWorld();
    const DruneEngine::ObjectID player = world ? world->kernel().GetMainPlayer() : DruneEngine::ObjectID();
    return player.isZero() ? Engine::Vec3(0) : Brell::LocalHelper::GetPosition(player);
}

// ---- What the player does

bool Guide::TapNode(const Engine::Node& node)
{
    std::string why;
    if (m_Game.Tap(node, why))
        return true;
    Trace(fmt::format("could not tap {}: {}", node.path(), why));
    return false;
}

void Guide::Go(Engine::Vec3 target, float reach)
{
    constexpr int Attempts = 3;
    std::string why;
    if (WalkAround(m_Game, m_Paths, Engine::Vec2(target.x, target.z), why, reach, Attempts, [this] { Observe(); }))
        return;
    const Engine::Vec3 at = PlayerAt();
    Trace(fmt::format("stopped at ({:.1f}, {:.1f}) short of ({:.1f}, {:.1f})", at.x, at.z, target.x, target.z));
}

bool Guide::TapBubble()
{
    for (Brell::UpgradeDesc* bubble : Engine::Scenes::FindComponents<Brell::UpgradeDesc>()) {
        if (!bubble->node().activeInHierarchy() || !m_Game.IsFree(bubble->node().path()))
            continue;
        std::string why;
        if (!m_Game.Tap(bubble->node(), why))
            continue;
        Wait(0.6);
        if (!m_Game.Screens().empty())
            return true;
    }
    return false;
}

bool Guide::OnUsePad() const
{
    // The painted spot in front of a building where its bubble pops up.
    const Engine::Vec3 at = PlayerAt();
    for (const Brell::BuildingTrigger* trigger : Engine::Scenes::FindComponents<Brell::BuildingTrigger>()) {
        const Engine::Node& pad = trigger->node();
        const Engine::Vec3 spot = pad.position();
        if (pad.name() == "MainTrigger" && glm::length(Engine::Vec2(spot.x - at.x, spot.z - at.z)) < 1.6f)
            return true;
    }
    return false;
}

void Guide::Stand()
{
    const std::string card = CardText();
    for (double stood = 0; stood < StandSeconds; stood += 0.5) {
        // A bubble is tapped where the player stands on a building's spot, not where they only pass it.
        if (OnUsePad() && TapBubble()) {
            PlayScreens();
            return;
        }
        Wait(0.5);
        if (CardText() != card || CardDone())
            return;
    }
}

std::string Guide::ScreenTexts() const
{
    std::string texts;
    for (const std::string& screen : m_Game.Screens()) {
        if (const Engine::Node* root = m_Game.PanelRoot(screen))
            texts += screen + ": " + ShownTexts(*root) + "\n";
    }
    return texts;
}

void Guide::PlayScreens()
{
    // What the player goes by: the card they read before the screen covered it, and the toasts that told them more
    // since they last tapped it, which count twice.
    std::string told = m_LastCard;
    std::string toasts;
    for (const std::string& toast : m_Told)
        toasts += toast + " ";
    std::set<std::string> tried;
    for (int tap = 0; tap < TapsOnAScreen; ++tap) {
        const std::vector<std::string> screens = m_Game.Screens();
        if (screens.empty())
            return;
        // The buttons a press reaches now on the open screens.
        std::vector<std::pair<const Engine::Node*, std::string>> buttons;
        for (const std::string& path : m_Game.TapHandlers()) {
            if (path.find("/MainPanel/") != std::string::npos || !m_Game.IsFree(path))
                continue;
            if (const Engine::Node* node = Engine::Scenes::Find(path))
                buttons.emplace_back(node, path);
        }
        if (m_ScreensSeen.insert(fmt::format("{}", fmt::join(screens, ","))).second) {
            for (const auto& [node, path] : buttons)
                Trace(fmt::format("screen {}: button {} [{}] in [{}]", fmt::join(screens, ","), path, ShownTexts(*node),
                                  node->parent() ? ShownTexts(*node->parent()) : std::string()));
        }
        // The button whose row, or the part of the screen that holds it, shares the most words with what the player
        // was told. Only the best match is tried, and its ties: a button that matches less does some other thing.
        const auto score = [&](const Engine::Node& node) {
            // What the button itself says counts twice: it stands in its row too.
            const std::string own = ShownTexts(node);
            const std::string row = ShownTexts(node.parent() ? *node.parent() : node);
            return SharedWords(own, told) + SharedWords(row, told) +
                   2 * (SharedWords(own, toasts) + SharedWords(row, toasts));
        };
        int best = 0;
        for (const auto& [node, path] : buttons) {
            if (!IsWayOut(path) && !IsPurse(path))
                best = std::max(best, score(*node));
        }
        const Engine::Node* choice = nullptr;
        for (const auto& [node, path] : buttons) {
            if (best > 0 && !choice && !tried.contains(path) && !IsWayOut(path) && !IsPurse(path) &&
                score(*node) == best)
                choice = node;
        }
        if (best > 0 && !choice)
            break;
        // On a screen that names none of it, a button that says what it does before one that only shows a picture.
        for (const bool worded : {true, false}) {
            for (const auto& [node, path] : buttons) {
                if (choice)
                    break;
                if (!tried.contains(path) && !IsWayOut(path) && !IsPurse(path) &&
                    (!worded || !Words(ShownTexts(*node)).empty()))
                    choice = node;
            }
        }
        if (!choice)
            break;
        tried.insert(choice->path());
        Trace(fmt::format("taps {} [{}], {} for \"{}\" and \"{}\"", choice->path(), ShownTexts(*choice), best, told,
                          toasts));
        const std::string before = ScreenTexts();
        TapNode(*choice);
        Wait(0.8);
        // A screen that opened on top is played in turn; one whose texts moved has done its step, and the player
        // looks at the card again.
        if (m_Game.Screens() != screens) {
            tried.clear();
            continue;
        }
        if (ScreenTexts() != before)
            break;
    }
    std::string ignored;
    m_Game.LeaveScreens(ignored);
}

bool Guide::Run(double seconds, std::string& why)
{
    m_LastClock = Engine::Time::time();
    m_LastMark = Measure();
    Observe();
    while (m_Played < seconds) {
        const double roundStart = m_Played;
        if (!m_Game.Healthy(why))
            return false;
        if (!m_Game.isRunning()) {
            why = "the game is not running";
            return false;
        }
        if (!m_Game.Screens().empty()) {
            PlayScreens();
        } else if (const Engine::Node* card = Card(); !card) {
            // No card: the chain is over, or the page has not come yet.
            if (Measure().state == static_cast<int>(Brell::TaskState::Received) && m_Played > 5) {
                Milestone("the chain is finished");
                return true;
            }
            Wait(1);
        } else if (CardDone()) {
            Trace("claims the reward");
            TapNode(*card);
            Wait(1);
        } else {
            m_Told.clear();
            TapNode(*card);
            Wait(0.3);
            if (const std::optional<Engine::Vec3> arrow = Arrow()) {
                const Engine::Vec3 at = PlayerAt();
                Trace(fmt::format("arrow at ({:.1f}, {:.1f}), player at ({:.1f}, {:.1f})", arrow->x, arrow->z, at.x,
                                  at.z));
                Picture("arrow");
                Go(*arrow, 0.5f);
                Stand();
            } else {
                Trace("the card shows no arrow");
                Stand();
            }
        }
        if (m_Played == roundStart)
            Wait(0.5);
        if (m_Played - m_LastMoveAt > m_Options.stuckSeconds) {
            why = fmt::format("no step of the chain for {:.0f} s at task {}: \"{}\"", m_Played - m_LastMoveAt,
                              m_LastMark.id, CardText());
            return false;
        }
    }
    std::string ignored;
    m_Game.LeaveScreens(ignored);
    return m_Game.Healthy(why);
}

void Guide::Summary()
{
    NoteWait();
    Milestone(
        fmt::format("guided: {} tasks finished in the first {:.0f} minutes ({} in all), the longest wait {:.0f} s "
                    "(task {})",
                    m_Figures.openingTasks, OpeningSeconds / 60, m_Figures.tasks, m_Figures.longestOpeningWait,
                    m_Figures.longestWaitTask));
}

} // namespace

bool GuidedPlay(PlayGame& game, double seconds, std::string& why, const AutoplayOptions& options,
                GuidedFigures* figures, const std::filesystem::path& shots)
{
    if (!game.isReady()) {
        why = "the game is not playable";
        return false;
    }
    GuidedFigures local;
    Guide guide(game, options, figures ? *figures : local, shots);
    const bool played = guide.Run(seconds, why);
    guide.Summary();
    return played;
}

} // namespace Play
