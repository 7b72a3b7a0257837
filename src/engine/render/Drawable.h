#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

#include <memory>

namespace Engine {

class Camera;

// A component that cameras draw while it is enabled. Until a frame is drawn it costs nothing.
class Drawable : public Component {
public:
    static void Describe(Fields<Drawable>& fields);

    // Orders blended things, canvases included: higher is drawn later.
    int sortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int order) { m_SortingOrder = order; }

    // The material as others may use it too; null stands for the default one.
    const std::shared_ptr<const Material>& sharedMaterial() const { return m_SharedMaterial; }
    // Lets go of its own copy, if it has one.
    void SetSharedMaterial(std::shared_ptr<const Material> material);
    // Its own copy, made on first use, for changes that concern this object alone. Clones do not inherit them.
    const std::shared_ptr<Material>& material();
    bool hasOwnMaterial() const { return m_OwnMaterial != nullptr; }
    // The one it is drawn with.
    const Material& activeMaterial() const;

private:
    template <class T>
    friend class DrawableList;

    std::shared_ptr<const Material> m_SharedMaterial;
    std::shared_ptr<Material> m_OwnMaterial;
    int m_SortingOrder = 0;
    // Its place in the list of enabled drawables of its kind.
    std::size_t m_Slot = 0;
};

// A drawable made of blended, unlit quads. Of its material only the colour and the queue count.
class QuadDrawable : public Drawable {
public:
    // Brings its quads up to date for that camera and places them in the world.
    const DrawList& Prepare(const Camera& camera);

protected:
    void OnEnable() override;
    void OnDisable() override;

    // `list` is as the last call left it, except that `toWorld` is the node's matrix.
    virtual void UpdateQuads(DrawList& list, const Camera& camera) = 0;

private:
    DrawList m_List;
};

} // namespace Engine
