#pragma once

#include "foundation/pools/Prefab.h"

#include <vector>

namespace Brell {

// Spare copies of one template, for views that show a varying number of like items. Before Start it only warns.
class ObjectCache {
public:
    // Spare copies wait under `parent`. Does nothing unless both are given.
    void Start(Engine::Node* parent, Prefab model);

    // The copy released last, else a new one: at the origin of `parent` (or of the cache's own), turned and scaled like
    // the template.
    Engine::Node* Get(Engine::Node* parent = nullptr);
    // A full cache destroys the copy.
    void Release(Engine::Node* obj);

    void DestroyAll();
    // Keeps the `capacity` copies released last.
    void Destroy(int capacity);

    // Includes copies that were destroyed elsewhere.
    int count() const { return static_cast<int>(m_CacheList.size()); }
    // 0 or less: no limit. Lowering it keeps the copies released first.
    int maxCount() const { return m_MaxCount; }
    void SetMaxCount(int maxCount);

    // Whether Get activates the copy.
    void SetAutoActive(bool autoActive) { m_AutoActive = autoActive; }
    // Whether Release deactivates the copy; otherwise it shrinks it to nothing.
    void SetAutoUnactive(bool autoUnactive) { m_AutoUnactive = autoUnactive; }
    // Whether Get looks past destroyed copies and Release ignores one that is cached already.
    void SetSafeCheck(bool safeCheck) { m_SafeCheck = safeCheck; }

private:
    bool CheckStarted() const;
    Engine::Node* TakeCached();
    void DestroyRange(int first, int last);

    std::vector<Base::Handle<Engine::Node>> m_CacheList;
    Base::Handle<Engine::Node> m_Parent;
    Prefab m_Template;
    bool m_IsInited = false;
    bool m_AutoActive = true;
    bool m_AutoUnactive = true;
    bool m_SafeCheck = true;
    int m_MaxCount = 256;
};

} // namespace Brell
