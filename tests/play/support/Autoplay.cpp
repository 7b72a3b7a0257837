#include "play/support/Autoplay.h"
#include "play/support/WalkMap.h"

#include "app/GameLauncher.h"
#include "base/Text.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "kernel/GameWorld.h"
#include "kernel/IKernel.h"
#include "logic/BagModule.h"
#include "logic/BuildingDefine.h"
#include "logic/BuildingModule.h"
#include "logic/PubModule.h"
#include "logic/TaskModule.h"
#include "logic/YardLinks.h"
#include "screens/BuildingLabels.h"
#include "screens/BuildingUpgradePanel.h"
#include "shell/LocalHelper.h"
#include "tables/game/TDBuilding.h"
#include "tables/game/TDBuildingPub.h"
#include "tables/game/TDBuildingUpgrade.h"
#include "tables/game/TDTask.h"
#include "world/buildings/BuildingController.h"
#include "world/buildings/BuildingTrigger.h"
#include "world/roles/TreeController.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <queue>
#include <set>

namespace Play {

namespace {

using Brell::BuildingStateEnum;
using Brell::TaskType;
using DruneEngine::ObjectID;

// The store records of a building, as the scene names them.
constexpr std::string_view InRecord1 = "In_Store_Rec_1";
constexpr std::string_view InRecord2 = "In_Store_Rec_2";
constexpr std::string_view OutRecord = "Out_Store_Rec";

// How long a player stands on a spot at most, and how long the bag must stay the same before they walk on.
constexpr double MaxStandSeconds = 20;
constexpr double SettledSeconds = 1.5;
constexpr double ShunSeconds = 40;
// The opening stretch of a game, in which a player should never wait long for a step of the chain.
constexpr double PacingSeconds = 20 * 60;

constexpr std::array<std::string_view, 12> KindNames = {
    "none", "chop",     "carry",    "trash",   "building unlock", "building upgrade",
    "star", "strength", "level up", "recruit", "engineer",        "pub recruit level"};

std::string_view KindName(int kind)
{
    return kind >= 0 && kind < static_cast<int>(KindNames.size()) ? KindNames[kind] : "unknown kind";
}

float Distance(Engine::Vec3 a, Engine::Vec3 b)
{
    return glm::length(Engine::Vec2(a.x - b.x, a.z - b.z));
}

int ToInt(std::string_view text)
{
    text = Base::Trim(text);
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// "id,count;id,count"
std::vector<std::pair<std::string, std::int64_t>> ParseCost(std::string_view text)
{
    std::vector<std::pair<std::string, std::int64_t>> cost;
    for (std::string_view part : Base::Split(text, ';')) {
        const std::vector<std::string_view> fields = Base::Split(part, ',');
        if (fields.size() == 2 && !Base::Trim(fields[0]).empty())
            cost.emplace_back(std::string(Base::Trim(fields[0])), ToInt(fields[1]));
    }
    return cost;
}

DruneEngine::IKernel* Kernel()
{
    DruneEngine::GameWorld* world = Brell::GameLauncher::gameWorld();
    return world ? &world->kernel() : nullptr;
}

// One task as the bot sees it, to tell whether the chain moved.
struct TaskMark {
    int id = 0;
    int state = 0;
    int progress = 0;
    bool operator==(const TaskMark&) const = default;
};

class Bot {
public:
    Bot(PlayGame& game, const AutoplayOptions& options) : m_Game(game), m_Options(options) {}

    bool Run(double seconds, std::string& why);
    // A milestone line on the longest stretch without a step in the opening minutes.
    void Summary();

private:
    // ---- Time and observation
    void Wait(double seconds);
    void Observe();
    // The open parking space with payments waiting, which shows that a truck was sold there; 0 when none has.
    int SoldAt() const;
    void Milestone(const std::string& text);
    // Keeps the stretch that ends now when it is the longest in the opening minutes.
    void NoteGap();
    void Note(const std::string& text);

    // ---- Reading the game
    Brell::TaskModule* tasks() const;
    Brell::BagModule* bag() const;
    ObjectID player() const;
    Engine::Vec3 PlayerAt() const;
    int BagCount() const;
    int BagFree() const;
    std::int64_t Purse(std::string_view item) const;
    bool Affordable(std::string_view cost) const;
    bool IsActive(int uid) const;
    Brell::BuildingController* Site(int uid) const;
    const Engine::Node* Spot(int uid, std::string_view name) const;
    int Stock(int uid, std::string_view record) const;
    int Room(int uid, std::string_view record) const;
    // The record that a player takes `item` out of at that building, when it gives that item.
    std::optional<std::string_view> SourceRecord(int uid, std::string_view item) const;
    // The record that a player puts `item` into at that building, when it takes that item.
    std::optional<std::string_view> SinkRecord(int uid, std::string_view item) const;
    TaskMark Mark() const;

    // ---- A player's moves
    bool Go(Engine::Vec3 target, float reach);
    // Stands on the spot until the bag stops changing; whether the bag changed.
    bool StandOn(const Engine::Node& spot);
    bool Chop(std::string_view item);
    bool Deliver(std::optional<int> onlyTo = std::nullopt);
    bool Fetch(std::string_view item);
    // Logs from any store.
    bool FetchAny();
    // Carries an input of a factory that makes `item` into it from where the input lies; whether a walk was made.
    bool FeedMaker(std::string_view item);
    bool Trash();
    bool CollectPiles();
    void Earn();
    // Saving for `cost`: buys a cheap step that raises the yard's output first, as a player does while they wait,
    // then earns.
    void Save(std::string_view cost);
    // The cheapest next step of output that costs no more cash than `budget`.
    struct Growth {
        int uid = 0;
        int type = 0;
        std::int64_t cost = 0;
    };
    std::optional<Growth> CheapestGrowth(std::int64_t budget) const;
    bool OpenBubble(int uid, std::string_view panel);
    bool PressIn(std::string_view panel, std::initializer_list<std::string_view> names);
    // Whether the node at that path of the open panel shows.
    bool IsShown(std::string_view panel, std::string_view path) const;
    bool ClaimReward();

    // ---- The task kinds
    void PlayTask(const Brell::TDTask& task);
    void PlayCarry(std::string_view item, int uid);
    void PlayUnlock(int uid);
    void PlayUpgrade(int uid, int type);
    // The coin mint raises all its effects a level at a time, on a screen of its own.
    void PlayMint(int uid);
    void PlayStar(int uid);
    // An upgrade type and level that the building's next star asks for and that it lacks.
    std::optional<std::pair<int, int>> MissingForStar(int uid) const;
    void PlayRole();
    bool OpenPub();
    void PlayRecruit();
    void PlayEngineer();
    void PlayPubLevel();

    PlayGame& m_Game;
    const AutoplayOptions& m_Options;
    WalkMap m_Paths;
    mutable std::map<int, Base::Handle<Brell::BuildingController>> m_Sites;
    double m_Played = 0;
    double m_LastClock = 0;
    double m_RoundStart = -1;
    TaskMark m_LastMark;
    double m_LastMoveAt = 0;
    // What went wrong last with the current task, for the report when it stays stuck.
    std::string m_Blocker;
    std::string m_Traced;
    std::map<int, BuildingStateEnum> m_Buildings;
    bool m_SoldTruck = false;
    // Set while a step of output is bought on the way to a price, so that buying it saves no further.
    bool m_Investing = false;
    // The price saved for, and how much of the cash may still go to output on the way.
    std::string m_SavingFor;
    std::int64_t m_Allowance = 0;
    std::size_t m_NextEngineer = 0;
    // The longest stretch without a step of the chain, and the task it held up: within the opening minutes, and over
    // the whole game.
    struct Gap {
        double seconds = 0;
        int task = 0;
    };
    Gap m_LongestGap;
    Gap m_LongestGapOverall;
    // Trees that would not give way, until when they are left alone.
    std::map<const Brell::IMineable*, double> m_Shunned;
};

// ---- Time and observation

void Bot::Wait(double seconds)
{
    m_Game.Wait(seconds);
    Observe();
}

void Bot::Observe()
{
    const double clock = Engine::Time::time();
    if (clock >= m_LastClock)
        m_Played += clock - m_LastClock;
    m_LastClock = clock;
    const TaskMark mark = Mark();
    if (!(mark == m_LastMark)) {
        if (mark.id == m_LastMark.id && mark.state == static_cast<int>(Brell::TaskState::Completed) &&
            m_LastMark.state == static_cast<int>(Brell::TaskState::Executing)) {
            const Brell::TDTask* row = Brell::TDTaskTable::GetData(mark.id);
            Milestone(fmt::format("task {} finished ({})", mark.id, KindName(row ? row->type() : 0)));
        }
        if (mark.id != m_LastMark.id)
            m_Blocker.clear();
        NoteGap();
        m_LastMark = mark;
        m_LastMoveAt = m_Played;
    }
    Brell::BuildingModule& buildings = Brell::BuildingModule::S();
    for (const ObjectID building : buildings.allBuildingList()) {
        const int uid = Brell::BuildingModule::GetBuildingId(building);
        const BuildingStateEnum state = buildings.GetBuildingState(uid);
        const auto [known, added] = m_Buildings.try_emplace(uid, state);
        if (!added && known->second != state && state == BuildingStateEnum::Activated) {
            const Brell::TDBuilding* row = Brell::TDBuildingTable::GetData(uid);
            Milestone(fmt::format("building {} unlocked ({})", uid, row ? row->script() : "?"));
        }
        known->second = state;
    }
    if (m_SoldTruck)
        return;
    if (const int uid = SoldAt()) {
        m_SoldTruck = true;
        if (m_Options.figures)
            m_Options.figures->firstTruckSold = m_Played;
        Milestone(fmt::format("first truck sold (at parking space {})", uid));
    }
}

int Bot::SoldAt() const
{
    DruneEngine::IKernel* kernel = Kernel();
    if (!kernel)
        return 0;
    for (const int uid : OpenBuildings("ParkingSpace")) {
        const ObjectID space = Brell::BuildingObjectOf(uid);
        if (kernel->GetInt(space, "AccumulateCoinsCount") > 0 || kernel->GetInt(space, "AccumulateGemsCount") > 0)
            return uid;
    }
    return 0;
}

void Bot::NoteGap()
{
    // Only the part of a stretch that lies within the opening minutes counts for them.
    const double gap = std::min(m_Played, PacingSeconds) - m_LastMoveAt;
    if (gap > m_LongestGap.seconds)
        m_LongestGap = {gap, m_LastMark.id};
    const double overall = m_Played - m_LastMoveAt;
    if (overall > m_LongestGapOverall.seconds)
        m_LongestGapOverall = {overall, m_LastMark.id};
}

void Bot::Note(const std::string& text)
{
    if (m_Options.trace && m_Options.verbose)
        *m_Options.trace << fmt::format("[{:>7.1f}]   {}\n", m_Played, text);
}

void Bot::Milestone(const std::string& text)
{
    if (!m_Options.milestones)
        return;
    const int whole = static_cast<int>(m_Played);
    *m_Options.milestones << fmt::format("[{:>3}:{:02}] {}\n", whole / 60, whole % 60, text);
    m_Options.milestones->flush();
}

// ---- Reading the game

Brell::TaskModule* Bot::tasks() const
{
    DruneEngine::IKernel* kernel = Kernel();
    return kernel ? kernel->GetModule<Brell::TaskModule>() : nullptr;
}

Brell::BagModule* Bot::bag() const
{
    DruneEngine::IKernel* kernel = Kernel();
    return kernel ? kernel->GetModule<Brell::BagModule>() : nullptr;
}

ObjectID Bot::player() const
{
    DruneEngine::IKernel* kernel = Kernel();
    return kernel ? kernel->GetMainPlayer() : ObjectID();
}

Engine::Vec3 Bot::PlayerAt() const
{
    return player().isZero() ? Engine::Vec3(0) : Brell::LocalHelper::GetPosition(player());
}

int Bot::BagCount() const
{
    return bag() ? bag()->GetItemCount(player()) : 0;
}

int Bot::BagFree() const
{
    return bag() ? bag()->GetFreeSpaceCount(player()) : 0;
}

std::int64_t Bot::Purse(std::string_view item) const
{
    for (const auto& [id, amount] : m_Game.Currencies()) {
        if (id == item)
            return amount;
    }
    return 0;
}

bool Bot::Affordable(std::string_view cost) const
{
    return std::ranges::all_of(ParseCost(cost), [this](const auto& part) { return Purse(part.first) >= part.second; });
}

bool Bot::IsActive(int uid) const
{
    return Brell::BuildingModule::S().GetBuildingState(uid) == BuildingStateEnum::Activated;
}

Brell::BuildingController* Bot::Site(int uid) const
{
    if (const auto known = m_Sites.find(uid); known != m_Sites.end() && known->second)
        return known->second.get();
    for (Brell::BuildingController* site :
         Engine::Scenes::FindComponents<Brell::BuildingController>(Engine::Inactive::Include)) {
        m_Sites[site->UID()] = Base::Handle<Brell::BuildingController>(site);
    }
    const auto found = m_Sites.find(uid);
    return found != m_Sites.end() ? found->second.get() : nullptr;
}

const Engine::Node* Bot::Spot(int uid, std::string_view name) const
{
    const Brell::BuildingController* site = Site(uid);
    const Engine::Node* spot = site ? site->node().Find(name) : nullptr;
    return spot && spot->activeInHierarchy() ? spot : nullptr;
}

int Bot::Stock(int uid, std::string_view record) const
{
    int current = 0;
    int maximum = 0;
    Brell::BuildingModule::S().GetSpaceInfo(Brell::BuildingObjectOf(uid), record, current, maximum);
    return current;
}

int Bot::Room(int uid, std::string_view record) const
{
    int current = 0;
    int maximum = 0;
    Brell::BuildingModule::S().GetSpaceInfo(Brell::BuildingObjectOf(uid), record, current, maximum);
    return std::max(maximum - current, 0);
}

std::optional<std::string_view> Bot::SourceRecord(int uid, std::string_view item) const
{
    const Brell::TDBuilding* row = Brell::TDBuildingTable::GetData(uid);
    if (!row || item.empty())
        return std::nullopt;
    if (row->script() == "Store" && row->inStoreItem1() == item)
        return InRecord1;
    if (row->script() == "Factory" && row->outStoreItem() == item)
        return OutRecord;
    return std::nullopt;
}

std::optional<std::string_view> Bot::SinkRecord(int uid, std::string_view item) const
{
    const Brell::TDBuilding* row = Brell::TDBuildingTable::GetData(uid);
    if (!row || item.empty() || (row->script() != "Store" && row->script() != "Factory"))
        return std::nullopt;
    if (row->inStoreItem1() == item)
        return InRecord1;
    if (row->inStoreItem2() == item)
        return InRecord2;
    return std::nullopt;
}

TaskMark Bot::Mark() const
{
    const Brell::TaskModule* module = tasks();
    return module ? TaskMark{module->GetTaskId(), module->GetTaskState(), module->GetTaskProgress()} : TaskMark{};
}

// ---- A player's moves

bool Bot::Go(Engine::Vec3 target, float reach)
{
    constexpr int Attempts = 4;
    std::string why;
    if (WalkAround(m_Game, m_Paths, Engine::Vec2(target.x, target.z), why, reach, Attempts, [this] { Observe(); }))
        return true;
    const Engine::Vec3 at = PlayerAt();
    Note(
        fmt::format("could not reach ({:.1f}, {:.1f}) from ({:.1f}, {:.1f}): {}", target.x, target.z, at.x, at.z, why));
    return Distance(PlayerAt(), target) < reach;
}

bool Bot::StandOn(const Engine::Node& spot)
{
    if (!Go(spot.position(), 0.4f)) {
        Note(fmt::format("could not reach {}", spot.path()));
        return false;
    }
    const int start = BagCount();
    int last = start;
    double settled = 0;
    for (double stood = 0; stood < MaxStandSeconds && settled < SettledSeconds; stood += 0.5) {
        Wait(0.5);
        const int now = BagCount();
        settled = now == last ? settled + 0.5 : 0;
        last = now;
    }
    Note(fmt::format("stood on {}: bag {} -> {}", spot.path(), start, last));
    return last != start;
}

bool Bot::Chop(std::string_view item)
{
    if (BagFree() <= 0)
        return Deliver();
    const Engine::Vec3 at = PlayerAt();
    Brell::IMineable* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (Brell::IMineable* tree : Engine::Scenes::FindComponents<Brell::IMineable>()) {
        using State = Brell::IMineable::TreeStateEnum;
        if ((tree->state != State::Stand && tree->state != State::Fallen) || !tree->aiOwner.isZero())
            continue;
        if (const auto shunned = m_Shunned.find(tree); shunned != m_Shunned.end() && shunned->second > m_Played)
            continue;
        if (!item.empty() && tree->outputItemID() != item)
            continue;
        const float distance = Distance(at, tree->node().position());
        if (distance < best) {
            best = distance;
            nearest = tree;
        }
    }
    if (!nearest) {
        m_Blocker = item.empty() ? "no tree to chop" : fmt::format("no tree that gives {}", item);
        Wait(3);
        return false;
    }
    const Base::Handle<Brell::IMineable> tree(nearest);
    const Engine::Node* interact = nearest->GetTrsInteract();
    Go(interact ? interact->position() : nearest->node().position(), 1.2f);
    // The chop trigger works the trees in reach while the player stands. A tree that does not give way soon is left
    // for a while: the player walks to another one.
    using State = Brell::IMineable::TreeStateEnum;
    const State before = nearest->state;
    const int bagBefore = BagCount();
    for (double stood = 0; stood < 12 && BagFree() > 0; stood += 0.5) {
        Wait(0.5);
        if (!tree || tree->state == State::Stump || tree->state == State::Waiting)
            break;
        if (stood >= 4 && tree->state == before && BagCount() == bagBefore) {
            m_Shunned[tree.get()] = m_Played + ShunSeconds;
            break;
        }
    }
    return true;
}

bool Bot::Deliver(std::optional<int> onlyTo)
{
    Brell::BagModule* carried = bag();
    if (!carried || BagCount() == 0)
        return false;
    const std::string item = carried->GetTopItemID(player());
    // Factories first: they turn the goods into what the trucks buy.
    std::vector<int> sinks = OpenBuildings("Factory");
    for (const int uid : OpenBuildings("Store"))
        sinks.push_back(uid);
    for (const int uid : sinks) {
        if (onlyTo && uid != *onlyTo)
            continue;
        const std::optional<std::string_view> record = SinkRecord(uid, item);
        const Engine::Node* spot = Spot(uid, "ActiveRoot/InTrigger");
        if (record && spot && Room(uid, *record) > 0)
            return StandOn(*spot);
    }
    if (onlyTo)
        return false;
    return Trash();
}

bool Bot::Fetch(std::string_view item)
{
    for (const int uid : OpenBuildings()) {
        const std::optional<std::string_view> record = SourceRecord(uid, item);
        const Engine::Node* spot = Spot(uid, "ActiveRoot/OutTrigger");
        if (record && spot && Stock(uid, *record) > 0)
            return StandOn(*spot);
    }
    return false;
}

bool Bot::FetchAny()
{
    for (const int uid : OpenBuildings("Store")) {
        const Brell::TDBuilding* row = Brell::TDBuildingTable::GetData(uid);
        if (row && Fetch(row->inStoreItem1()))
            return true;
    }
    return false;
}

bool Bot::FeedMaker(std::string_view item)
{
    for (const int uid : OpenBuildings("Factory")) {
        const Brell::TDBuilding* row = Brell::TDBuildingTable::GetData(uid);
        if (!row || row->outStoreItem() != item)
            continue;
        for (const auto& [input, record] :
             {std::pair{row->inStoreItem1(), InRecord1}, std::pair{row->inStoreItem2(), InRecord2}}) {
            if (input.empty() || Room(uid, record) == 0)
                continue;
            Brell::BagModule* carried = bag();
            if ((carried && carried->GetItemNum(player(), input) > 0 && carried->GetTopItemID(player()) == input) ||
                Fetch(input)) {
                m_Blocker =
                    fmt::format("no open building has {} to take out: feeding building {} that makes it", item, uid);
                Deliver(uid);
                return true;
            }
        }
    }
    return false;
}

bool Bot::Trash()
{
    const Engine::Vec3 at = PlayerAt();
    const Engine::Node* nearest = nullptr;
    for (const int uid : OpenBuildings("TrashCan")) {
        const Engine::Node* spot = Spot(uid, "ActiveRoot/MainTrigger");
        if (spot && (!nearest || Distance(at, spot->position()) < Distance(at, nearest->position())))
            nearest = spot;
    }
    if (!nearest) {
        m_Blocker = "no trash can is open";
        return false;
    }
    return StandOn(*nearest);
}

bool Bot::CollectPiles()
{
    DruneEngine::IKernel* kernel = Kernel();
    if (!kernel)
        return false;
    bool collected = false;
    for (const int uid : OpenBuildings("ParkingSpace")) {
        const ObjectID space = Brell::BuildingObjectOf(uid);
        for (const auto& [count, pile] : {std::pair{"AccumulateCoinsCount", "ActiveRoot/Point001"},
                                          std::pair{"AccumulateGemsCount", "ActiveRoot/Point002"}}) {
            const Engine::Node* spot = Spot(uid, pile);
            if (spot && kernel->GetInt(space, count) > 0) {
                Go(spot->position(), 0.5f);
                Wait(1);
                collected = true;
            }
        }
    }
    for (const int uid : OpenBuildings("CoinsFactory")) {
        const Engine::Node* spot = Spot(uid, "ActiveRoot/CurrencyArea");
        if (spot && kernel->GetInt(Brell::BuildingObjectOf(uid), "CoinOutNumberTimes") > 0) {
            Go(spot->position(), 0.5f);
            Wait(1);
            collected = true;
        }
    }
    return collected;
}

void Bot::Earn()
{
    if (CollectPiles())
        return;
    if (BagCount() > 0 && Deliver())
        return;
    // Feed a hungry factory from its sources.
    for (const int uid : OpenBuildings("Factory")) {
        const Brell::TDBuilding* row = Brell::TDBuildingTable::GetData(uid);
        if (!row)
            continue;
        for (const auto& [item, record] :
             {std::pair{row->inStoreItem1(), InRecord1}, std::pair{row->inStoreItem2(), InRecord2}}) {
            if (!item.empty() && Room(uid, record) > 0 && Fetch(item)) {
                Deliver(uid);
                return;
            }
        }
    }
    // Fill a store with logs.
    for (const int uid : OpenBuildings("Store")) {
        const Brell::TDBuilding* row = Brell::TDBuildingTable::GetData(uid);
        if (row && Room(uid, InRecord1) > 0) {
            Chop(row->inStoreItem1());
            if (BagFree() <= 0)
                Deliver();
            return;
        }
    }
    Wait(5);
}

std::optional<Bot::Growth> Bot::CheapestGrowth(std::int64_t budget) const
{
    // What raises the yard's output: cash income, workers and machine speed, and at the trade center the forklifts'
    // loads and speed. A higher order price only makes each truck wait for more goods.
    constexpr std::array<int, 5> Types = {1008, 1003, 1001, 1004, 1006};
    std::optional<Growth> cheapest;
    for (const std::string_view script : {"Store", "Factory", "ForkliftFactory"}) {
        const bool trade = script == "ForkliftFactory";
        for (const int uid : OpenBuildings(script)) {
            const Brell::TDBuilding* row = Brell::TDBuildingTable::GetData(uid);
            if (!row || row->lvUpgradeID() == 0)
                continue;
            const ObjectID building = Brell::BuildingObjectOf(uid);
            for (const int type : Types) {
                if ((type == 1004 || type == 1006) != trade && type != 1008)
                    continue;
                const int level =
                    Brell::BuildingModule::S().GetUpgradeTypeLevel(building, static_cast<Brell::PropType>(type));
                const Brell::TDBuildingUpgrade* step =
                    Brell::TDBuildingUpgradeTable::GetData(row->lvUpgradeID(), type, level);
                if (!step || !Brell::TDBuildingUpgradeTable::GetData(row->lvUpgradeID(), type, level + 1))
                    continue;
                const std::vector<std::pair<std::string, std::int64_t>> cost = ParseCost(step->upgradeCost());
                if (cost.size() != 1 || cost.front().first != "ItemCash" || cost.front().second > budget ||
                    (cheapest && cost.front().second >= cheapest->cost))
                    continue;
                cheapest = Growth{uid, type, cost.front().second};
            }
        }
    }
    return cheapest;
}

void Bot::Save(std::string_view cost)
{
    // A player waiting for a price spends some of the wait on steps of output that pay back: up to a quarter of the
    // price in all, or, when cash is not what they wait for, up to half of the cash in the purse.
    if (m_SavingFor != cost) {
        m_SavingFor = std::string(cost);
        std::int64_t price = 0;
        for (const auto& [item, count] : ParseCost(cost)) {
            if (item == "ItemCash")
                price = count;
        }
        m_Allowance = price > 0 ? price / 4 : Purse("ItemCash") / 2;
    }
    if (!m_Investing) {
        if (const std::optional<Growth> growth = CheapestGrowth(std::min(m_Allowance, Purse("ItemCash")))) {
            m_Investing = true;
            const std::string blocker = m_Blocker;
            Note(fmt::format("while saving, raising upgrade {} of building {}", growth->type, growth->uid));
            PlayUpgrade(growth->uid, growth->type);
            m_Allowance -= growth->cost;
            m_Blocker = blocker;
            m_Investing = false;
            std::string ignored;
            m_Game.LeaveScreens(ignored);
            return;
        }
    }
    Earn();
}

bool Bot::IsShown(std::string_view panel, std::string_view path) const
{
    const Engine::Node* root = m_Game.PanelRoot(panel);
    const Engine::Node* node = root ? root->Find(path) : nullptr;
    return node && node->activeInHierarchy();
}

bool Bot::OpenBubble(int uid, std::string_view panel)
{
    const std::vector<std::string> open = m_Game.Screens();
    if (std::ranges::find(open, panel) != open.end())
        return true;
    std::string ignored;
    m_Game.LeaveScreens(ignored);
    const Engine::Node* trigger = Spot(uid, "ActiveRoot/MainTrigger");
    if (!trigger) {
        m_Blocker = fmt::format("building {} has no main trigger to walk into", uid);
        return false;
    }
    // The bubble floats over the building, and the HUD may cover it: a player shuffles about in the trigger until it
    // shows free of the HUD.
    std::string refused = "no bubble is shown";
    for (const Engine::Vec2& offset : {Engine::Vec2(0, 0), Engine::Vec2(0, 0.5f), Engine::Vec2(-0.8f, 0.5f),
                                       Engine::Vec2(0.8f, 0.5f), Engine::Vec2(0, -0.5f)}) {
        Go(trigger->position() + Engine::Vec3(offset.x, 0, offset.y), 0.3f);
        Wait(0.6);
        for (Brell::UpgradeDesc* bubble : Engine::Scenes::FindComponents<Brell::UpgradeDesc>()) {
            if (!m_Game.Tap(bubble->node(), refused))
                continue;
            Wait(0.6);
            const std::vector<std::string> now = m_Game.Screens();
            if (std::ranges::find(now, panel) != now.end())
                return true;
            m_Game.LeaveScreens(ignored);
        }
    }
    m_Blocker = fmt::format("the bubble of building {} opened no {}: {}", uid, panel, refused);
    return false;
}

bool Bot::PressIn(std::string_view panel, std::initializer_list<std::string_view> names)
{
    const Engine::Node* root = m_Game.PanelRoot(panel);
    if (!root) {
        m_Blocker = fmt::format("{} is not open", panel);
        return false;
    }
    std::string why = "there is no such node";
    for (const std::string_view name : names) {
        const Engine::Node* button = root->Find(name);
        if (!button)
            button = root->FindDescendant(name);
        if (button && m_Game.Tap(*button, why)) {
            Wait(0.6);
            return true;
        }
    }
    m_Blocker = fmt::format("{} shows none of its buttons {}: {}", panel, fmt::join(names, ", "), why);
    return false;
}

bool Bot::ClaimReward()
{
    const Engine::Node* card = Engine::Scenes::Find("TaskPage/Card");
    std::string why;
    if (!card || !m_Game.Tap(*card, why)) {
        m_Blocker = fmt::format("the reward could not be claimed on the task page: {}", card ? why : "no card");
        return false;
    }
    Wait(1);
    return true;
}

// ---- The task kinds

void Bot::PlayTask(const Brell::TDTask& task)
{
    const std::string target = task.target();
    const std::vector<std::string_view> fields = Base::Split(target, ',');
    const auto number = [&](std::size_t index) { return index < fields.size() ? ToInt(fields[index]) : 0; };
    switch (static_cast<TaskType>(task.type())) {
    case TaskType::Chop:
        if (BagFree() <= 0)
            Deliver();
        else
            Chop("");
        break;
    case TaskType::Carry: PlayCarry(fields.empty() ? std::string_view() : Base::Trim(fields[0]), number(2)); break;
    case TaskType::Trash:
        if (BagCount() > 0)
            Trash();
        else if (!FetchAny())
            Chop("");
        break;
    case TaskType::BuildingUnlock: PlayUnlock(number(0)); break;
    case TaskType::BuildingUpgrade: PlayUpgrade(number(0), number(1)); break;
    case TaskType::BuildingUpStar: PlayStar(number(0)); break;
    case TaskType::Strength:
    case TaskType::LevelUp: PlayRole(); break;
    case TaskType::Recruit: PlayRecruit(); break;
    case TaskType::Engineer: PlayEngineer(); break;
    case TaskType::PubRecruitLevel: PlayPubLevel(); break;
    case TaskType::None:
        m_Blocker = "the task has no kind";
        Wait(5);
        break;
    }
}

void Bot::PlayCarry(std::string_view item, int uid)
{
    const std::optional<std::string_view> record = SinkRecord(uid, item);
    if (!record || !IsActive(uid)) {
        m_Blocker = fmt::format("building {} is not open or takes no {}", uid, item);
        Earn();
        return;
    }
    Brell::BagModule* carried = bag();
    if (carried && carried->GetItemNum(player(), item) > 0) {
        if (carried->GetTopItemID(player()) != item) {
            // Other goods on top come off first.
            Deliver();
            return;
        }
        // A full store counts the try as the whole delivery; a full factory has to work some off first.
        const Brell::TDBuilding* target = Brell::TDBuildingTable::GetData(uid);
        if (Room(uid, *record) == 0 && target && target->script() != "Store") {
            m_Blocker = fmt::format("building {} has no room for {}", uid, item);
            Wait(5);
            return;
        }
        if (const Engine::Node* spot = Spot(uid, "ActiveRoot/InTrigger"))
            StandOn(*spot);
        return;
    }
    if (BagCount() > 0 && BagFree() == 0) {
        Deliver();
        return;
    }
    const Brell::TDBuilding* row = Brell::TDBuildingTable::GetData(uid);
    // Logs for a store come from its grove; anything else from a building that gives it.
    if (row && row->script() == "Store") {
        Chop(item);
        return;
    }
    if (Fetch(item))
        return;
    // An empty store: the logs come straight from the grove then.
    const bool fromTrees =
        std::ranges::any_of(Engine::Scenes::FindComponents<Brell::IMineable>(),
                            [&](const Brell::IMineable* tree) { return tree->outputItemID() == item; });
    if (fromTrees) {
        Chop(item);
        return;
    }
    // None is made yet: a player brings the mill its inputs rather than wait for its own workers.
    if (FeedMaker(item))
        return;
    m_Blocker = fmt::format("no open building has {} to take out", item);
    Earn();
}

void Bot::PlayUnlock(int uid)
{
    const Brell::TDBuilding* row = Brell::TDBuildingTable::GetData(uid);
    if (!row) {
        m_Blocker = fmt::format("building {} has no row", uid);
        Wait(5);
        return;
    }
    if (Brell::BuildingModule::S().GetBuildingState(uid) == BuildingStateEnum::Hidden) {
        m_Blocker = fmt::format("building {} is not shown yet", uid);
        Earn();
        return;
    }
    // Goes to pay only with the whole rest of the price in the purse, so that one walk does it.
    for (const auto& [item, count] : ParseCost(row->unlockCost())) {
        const std::int64_t paid = Brell::BuildingModule::S().GetUnlockNeedCurrentValue(uid, item);
        if (Purse(item) < count - paid) {
            m_Blocker = fmt::format("saving for building {}: {} {} of {}", uid, Purse(item), item, count - paid);
            Save(row->unlockCost());
            return;
        }
    }
    const Brell::BuildingController* site = Site(uid);
    const Engine::Node* lockRoot = site ? site->lockRoot() : nullptr;
    const Brell::BuildingTrigger* lock =
        lockRoot ? lockRoot->GetComponentInChildren<Brell::BuildingTrigger>() : nullptr;
    if (!lock) {
        m_Blocker = fmt::format("building {} shows no lock area", uid);
        Wait(5);
        return;
    }
    Go(lock->node().position(), 0.5f);
    for (double stood = 0; stood < MaxStandSeconds && !IsActive(uid); stood += 0.5)
        Wait(0.5);
    if (!IsActive(uid))
        m_Blocker = fmt::format("stood in the lock area of building {} and it stayed locked", uid);
    else
        m_Blocker = fmt::format("building {} is open, and its task still runs", uid);
}

void Bot::PlayUpgrade(int uid, int type)
{
    if (!IsActive(uid)) {
        m_Blocker = fmt::format("building {} is not open", uid);
        Earn();
        return;
    }
    const Brell::TDBuilding* row = Brell::TDBuildingTable::GetData(uid);
    if (row && row->script() == "CoinsFactory") {
        PlayMint(uid);
        return;
    }
    if (!OpenBubble(uid, "BuildingUpgradePanel")) {
        Earn();
        return;
    }
    std::string saving;
    for (Brell::BuildingUpgradeCell* cell : Engine::Scenes::FindComponents<Brell::BuildingUpgradeCell>()) {
        const Brell::TDBuildingUpgrade* data = cell->upgradeData();
        if (!data || data->upgradeType() != type)
            continue;
        if (!Affordable(data->upgradeCost())) {
            m_Blocker = fmt::format("saving for upgrade {} of building {}: {}", type, uid, data->upgradeCost());
            saving = data->upgradeCost();
            break;
        }
        const Engine::Node* button = cell->node().Find("Upgrade");
        std::string why;
        // A row below the fold is scrolled up first, as a thumb would.
        if (button)
            m_Game.ScrollTo(*button);
        if (!button || !m_Game.Tap(*button, why))
            m_Blocker = fmt::format("the upgrade button of {} on building {} takes no tap: {}", type, uid, why);
        Wait(0.5);
        return;
    }
    if (m_Blocker.empty())
        m_Blocker = fmt::format("the upgrade screen of building {} has no row of type {}", uid, type);
    std::string ignored;
    m_Game.LeaveScreens(ignored);
    if (saving.empty())
        Earn();
    else
        Save(saving);
}

void Bot::PlayMint(int uid)
{
    const Brell::TDBuilding* row = Brell::TDBuildingTable::GetData(uid);
    DruneEngine::IKernel* kernel = Kernel();
    if (!row || !kernel) {
        Wait(5);
        return;
    }
    // One type's row carries the price of the next level for all of them.
    const ObjectID building = Brell::BuildingObjectOf(uid);
    std::vector<int> types;
    Brell::TDBuildingUpgradeTable::GetUpgradeTypeData(row->lvUpgradeID(), types);
    const int level =
        types.empty()
            ? 0
            : Brell::BuildingModule::S().GetUpgradeTypeLevel(building, static_cast<Brell::PropType>(types.front()));
    const Brell::TDBuildingUpgrade* step =
        types.empty() ? nullptr : Brell::TDBuildingUpgradeTable::GetData(row->lvUpgradeID(), types.front(), level);
    if (step && !Affordable(step->upgradeCost())) {
        m_Blocker = fmt::format("saving for the next level of the coin mint {}: {}", uid, step->upgradeCost());
        Save(step->upgradeCost());
        return;
    }
    if (!OpenBubble(uid, "GoldFactoryPanel") || !PressIn("GoldFactoryPanel", {"Window/Body/Unlock"})) {
        std::string ignored;
        m_Game.LeaveScreens(ignored);
        Earn();
        return;
    }
    std::string ignored;
    m_Game.LeaveScreens(ignored);
}

std::optional<std::pair<int, int>> Bot::MissingForStar(int uid) const
{
    const Brell::TDBuilding* row = Brell::TDBuildingTable::GetData(uid);
    DruneEngine::IKernel* kernel = Kernel();
    if (!row || !kernel)
        return std::nullopt;
    const ObjectID building = Brell::BuildingObjectOf(uid);
    const int star = kernel->GetInt(building, Brell::BuildingDefine::STAR_LEVEL);
    // The conditions stand on the row of the group's first type at the current star.
    std::vector<int> types;
    Brell::TDBuildingUpgradeTable::GetUpgradeTypeData(row->starUpgradeID(), types);
    const Brell::TDBuildingUpgrade* step =
        types.empty() ? nullptr : Brell::TDBuildingUpgradeTable::GetData(row->starUpgradeID(), types.front(), star);
    for (const auto& [type, level] : ParseCost(step ? std::string(step->upgradeLim()) : std::string())) {
        const int typeID = ToInt(type);
        if (Brell::BuildingModule::S().GetUpgradeTypeLevel(building, static_cast<Brell::PropType>(typeID)) < level)
            return std::pair{typeID, static_cast<int>(level)};
    }
    return std::nullopt;
}

void Bot::PlayStar(int uid)
{
    // The levels that the next star asks for come first.
    if (const std::optional<std::pair<int, int>> missing = MissingForStar(uid)) {
        PlayUpgrade(uid, missing->first);
        if (m_Blocker.empty())
            m_Blocker = fmt::format("raising upgrade {} of building {} to level {} for its next star", missing->first,
                                    uid, missing->second);
        return;
    }
    if (!OpenBubble(uid, "BuildingUpgradePanel") ||
        !PressIn("BuildingUpgradePanel", {"Window/Body/Top/StarUp", "StarUp"})) {
        Earn();
        return;
    }
    if (!m_Game.PanelRoot("StarUpgradePanel")) {
        m_Blocker = fmt::format("the star button of building {} opened no star screen", uid);
        return;
    }
    if (IsShown("StarUpgradePanel", "Window/Body/Upgrade/Short")) {
        m_Blocker = fmt::format("saving for the next star of building {}", uid);
        std::string ignored;
        m_Game.LeaveScreens(ignored);
        Save("");
        return;
    }
    PressIn("StarUpgradePanel", {"Window/Body/Upgrade"});
}

void Bot::PlayRole()
{
    const std::vector<int> homes = OpenBuildings("Home");
    if (homes.empty() || !OpenBubble(homes.front(), "RolePanel")) {
        Earn();
        return;
    }
    if (IsShown("RolePanel", "Window/Body/Upgrade/Short")) {
        m_Blocker = "saving for the player's next step";
        std::string ignored;
        m_Game.LeaveScreens(ignored);
        Earn();
        return;
    }
    PressIn("RolePanel", {"Window/Body/Upgrade"});
}

bool Bot::OpenPub()
{
    if (m_Game.PanelRoot("RecruitPanel"))
        return true;
    // The HUD's pub button, once the pub is open; else its bubble.
    if (PressIn("MainPanel", {"Pub"}) && m_Game.PanelRoot("RecruitPanel"))
        return true;
    const std::vector<int> pubs = OpenBuildings("Deliciousness");
    return !pubs.empty() && OpenBubble(pubs.front(), "RecruitPanel");
}

void Bot::PlayRecruit()
{
    if (!OpenPub()) {
        Earn();
        return;
    }
    if (IsShown("RecruitPanel", "Window/Body/Controls/Recruit/Short")) {
        m_Blocker = "saving for a draw at the pub";
        std::string ignored;
        m_Game.LeaveScreens(ignored);
        Save("");
        return;
    }
    if (!PressIn("RecruitPanel", {"Window/Body/Controls/Recruit"})) {
        Earn();
        return;
    }
    // The draw runs over the cards before it pays.
    Wait(4);
}

void Bot::PlayEngineer()
{
    // Engineers come from the pub's draws, and are raised from the engineer list.
    if (!m_Game.PanelRoot("EngineerPanel") && !PressIn("MainPanel", {"Hud/Engineer", "Engineer"})) {
        Earn();
        return;
    }
    const Engine::Node* list = m_Game.PanelRoot("EngineerPanel");
    const Engine::Node* owned = list ? list->Find("Window/Body/View/Content/Owned/Cards") : nullptr;
    std::vector<const Engine::Node*> cards;
    if (owned) {
        for (const Engine::Node& card : owned->children()) {
            if (card.activeInHierarchy())
                cards.push_back(&card);
        }
    }
    std::string ignored;
    if (cards.empty()) {
        m_Blocker = "no engineer is owned yet";
        m_Game.LeaveScreens(ignored);
        PlayRecruit();
        return;
    }
    // One engineer a round, in turn, as far as the purse goes.
    const Engine::Node* card = cards[m_NextEngineer++ % cards.size()];
    if (!m_Game.Tap(*card, ignored) || !m_Game.PanelRoot("EngineerUpgradePanel")) {
        Wait(0.6);
        if (!m_Game.PanelRoot("EngineerUpgradePanel")) {
            m_Blocker = fmt::format("the engineer card {} opened no upgrade screen: {}", card->path(), ignored);
            m_Game.LeaveScreens(ignored);
            return;
        }
    }
    if (IsShown("EngineerUpgradePanel", "Window/Body/Upgrade/Short")) {
        // The pieces that a level costs come from the pub's draws.
        m_Blocker = "short of pieces or money for an engineer's next level";
        m_Game.LeaveScreens(ignored);
        PlayRecruit();
        return;
    }
    PressIn("EngineerUpgradePanel", {"Window/Body/Upgrade"});
    m_Game.LeaveScreens(ignored);
}

void Bot::PlayPubLevel()
{
    std::string ignored;
    if (!OpenPub() || !PressIn("RecruitPanel", {"Window/Body/Controls/PubUp", "PubUp"})) {
        m_Game.LeaveScreens(ignored);
        Earn();
        return;
    }
    // The next level waits for enough draws; until then the player draws.
    if (!IsShown("PubUpgradePanel", "Window/Body/Upgrade")) {
        m_Blocker = "the pub's next level needs more draws";
        m_Game.LeaveScreens(ignored);
        PlayRecruit();
        return;
    }
    const Brell::PubModule* pub = Kernel() ? Kernel()->GetModule<Brell::PubModule>() : nullptr;
    const Brell::TDBuildingPub* level = pub ? Brell::TDBuildingPubTable::GetDataByPubLv(pub->GetLv()) : nullptr;
    if (level && !Affordable(level->lvupCost())) {
        m_Blocker = fmt::format("saving for the pub's next level: {}", level->lvupCost());
        m_Game.LeaveScreens(ignored);
        Save(level->lvupCost());
        return;
    }
    if (!PressIn("PubUpgradePanel", {"Window/Body/Upgrade"})) {
        m_Game.LeaveScreens(ignored);
        Earn();
    }
}

void Bot::Summary()
{
    // The stretch still open counts too.
    NoteGap();
    if (m_Options.figures) {
        m_Options.figures->longestOpeningStretch = m_LongestGap.seconds;
        m_Options.figures->longestStretch = m_LongestGapOverall.seconds;
    }
    if (m_LongestGap.task != 0)
        Milestone(
            fmt::format("longest stretch without a step of the chain in the first {} minutes: {:.0f} s, at task {}",
                        PacingSeconds / 60, m_LongestGap.seconds, m_LongestGap.task));
    if (m_LongestGapOverall.task != 0 && m_Played > PacingSeconds)
        Milestone(fmt::format("longest stretch without a step of the chain in the whole game: {:.0f} s, at task {}",
                              m_LongestGapOverall.seconds, m_LongestGapOverall.task));
}

bool Bot::Run(double seconds, std::string& why)
{
    m_LastClock = Engine::Time::time();
    m_LastMark = Mark();
    // A game that sold its first truck before this run has no first sale left to report.
    m_SoldTruck = SoldAt() != 0;
    Observe();
    const std::vector<const Brell::TDTask*> chain = Brell::TDTaskTable::dataList();
    if (chain.empty()) {
        why = "the task table is empty";
        return false;
    }
    while (m_Played < seconds) {
        // Every round takes game time, even one that found nothing to do.
        if (m_Played == m_RoundStart)
            Wait(0.5);
        m_RoundStart = m_Played;
        if (!m_Game.Healthy(why))
            return false;
        if (!m_Game.isRunning()) {
            why = "the game is not running";
            return false;
        }
        const TaskMark mark = Mark();
        const Brell::TDTask* task = Brell::TDTaskTable::GetData(mark.id);
        if (!task) {
            why = fmt::format("the current task {} has no row", mark.id);
            return false;
        }
        if (mark.state == static_cast<int>(Brell::TaskState::Received)) {
            if (task == chain.back()) {
                if (m_Options.figures)
                    m_Options.figures->chainFinished = m_Played;
                Milestone("the chain is finished");
                return true;
            }
            Wait(1);
        } else if (mark.state == static_cast<int>(Brell::TaskState::Completed)) {
            std::string ignored;
            m_Game.LeaveScreens(ignored);
            ClaimReward();
        } else {
            // A screen that opened by itself (the wheel at the cash box, the offline reward) is left first.
            if (!m_Game.Screens().empty()) {
                Note(fmt::format("leaving {}", fmt::join(m_Game.Screens(), ", ")));
                std::string ignored;
                m_Game.LeaveScreens(ignored);
            }
            PlayTask(*task);
        }
        if (m_Options.trace && m_Blocker != m_Traced) {
            m_Traced = m_Blocker;
            *m_Options.trace << fmt::format("[{:>7.1f}] task {}: {}\n", m_Played, mark.id, m_Blocker);
        }
        if (m_Played - m_LastMoveAt > m_Options.stuckSeconds) {
            why = fmt::format("stuck at task {} ({}, {}) for {:.0f} s: {}", mark.id, KindName(task->type()),
                              task->target(), m_Played - m_LastMoveAt,
                              m_Blocker.empty() ? "no step was made" : m_Blocker);
            return false;
        }
    }
    std::string ignored;
    m_Game.LeaveScreens(ignored);
    return m_Game.Healthy(why);
}

} // namespace

bool Autoplay(PlayGame& game, double seconds, std::string& why, const AutoplayOptions& options)
{
    if (!game.isReady()) {
        why = "the game is not playable";
        return false;
    }
    Bot bot(game, options);
    const bool played = bot.Run(seconds, why);
    bot.Summary();
    return played;
}

} // namespace Play
