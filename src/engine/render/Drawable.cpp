/*
 * Chooses the material a drawable is drawn with and hands its quads to a camera. The own copy goes
 * before the shared material, and that before one common default. Quad drawables stand in the
 * scene's list while enabled, and Prepare refreshes their list for the camera at hand.
 */
#include "engine/render/Drawable.h"

#include "base/Statics.h"
#include "engine/render/SceneLists.h"
#include "engine/scene/Node.h"

namespace Engine {

namespace {

constinit Base::Static<Material> s_DefaultMaterial;

} // namespace

void Drawable::Describe(Fields<Drawable>& fields)
{
    fields.Add("sortingOrder", &Drawable::m_SortingOrder).Add("material", &Drawable::m_SharedMaterial);
}

void Drawable::SetSharedMaterial(std::shared_ptr<const Material> material)
{
    m_SharedMaterial = std::move(material);
    // An own copy left in place would hide the new material.
    m_OwnMaterial = nullptr;
}

const std::shared_ptr<Material>& Drawable::material()
{
    // Starts as a copy of what is drawn now; later edits of the shared material no longer reach
    // this object.
    if (!m_OwnMaterial)
        m_OwnMaterial = std::make_shared<Material>(activeMaterial());
    return m_OwnMaterial;
}

const Material& Drawable::activeMaterial() const
{
    if (m_OwnMaterial)
        return *m_OwnMaterial;
    return m_SharedMaterial ? *m_SharedMaterial : s_DefaultMaterial.get();
}

const DrawList& QuadDrawable::Prepare(const Camera& camera)
{
    m_List.toWorld = node().worldMatrix();
    m_List.sortingOrder = sortingOrder();
    m_List.isDepthTested = true;
    UpdateQuads(m_List, camera);
    // The same list serves each call, so its contents hold only until the next Prepare.
    return m_List;
}

void QuadDrawable::OnEnable()
{
    SceneLists::Get().quads.Add(*this);
}

void QuadDrawable::OnDisable()
{
    SceneLists::Get().quads.Remove(*this);
}

} // namespace Engine
