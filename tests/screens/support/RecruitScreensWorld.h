#pragma once

#include "foundation/UIID.h"
#include "foundation/values/Arg.h"
#include "kernel/values/ObjectID.h"
#include "screens/RewardAds.h"
#include "screens/support/ScreensWorld.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace DruneEngine {
class ILogicModule;
}

namespace Brell {
class AbstractPanel;
class EngineerModule;
class PubModule;
class RoleModule;
} // namespace Brell

namespace Testing {

// The engineer and pub screens' fixture: the real game modules with the pub, three engineers that can all still grow
// (blue and purple of type 1, golden of type 2; the purple one has a special effect that works in the saw), a saw
// (uid 20) that takes type 1, an activated pub (uid 8) of three levels, small templates of the engineer list and
// choice, recruit and pub level-up panels, and probes for the screens they open. Rewarded ads are recorded and
// granted by the test.
//
// Pub levels: 1 needs 2 recruits and costs 1000 cash to leave; 2 needs 3 more and costs 2000; 3 is the top. Recruit
// prices at level 1 are 100, 250 and 400 cash for the cards of a set, at level 2 150, 300, 450; pieces per card are
// 2, 3 and 1 (blue, purple, golden) at level 1 and 3, 4 and 2 at level 2. The third card of level 3 has no price.
class RecruitScreensWorld : public ScreensWorld {
protected:
    static constexpr int SawUID = 20;
    static constexpr int PubUID = 8;
    static constexpr std::string_view Blue = "Blue_1";
    static constexpr std::string_view Purple = "Purple_1";
    static constexpr std::string_view Golden = "Golden_1";

    RecruitScreensWorld();
    ~RecruitScreensWorld() override;

    // Opens the panel and waits until it has run its opening; null when it closed itself.
    static Brell::AbstractPanel* Open(Brell::UIID id, Brell::Args args = {});
    // The node at `path` under the open panel; a missing one fails the test and gives the panel's root.
    static Engine::Node& NodeOf(Brell::UIID id, std::string_view path);
    static bool ShownIn(Brell::UIID id, std::string_view path);
    static std::string TextIn(Brell::UIID id, std::string_view path);

    static std::int64_t Cash();
    static void GiveCash(std::int64_t amount);
    static bool Toasted();

    // Writes the pub's candidates, before the recruit panel draws any: each id with its taken flag.
    void SetCandidates(const std::vector<std::pair<std::string, bool>>& rows);
    std::string Candidate(int row) const;
    bool Taken(int row) const;
    int Pieces(std::string_view roleID) const;
    int PubLevel() const;

    Brell::RoleModule* m_Role = nullptr;
    Brell::EngineerModule* m_Engineer = nullptr;
    Brell::PubModule* m_PubModule = nullptr;
    DruneEngine::ObjectID m_Saw;
    DruneEngine::ObjectID m_Pub;
    std::vector<Brell::RewardAds::Granted> m_Granted;
};

} // namespace Testing
