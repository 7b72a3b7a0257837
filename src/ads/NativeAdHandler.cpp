/*
 * Tracks the load state of a native ad and passes its text, icon and cover image events to the
 * listeners that Bind added.
 */
#include "ads/NativeAdHandler.h"

namespace Brell {

void NativeAdHandler::Describe(Engine::Fields<NativeAdHandler>& fields)
{
    fields.Add("m_AdName", &NativeAdHandler::m_AdName).Add("m_AdUnitID", &NativeAdHandler::m_AdUnitID);
}

void NativeAdHandler::LoadAd()
{
    CleanCurrentAD();
    // Set before LoadAdInner, or a text that arrived inside that call would have its Loaded state
    // overwritten.
    m_AdState = AdState::Loading;
    LoadAdInner();
}

void NativeAdHandler::Bind(LoadFinish onTextLoaded, LoadFinish onIconLoaded, LoadFinish onCoverLoaded)
{
    On_AdTextLoadFinish.Add(std::move(onTextLoaded));
    On_AdIconLoadFinish.Add(std::move(onIconLoaded));
    On_AdCoverImageLoadFinsh.Add(std::move(onCoverLoaded));
    ++m_RefCount;
}

// Call once per Bind with the same three callbacks: the count drops whether or not they were
// found.
void NativeAdHandler::UnBind(const LoadFinish& onTextLoaded, const LoadFinish& onIconLoaded,
                             const LoadFinish& onCoverLoaded)
{
    On_AdTextLoadFinish.Remove(onTextLoaded);
    On_AdIconLoadFinish.Remove(onIconLoaded);
    On_AdCoverImageLoadFinsh.Remove(onCoverLoaded);
    --m_RefCount;
}

void NativeAdHandler::OnAdTextLoaded()
{
    // The text alone makes the ad Loaded; icon and cover leave the state unchanged.
    m_AdState = AdState::Loaded;
    On_AdTextLoadFinish.Invoke(*this);
}

void NativeAdHandler::OnAdIconLoaded()
{
    On_AdIconLoadFinish.Invoke(*this);
}

void NativeAdHandler::OnAdCoverImageLoaded()
{
    On_AdCoverImageLoadFinsh.Invoke(*this);
}

} // namespace Brell
