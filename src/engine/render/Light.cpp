/*
 * Keeps the enabled lights in a shared list and answers which lighting applies. Enabling appends
 * and disabling removes, so the last entry is the one enabled last, and when it goes the one
 * before it takes over.
 */
#include "engine/render/Light.h"

#include "engine/render/SceneLists.h"
#include "engine/scene/Node.h"

namespace Engine {

void Light::Describe(Fields<Light>& fields)
{
    fields.Add("sun", &Light::m_Sun).Add("sky", &Light::m_Sky).Add("ground", &Light::m_Ground);
    fields.Add("castsShadows", &Light::m_CastsShadows);
}

Lighting Light::current()
{
    SceneLists* lists = SceneLists::Peek();
    return lists && !lists->lights.empty() ? lists->lights.back()->lighting() : Lighting();
}

Lighting Light::lighting() const
{
    // Without a usable forward direction the default one stands in, while the colours stay this
    // light's own.
    const Vec3 direction = Normalized(node().forward());
    return {direction == Vec3(0) ? Lighting().direction : direction, m_Sun, m_Sky, m_Ground, m_CastsShadows};
}

void Light::SetColors(Color sun, Color sky, Color ground)
{
    m_Sun = sun;
    m_Sky = sky;
    m_Ground = ground;
}

void Light::OnEnable()
{
    SceneLists::Get().lights.push_back(this);
}

void Light::OnDisable()
{
    RemoveFrom(SceneLists::Get().lights, this);
}

} // namespace Engine
