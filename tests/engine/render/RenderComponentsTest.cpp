/*
 * Builds one node with a camera, a mesh renderer and a particle emitter, gives their settings
 * chosen values, clones it and reads the values back from the clone's own components. Before that
 * it looks up component and asset type names in the runtime's registry. The last step changes the
 * original's own material and clones again, to tell state that is copied from state that stays
 * behind.
 */
#include <gtest/gtest.h>

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/support/EngineTest.h"
#include "engine/support/RenderScene.h"

namespace Testing {
namespace {

using namespace Engine;

class RenderComponentsTest : public EngineTest {};

TEST_F(RenderComponentsTest, ClonesCarryEverythingThatContentMaySet)
{
    for (const char* name : {"Camera", "Light", "MeshRenderer", "StaticScenery", "SpriteRenderer", "ParticleEmitter",
                             "FollowRig", "FollowDriver"})
        EXPECT_NE(Runtime::registry().components.Find(name), nullptr) << name;
    // Assets are looked up in a separate table from components. Streaming the name makes a failure
    // say which entry is absent, and the loop still goes on to the rest.
    for (const char* name : {"Texture", "Mesh", "Material", "Sprite", "Atlas"})
        EXPECT_NE(Runtime::registry().assets.Find(name), nullptr) << name;

    Node& original = Node::Create("original");
    Camera& camera = original.AddComponent<Camera>();
    camera.SetOrthographic(7);
    camera.SetClipRange(0.5f, 80);
    camera.SetCullingMask(MaskOf(3));
    camera.SetDepth(4);
    camera.SetClear(Camera::Clear::Nothing);
    // Kept in a local so that the test can later check both that the clone points to this very
    // object and that its colour was left alone.
    const auto material = std::make_shared<Material>();
    MeshRenderer& mesh = original.AddComponent<MeshRenderer>();
    mesh.SetMesh(BoxMesh(Vec3(1), Color::White));
    mesh.SetSharedMaterial(material);
    mesh.SetSortingOrder(9);
    mesh.SetCastsShadows(false);
    ParticleEmitter& emitter = original.AddComponent<ParticleEmitter>();
    emitter.burst = 12;
    emitter.shape = ParticleSettings::Shape::Leaf;
    emitter.colors = {Color::Black};
    emitter.SetSortingOrder(3);

    const Node& copy = original.Clone();
    const Camera& cameraCopy = *copy.GetComponent<Camera>();
    EXPECT_EQ(cameraCopy.projection(), Camera::Projection::Orthographic);
    EXPECT_EQ(cameraCopy.orthographicSize(), 7);
    EXPECT_EQ(cameraCopy.farClip(), 80);
    EXPECT_EQ(cameraCopy.cullingMask(), MaskOf(3));
    EXPECT_EQ(cameraCopy.depth(), 4);
    EXPECT_EQ(cameraCopy.clear(), Camera::Clear::Nothing);
    const MeshRenderer& meshCopy = *copy.GetComponent<MeshRenderer>();
    EXPECT_EQ(meshCopy.mesh(), mesh.mesh());
    // Compares pointers, not contents: a clone holding an equal duplicate of the material would
    // fail here.
    EXPECT_EQ(meshCopy.sharedMaterial(), material);
    EXPECT_EQ(meshCopy.sortingOrder(), 9);
    EXPECT_FALSE(meshCopy.castsShadows());
    const ParticleEmitter& emitterCopy = *copy.GetComponent<ParticleEmitter>();
    EXPECT_EQ(emitterCopy.burst, 12);
    EXPECT_EQ(emitterCopy.shape, ParticleSettings::Shape::Leaf);
    EXPECT_EQ(emitterCopy.colors, emitter.colors);
    EXPECT_EQ(emitterCopy.sortingOrder(), 3);

    // An own material stays with its object.
    mesh.material()->color = Color::Black;
    // The call to material() gave the original a material of its own, so the black went there. The
    // new clone falls back on the shared one, still white.
    EXPECT_EQ(original.Clone().GetComponent<MeshRenderer>()->activeMaterial().color, Color::White);
    EXPECT_EQ(material->color, Color::White);
}

} // namespace
} // namespace Testing
