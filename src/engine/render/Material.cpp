/*
 * Lists a material's fields under their names, sets some of them by shader property name, and
 * works out its draw queue and extra passes.
 */
#include "engine/render/Material.h"

#include "base/Log.h"

#include <algorithm>

namespace Engine {

void Material::Pass::Describe(Fields<Pass>& fields)
{
    fields.Add("name", &Pass::name).Add("color", &Pass::color);
}

void Material::Describe(Fields<Material>& fields)
{
    fields.Add("color", &Material::color).Add("texture", &Material::texture);
    fields.Add("textureTransform", &Material::textureTransform).Add("blend", &Material::blend);
    fields.Add("lit", &Material::lit).Add("doubleSided", &Material::doubleSided);
    fields.Add("renderQueue", &Material::renderQueue).Add("passes", &Material::passes);
    fields.Add("isCut", &Material::isCut).Add("cutPoint", &Material::cutPoint).Add("cutNormal", &Material::cutNormal);
}

void Material::SetVector(std::string_view property, Vec4 value)
{
    // The plane's point and normal take x, y and z; w is dropped.
    if (property == "_MainTex_ST")
        textureTransform = value;
    else if (property == "_PlanePos")
        cutPoint = Vec3(value);
    else if (property == "_PlaneNormal")
        cutNormal = Vec3(value);
    else
        Base::Log::Error("A material has no vector property \"{0}\".", property);
}

void Material::SetFloat(std::string_view property, float value)
{
    // Any value but 0 cuts, so 0.5 does too.
    if (property == "_OpenCut")
        isCut = value != 0;
    else
        Base::Log::Error("A material has no number property \"{0}\".", property);
}

int Material::queue() const
{
    // Zero is a queue like any other. With -1, an Opaque material gets 2000, and both Transparent
    // and Glow get 3000.
    if (renderQueue >= 0)
        return renderQueue;
    return blend == Blend::Opaque ? OpaqueQueue : TransparentQueue;
}

const Material::Pass* Material::FindPass(std::string_view name) const
{
    // The first match wins. The pointer leads into `passes` and is good only until that vector
    // changes.
    const auto found = std::ranges::find(passes, name, &Pass::name);
    return found == passes.end() ? nullptr : &*found;
}

} // namespace Engine
