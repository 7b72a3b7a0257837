#pragma once

#include "engine/assets/AssetRegistry.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// How a mesh is shaded; the defaults give solid, lit vertex colours. Copies that differ only in colour, texture
// transform and cut plane are still drawn together, so every object may have its own.
class Material final : public FieldAsset<Material> {
public:
    enum class Blend { Opaque, Transparent, Glow };

    // An extra way to draw the mesh, used only when a hook asks for it by name (see RenderContext::DrawPass): as a
    // flat silhouette wherever something else, lying at least a little in front, hides it. Meshes whose materials have
    // passes do not hide one another, so the parts of one figure never show through each other.
    struct Pass {
        static void Describe(Fields<Pass>& fields);

        std::string name;
        Color color;
    };

    static constexpr int OpaqueQueue = 2000;
    static constexpr int TransparentQueue = 3000;

    static void Describe(Fields<Material>& fields);

    // Shader properties by name. An unknown name logs an error.
    //
    //     "_MainTex_ST"                  textureTransform
    //     "_PlanePos", "_PlaneNormal"    cutPoint and cutNormal, in x, y and z
    //     "_OpenCut"                     isCut, as 0 or 1
    void SetVector(std::string_view property, Vec4 value);
    void SetFloat(std::string_view property, float value);

    // `renderQueue`, or the usual one for its blend.
    int queue() const;
    const Pass* FindPass(std::string_view name) const;

    // Both multiply the vertex colours.
    Color color;
    std::shared_ptr<const Texture> texture;
    // The tiling in x and y, the offset in z and w.
    Vec4 textureTransform{1, 1, 0, 0};

    Blend blend = Blend::Opaque;
    bool lit = true;
    bool doubleSided = false;
    // Lower is drawn first, among solid things and among blended ones; negative leaves it to the blend. Solids whose
    // materials have passes come after all other solids, whatever their queue.
    int renderQueue = -1;
    std::vector<Pass> passes;

    // While it is cut, what lies on the side of this world-space plane that the normal points to is not drawn.
    bool isCut = false;
    Vec3 cutPoint{0};
    Vec3 cutNormal{0};
};

} // namespace Engine
