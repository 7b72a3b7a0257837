#pragma once

#include "engine/render/Drawable.h"

#include <vector>

namespace Engine {

class Camera;
class Light;
class MeshRenderer;
class StaticScenery;

// The enabled drawables of one kind, for the renderer to walk. Adding and removing take constant time; the order is
// that of enabling, except that removal moves the last one into the gap.
template <class T>
class DrawableList {
public:
    const std::vector<T*>& all() const { return m_Items; }

    void Add(T& drawable)
    {
        drawable.m_Slot = m_Items.size();
        m_Items.push_back(&drawable);
    }
    void Remove(T& drawable)
    {
        const std::size_t slot = drawable.m_Slot;
        if (slot >= m_Items.size() || m_Items[slot] != &drawable)
            return;
        m_Items[slot] = m_Items.back();
        m_Items[slot]->m_Slot = slot;
        m_Items.pop_back();
    }

private:
    std::vector<T*> m_Items;
};

// What the renderer draws: everything that is enabled in the scene, in the order it was enabled. The lists die with
// the statics; components freed after them touch them no more.
struct SceneLists {
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    DrawableList<MeshRenderer> meshes;
    DrawableList<QuadDrawable> quads;
    std::vector<StaticScenery*> sceneries;

    static SceneLists& Get();
    // Null once the statics are being reset, or before the first use.
    static SceneLists* Peek();
};

template <class T>
void RemoveFrom(std::vector<T*>& list, T* item)
{
    std::erase(list, item);
}

} // namespace Engine
