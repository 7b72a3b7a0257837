/*
 * Supplies a panel and a page that record their hooks in one shared journal and then run whatever
 * function a test has set for that hook. The script is global state, so what one test leaves in it
 * is seen by later panels until ResetProbe replaces it.
 */
#include "ui/support/ProbePanel.h"

#include "base/Statics.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "foundation/values/ArgQueries.h"

namespace Testing {

namespace {

constinit Base::Static<ProbeScript> s_Probe;

// Gives "OnClose:Opener", or "OnOpen:Opener:a,b" with extra text; an empty extra adds no trailing
// colon.
void Note(const char* hook, const Brell::AbstractPage& page, std::string extra = {})
{
    probe().journal.push_back(std::string(hook) + ":" + page.node().name() + (extra.empty() ? "" : ":" + extra));
}

std::string ArgsText(Brell::ArgSpan args)
{
    std::string text;
    // Arguments are joined by commas, and "?" is the default handed to the query for one it cannot
    // give as text.
    for (int i = 0; i < static_cast<int>(args.size()); ++i)
        text += (i ? "," : "") + Brell::Helper::QueryStringArgs(args, i, "?");
    return text;
}

} // namespace

ProbeScript& probe()
{
    return *s_Probe;
}

// Clears the journal and the functions together, so none is left that captured a finished test's
// locals by reference.
void ResetProbe()
{
    *s_Probe = ProbeScript();
}

void ProbePanel::Describe(Engine::Fields<ProbePanel>& fields)
{
    // Makes m_SortIndex a field that a template can set, next to the inherited ones.
    fields.Inherit<Brell::AbstractPanel>().Add("m_SortIndex", &ProbePanel::m_SortIndex);
}

void ProbePanel::OnPageCreate()
{
    Note("OnCreate", *this);
    // Hit is optional: a template without it makes a panel that takes no clicks.
    if (Engine::Node* hit = node().Find("Hit")) {
        if (auto* button = hit->GetComponent<Engine::Button>()) {
            button->onClick().Add([this] {
                ++clicks;
                // The click is counted either way; calling an empty std::function would throw.
                if (probe().onClick)
                    probe().onClick(*this);
            });
        }
    }
    if (probe().onCreate)
        probe().onCreate(*this);
}

void ProbePanel::OnDispose()
{
    Note("OnDispose", *this);
}

void ProbePanel::OnOpen(Brell::ArgSpan args)
{
    Note("OnOpen", *this, ArgsText(args));
    if (probe().onOpen)
        probe().onOpen(*this, args);
}

void ProbePanel::OnClose()
{
    Note("OnClose", *this);
}

void ProbePanel::OnVisibleChanged(bool isVisible)
{
    // Unlike the other hooks, this one leaves no journal entry.
    if (probe().onVisibleChanged)
        probe().onVisibleChanged(*this, isVisible);
}

void ProbePage::OnPageCreate()
{
    Note("OnCreate", *this);
}

void ProbePage::OnDispose()
{
    Note("OnDispose", *this);
}

void ProbePage::OnOpen(Brell::ArgSpan args)
{
    Note("OnOpen", *this, ArgsText(args));
    // Pages have their own script, so a page opened inside a panel does not run the panel's
    // onOpen.
    if (probe().onPageOpen)
        probe().onPageOpen(*this, args);
}

void ProbePage::OnClose()
{
    Note("OnClose", *this);
}

void RegisterProbes()
{
    Engine::Runtime::registry().components.Add<ProbePanel, ProbePage>();
}

} // namespace Testing
