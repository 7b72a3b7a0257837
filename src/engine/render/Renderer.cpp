#include "engine/render/Renderer.h"

#include "base/Log.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Gpu.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Rendering.h"
#include "engine/render/SceneLists.h"
#include "engine/render/Shaders.h"
#include "engine/scene/Node.h"

#include <GLES3/gl3.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>

namespace Engine {

namespace {

// Shadows fall on what the camera sees down to this height, but at most this far away; a caster may stand this far
// behind what is seen, towards the sun.
constexpr float ShadowFloor = -1;
constexpr float ShadowDistance = 200;
constexpr float ShadowCasterReach = 60;
// What lies less than this in front of a mesh with passes does not count as hiding it: the slab its feet stand in, or
// a low roof its hat pokes through.
constexpr float PassAllowance = 0.3f;
// Sizes by the diagonal of a mesh's bounds as its node scales them, which does not change as the node turns. The plain
// program for one-sided faces works out their rim light at their corners, which may lie far outside the view for a
// mesh wider than WideSize, so such a mesh has it worked out for each pixel, as the programs for textured faces and
// for faces with a cut plane always do. A plain mesh no wider than SmallSize, such as a good or a worker's limb, takes
// one filtered shadow tap rather than four: from the yard's camera its faces are a few pixels across, where the
// shadow's edge looks the same.
constexpr float WideSize = 16;
constexpr float SmallSize = 1.5f;
// Quads drawn by one call at most, so that 16-bit indices reach them all.
constexpr std::size_t QuadsPerCall = 16384;

// What one copy of a mesh carries to the GPU.
struct Instance {
    float model[16];
    float color[4];
    float uvTransform[4];
    float cut[4];
};

// Which copies may be drawn by one call.
std::uint64_t SerialOf(const Asset* asset)
{
    return asset ? asset->serial() : 0;
}

struct BatchKey {
    const Mesh* mesh = nullptr;
    const Texture* texture = nullptr;
    int queue = 0;
    bool lit = true;
    bool doubleSided = false;
    bool mirrored = false;
    // Has passes of its own, which are drawn where others hide it. Such meshes are drawn after all other solids, and
    // mark in the stencil the pixels where they are still seen.
    bool marked = false;
    // Wider than WideSize, as the ground is, or no wider than SmallSize.
    bool wide = false;
    bool small = false;

    auto Tie() const { return std::tie(queue, mesh, texture, lit, doubleSided, mirrored, marked, wide, small); }
    // Meshes and textures in the order they were made, so that the same scene is drawn in the same order, and gives
    // the same picture where surfaces meet, in every run.
    auto Order() const
    {
        return std::make_tuple(marked, queue, SerialOf(mesh), mesh, SerialOf(texture), texture, lit, doubleSided,
                               mirrored, wide, small);
    }
    bool operator<(const BatchKey& other) const { return Order() < other.Order(); }
    bool operator==(const BatchKey& other) const { return Tie() == other.Tie(); }
};

struct MeshItem {
    BatchKey key;
    const std::shared_ptr<const Mesh>* mesh;
    // What goes into the shadow map: hidden sides still cast their shadow.
    const std::shared_ptr<const Mesh>* shadowMesh;
    const std::shared_ptr<const Texture>* texture;
    const Material* material;
    Instance instance;
    float distance;
    bool castsShadows;
    bool blended;
    bool glows;
};

struct ListItem {
    const DrawList* list;
    Color tint;
    // Where its batches' vertices begin in the frame's stream.
    std::size_t firstVertex = 0;
};

// Something blended, in the order of drawing.
struct BlendedItem {
    int sortingOrder;
    int queue;
    float distance;
    // Into the mesh items, or into the list items.
    std::size_t index;
    bool isList;
};

// A DrawVertex as the GPU reads it.
struct QuadVertex {
    float position[3];
    float uv[2];
    std::uint8_t color[4];
    std::uint8_t outline[4];
    float edges[2];
};

Instance MakeInstance(const Mat4& model, const Material& material)
{
    Instance instance{};
    std::memcpy(instance.model, glm::value_ptr(model), sizeof instance.model);
    const Vec4 color = material.color.ToVec4();
    std::memcpy(instance.color, glm::value_ptr(color), sizeof instance.color);
    std::memcpy(instance.uvTransform, glm::value_ptr(material.textureTransform), sizeof instance.uvTransform);
    const Vec3 normal = Normalized(material.cutNormal);
    if (material.isCut && normal != Vec3(0)) {
        instance.cut[0] = normal.x;
        instance.cut[1] = normal.y;
        instance.cut[2] = normal.z;
        instance.cut[3] = glm::dot(normal, material.cutPoint);
    } else {
        instance.cut[3] = 1;
    }
    return instance;
}

float WidthOf(const Bounds& local, const Mat4& model)
{
    return glm::length(glm::mat3(model) * local.size());
}

bool IsCut(const Instance& instance)
{
    return instance.cut[0] != 0 || instance.cut[1] != 0 || instance.cut[2] != 0;
}

// FNV-1a, continued from `hash`.
std::uint64_t Hash(std::uint64_t hash, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

Vec4 Premultiplied(Color color)
{
    return {color.r * color.a, color.g * color.a, color.b * color.a, color.a};
}

struct Target {
    GLuint framebuffer = 0;
    GLuint color = 0;
    GLuint depth = 0;
    glm::ivec2 size{0};
    int samples = 0;

    void Release()
    {
        if (framebuffer)
            glDeleteFramebuffers(1, &framebuffer);
        if (color)
            glDeleteRenderbuffers(1, &color);
        if (depth)
            glDeleteRenderbuffers(1, &depth);
        *this = {};
    }

    // Keeps what it has when the size is the same.
    void Ensure(glm::ivec2 wanted, int wantedSamples, bool withDepth)
    {
        if (framebuffer && size == wanted && samples == wantedSamples)
            return;
        Release();
        size = wanted;
        samples = wantedSamples;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        if (withDepth) {
            glGenRenderbuffers(1, &depth);
            glBindRenderbuffer(GL_RENDERBUFFER, depth);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, size.x, size.y);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw std::runtime_error("the driver cannot draw into a picture of this kind");
    }
};

} // namespace

class Renderer::Pipeline final : private RenderContext {
public:
    explicit Pipeline(RenderQuality quality);
    ~Pipeline();

    void Render();
    void Present(glm::ivec2 drawableSize);
    // Opaque, as the window shows it, or with the coverage kept in alpha.
    Texture Read(bool keepAlpha);

    RenderStats stats;
    RenderQuality quality;

private:
    const Camera& camera() const override { return *m_Camera; }
    void DrawPass(std::string_view name) override;

    void RenderCamera(const Camera& camera);
    void ClearStaleDepth();
    void CollectMeshes(const Camera& camera, const Frustum& frustum);
    void RenderShadowMap(const Camera& camera, const Lighting& lighting);
    void DrawMeshes(std::span<const MeshItem* const> items, bool blended);
    Gpu::Program& LitProgramOf(const BatchKey& key, bool cut);
    void DrawInstances(const std::shared_ptr<const Mesh>& mesh, std::size_t first, std::size_t count);
    void UploadInstances(std::span<const MeshItem* const> items);
    // The camera's matrix, the light and the shadow map, for every lit program.
    void SetLighting(const Lighting& lighting);
    void ApplyLighting(Gpu::Program& program);
    void CollectLists(const Camera& camera, const Frustum& frustum);
    void DrawBlended();
    void DrawQuads(const ListItem& item);

    Gpu::Resources m_Resources;
    // For one-sided faces without a cut plane, of meshes neither small nor wide. The others, for small and for wide
    // ones, for textured ones, for double-sided ones and for copies with a cut plane (second of each pair), are built
    // when first drawn with, so that making the renderer links no more programs than it must.
    Gpu::Program m_FacetLit;
    std::optional<Gpu::Program> m_SmallFacetLit;
    std::optional<Gpu::Program> m_WideFacetLit;
    std::optional<Gpu::Program> m_CutFacetLit;
    std::array<std::optional<Gpu::Program>, 2> m_TexturedFacetLit;
    std::array<std::optional<Gpu::Program>, 2> m_Lit;
    Lighting m_Lighting;
    Gpu::Program m_Depth;
    Gpu::Program m_SolidDepth;
    Gpu::Program m_Flat;
    // Images, and distance fields (texts), which are built when first needed.
    Gpu::Program m_Quads;
    std::optional<Gpu::Program> m_FieldQuads;

    Target m_Scene;
    Target m_Resolved;
    // Whether a camera has cleared the picture this frame, and whether the depth of those before the current one is
    // still to be cleared.
    bool m_IsCleared = false;
    bool m_IsDepthStale = false;

    GLuint m_ShadowFramebuffer = 0;
    GLuint m_ShadowMap = 0;
    Mat4 m_ShadowMatrix{1};
    // Of what the shadow map was last drawn from; 0 for nothing.
    std::uint64_t m_ShadowSignature = 0;
    float m_ShadowTexel = 0;
    bool m_HasShadows = false;

    GLuint m_InstanceBuffer = 0;
    GLuint m_QuadArray = 0;
    GLuint m_QuadBuffer = 0;
    GLuint m_QuadIndices = 0;

    const Camera* m_Camera = nullptr;
    Mat4 m_ViewProjection{1};
    std::vector<MeshItem> m_MeshItems;
    std::vector<const MeshItem*> m_Opaque;
    std::vector<ListItem> m_Lists;
    std::vector<BlendedItem> m_Blended;
    std::vector<Instance> m_Instances;
    std::vector<QuadVertex> m_QuadVertices;
    std::vector<const DrawList*> m_Sources;
    std::vector<const MeshItem*> m_Casters;
    // Casters that the camera does not see.
    std::vector<MeshItem> m_OutsideCasters;
    // What merged scenery is drawn with.
    const Material m_Plain;
    const std::shared_ptr<const Texture> m_NoTexture;
    std::int64_t m_Frames = 0;
};

Renderer::Pipeline::Pipeline(RenderQuality wanted)
    : quality(wanted),
      m_FacetLit("facet lit", {Shaders::MeshInputs, Shaders::Lighting, Shaders::FacetLitVertex},
                 {Shaders::Version, Shaders::ShadowTaps, Shaders::Lighting, Shaders::FacetLitFragment}),
      m_Depth("depth", {Shaders::MeshInputs, Shaders::CutInputs, Shaders::DepthVertex}, {Shaders::DepthFragment}),
      m_SolidDepth("solid depth", {Shaders::MeshInputs, Shaders::SolidDepthVertex}, {Shaders::SolidDepthFragment}),
      m_Flat("flat", {Shaders::MeshInputs, Shaders::CutInputs, Shaders::FlatVertex}, {Shaders::FlatFragment}),
      m_Quads("quads", {Shaders::QuadVertex}, {Shaders::Version, Shaders::QuadFragment})
{
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    quality.samples = std::clamp(quality.samples, 1, std::max(maxSamples, 1));
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    quality.shadowMapSize = std::clamp(quality.shadowMapSize, 0, maxSize);

    glGenBuffers(1, &m_InstanceBuffer);

    glGenVertexArrays(1, &m_QuadArray);
    glGenBuffers(1, &m_QuadBuffer);
    glGenBuffers(1, &m_QuadIndices);
    glBindVertexArray(m_QuadArray);
    std::vector<std::uint16_t> indices;
    indices.reserve(QuadsPerCall * 6);
    for (std::size_t quad = 0; quad < QuadsPerCall; ++quad) {
        const auto first = static_cast<std::uint16_t>(quad * 4);
        for (const int corner : {0, 1, 2, 0, 2, 3})
            indices.push_back(static_cast<std::uint16_t>(first + corner));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    for (GLuint attribute = 0; attribute < 5; ++attribute)
        glEnableVertexAttribArray(attribute);
    glBindVertexArray(0);

    if (quality.shadowMapSize > 0) {
        glGenTextures(1, &m_ShadowMap);
        glBindTexture(GL_TEXTURE_2D, m_ShadowMap);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT24, quality.shadowMapSize, quality.shadowMapSize);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &m_ShadowFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_ShadowFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_ShadowMap, 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Base::Log::Warning("The driver cannot draw shadow maps, so there are no shadows.");
            quality.shadowMapSize = 0;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

Renderer::Pipeline::~Pipeline()
{
    m_Scene.Release();
    m_Resolved.Release();
    if (m_ShadowFramebuffer)
        glDeleteFramebuffers(1, &m_ShadowFramebuffer);
    if (m_ShadowMap)
        glDeleteTextures(1, &m_ShadowMap);
    glDeleteBuffers(1, &m_InstanceBuffer);
    glDeleteVertexArrays(1, &m_QuadArray);
    glDeleteBuffers(1, &m_QuadBuffer);
    glDeleteBuffers(1, &m_QuadIndices);
}

void Renderer::Pipeline::Render()
{
    stats = {};
    if (++m_Frames % 120 == 0)
        m_Resources.Collect();

    const glm::ivec2 size{Screen::width(), Screen::height()};
    m_Scene.Ensure(size, quality.samples > 1 ? quality.samples : 0, true);
    m_Resolved.Ensure(size, 0, false);

    glBindFramebuffer(GL_FRAMEBUFFER, m_Scene.framebuffer);
    glViewport(0, 0, size.x, size.y);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearDepthf(1);
    glClearStencil(0);
    glStencilMask(0xFF);
    // The clear is left to the first camera, so that the multisampled picture is not cleared twice.
    m_IsCleared = false;

    SceneLists* lists = SceneLists::Peek();
    if (lists) {
        std::vector<const Camera*> cameras(lists->cameras.begin(), lists->cameras.end());
        std::ranges::stable_sort(cameras, {}, &Camera::depth);
        for (const Camera* camera : cameras)
            Base::Guard("Render", [&] { RenderCamera(*camera); });
    }
    if (!m_IsCleared) {
        glBindFramebuffer(GL_FRAMEBUFFER, m_Scene.framebuffer);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }

    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Scene.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_Resolved.framebuffer);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void Renderer::Pipeline::Present(glm::ivec2 drawableSize)
{
    const glm::ivec2 size = m_Resolved.size;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Resolved.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, drawableSize.x, drawableSize.y, GL_COLOR_BUFFER_BIT,
                      size == drawableSize ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Texture Renderer::Pipeline::Read(bool keepAlpha)
{
    const glm::ivec2 size = m_Resolved.size;
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Resolved.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // Bottom row first. The window shows the colour as it stands and ignores alpha, so an opaque picture takes the
    // colour unchanged. Over a clear background the colour is premultiplied by the coverage, which a cut-out undoes.
    Texture picture(size.x, size.y);
    const std::span<std::uint8_t> pixels = picture.EditPixels();
    const std::size_t rowBytes = static_cast<std::size_t>(size.x) * 4;
    for (int y = 0; y < size.y; ++y) {
        const std::uint8_t* from = &rows[static_cast<std::size_t>(size.y - 1 - y) * rowBytes];
        std::uint8_t* to = &pixels[static_cast<std::size_t>(y) * rowBytes];
        for (std::size_t i = 0; i < rowBytes; i += 4) {
            const std::uint8_t alpha = keepAlpha ? from[i + 3] : std::uint8_t{255};
            for (std::size_t c = 0; c < 3; ++c)
                to[i + c] = alpha == 0 || alpha == 255
                                ? from[i + c]
                                : static_cast<std::uint8_t>(std::min(255, (from[i + c] * 255 + alpha / 2) / alpha));
            to[i + 3] = alpha;
        }
    }
    return picture;
}

void Renderer::Pipeline::RenderCamera(const Camera& camera)
{
    m_Camera = &camera;
    m_ViewProjection = camera.projectionMatrix() * camera.viewMatrix();
    const Frustum frustum(m_ViewProjection);

    glBindFramebuffer(GL_FRAMEBUFFER, m_Scene.framebuffer);
    glViewport(0, 0, m_Scene.size.x, m_Scene.size.y);
    glDepthMask(GL_TRUE);
    m_IsDepthStale = false;
    if (camera.clear() == Camera::Clear::Background || !m_IsCleared) {
        const Vec4 background =
            camera.clear() == Camera::Clear::Background ? Premultiplied(camera.background()) : Vec4(0);
        glClearColor(background.r, background.g, background.b, background.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        m_IsCleared = true;
    } else {
        // The depth of the cameras before is cleared once something of this one is tested against it.
        m_IsDepthStale = true;
    }

    CollectMeshes(camera, frustum);
    const Lighting lighting = Light::current();
    m_HasShadows = false;
    const bool anyLit = std::ranges::any_of(m_Opaque, [](const MeshItem* item) { return item->key.lit; });
    if (anyLit && lighting.castsShadows && quality.shadowMapSize > 0)
        RenderShadowMap(camera, lighting);

    glBindFramebuffer(GL_FRAMEBUFFER, m_Scene.framebuffer);
    glViewport(0, 0, m_Scene.size.x, m_Scene.size.y);
    SetLighting(lighting);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    if (!m_Opaque.empty()) {
        ClearStaleDepth();
        DrawMeshes(m_Opaque, false);
        glDisable(GL_STENCIL_TEST);
    }

    if (!Rendering::afterOpaque().empty()) {
        ClearStaleDepth();
        Base::Guard("Render", [this] { Rendering::afterOpaque().Invoke(*this); });
    }

    CollectLists(camera, frustum);
    SetLighting(lighting);
    DrawBlended();

    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    m_Camera = nullptr;
}

void Renderer::Pipeline::ClearStaleDepth()
{
    if (!m_IsDepthStale)
        return;
    GLboolean writes = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glDepthMask(writes);
    m_IsDepthStale = false;
}

void Renderer::Pipeline::CollectMeshes(const Camera& camera, const Frustum& frustum)
{
    m_MeshItems.clear();
    m_Opaque.clear();
    SceneLists& lists = SceneLists::Get();
    const Vec3 eye = camera.node().position();
    const Vec3 forward = camera.node().forward();

    // Scenery first, since it decides which meshes are merged.
    for (StaticScenery* scenery : lists.sceneries) {
        if (!camera.Sees(scenery->node().layer()))
            continue;
        for (const StaticScenery::Patch& patch : scenery->patches()) {
            if (!frustum.Sees(patch.bounds))
                continue;
            MeshItem item{};
            item.key = {patch.mesh.get(), nullptr, patch.queue, patch.lit, patch.doubleSided, false};
            item.key.wide = WidthOf(patch.bounds, Mat4(1)) > WideSize;
            item.mesh = &patch.mesh;
            item.shadowMesh = &patch.mesh;
            item.texture = &m_NoTexture;
            item.material = &m_Plain;
            item.instance = MakeInstance(Mat4(1), m_Plain);
            item.castsShadows = patch.castsShadows;
            m_MeshItems.push_back(item);
        }
    }

    // Only a camera with an eye point can tell which sides face away from it.
    const bool fromEye = camera.projection() == Camera::Projection::Perspective;
    for (const MeshRenderer* renderer : lists.meshes.all()) {
        const Node& node = renderer->node();
        const std::shared_ptr<const Mesh>& drawn = renderer->drawnMesh();
        if (renderer->isMerged() || !drawn || drawn->triangleCount() == 0 || !camera.Sees(node.layer()))
            continue;
        const Bounds& bounds = renderer->bounds();
        if (!frustum.Sees(bounds))
            continue;
        const std::shared_ptr<const Mesh>& mesh = fromEye ? renderer->MeshSeenFrom(eye) : drawn;
        if (!mesh || mesh->triangleCount() == 0)
            continue;
        const Material& material = renderer->activeMaterial();
        const Mat4& model = node.worldMatrix();
        MeshItem item{};
        const float width = WidthOf(renderer->localBounds(), model);
        item.key = {mesh.get(),           material.texture.get(), material.queue(),         material.lit,
                    material.doubleSided, IsMirroring(model),     !material.passes.empty(), width > WideSize,
                    width <= SmallSize};
        item.mesh = &mesh;
        item.shadowMesh = &renderer->mesh();
        item.texture = &material.texture;
        item.material = &material;
        item.instance = MakeInstance(model, material);
        item.distance = glm::dot(bounds.center() - eye, forward);
        item.blended = material.blend != Material::Blend::Opaque;
        item.glows = material.blend == Material::Blend::Glow;
        item.castsShadows = renderer->castsShadows() && !item.blended;
        m_MeshItems.push_back(item);
    }

    for (const MeshItem& item : m_MeshItems) {
        if (!item.blended)
            m_Opaque.push_back(&item);
    }
    // Within a batch, copies with a cut plane apart, and the rest from near to far: their program has no discard, so
    // the renderer tests their depth before shading them, and what the nearer copies hide is not shaded at all. A
    // pile's lower layers and its inner faces are hidden so.
    std::ranges::stable_sort(m_Opaque, [](const MeshItem* a, const MeshItem* b) {
        if (a->key < b->key || b->key < a->key)
            return a->key < b->key;
        return std::make_tuple(IsCut(a->instance), a->distance) < std::make_tuple(IsCut(b->instance), b->distance);
    });
}

void Renderer::Pipeline::UploadInstances(std::span<const MeshItem* const> items)
{
    m_Instances.clear();
    for (const MeshItem* item : items)
        m_Instances.push_back(item->instance);
    glBindBuffer(GL_ARRAY_BUFFER, m_InstanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_Instances.size() * sizeof(Instance)), m_Instances.data(),
                 GL_STREAM_DRAW);
}

void Renderer::Pipeline::DrawInstances(const std::shared_ptr<const Mesh>& mesh, std::size_t first, std::size_t count)
{
    const Gpu::MeshBuffers& buffers = m_Resources.Get(mesh);
    glBindVertexArray(buffers.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_InstanceBuffer);
    constexpr auto stride = static_cast<GLsizei>(sizeof(Instance));
    const std::size_t base = first * sizeof(Instance);
    // NOLINTNEXTLINE(performance-no-int-to-ptr): GL takes buffer offsets as pointers
    const auto at = [base](std::size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(4 + column);
        glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Instance, model) + sizeof(float) * 4 * column));
        glVertexAttribDivisor(4 + column, 1);
    }
    const std::array<std::size_t, 3> offsets{offsetof(Instance, color), offsetof(Instance, uvTransform),
                                             offsetof(Instance, cut)};
    for (GLuint i = 0; i < offsets.size(); ++i) {
        glEnableVertexAttribArray(8 + i);
        glVertexAttribPointer(8 + i, 4, GL_FLOAT, GL_FALSE, stride, at(offsets[i]));
        glVertexAttribDivisor(8 + i, 1);
    }
    glDrawElementsInstanced(GL_TRIANGLES, buffers.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    glBindVertexArray(0);
}

Gpu::Program& Renderer::Pipeline::LitProgramOf(const BatchKey& key, bool cut)
{
    const auto built = [&](std::optional<Gpu::Program>& program, auto&&... sources) -> Gpu::Program& {
        if (!program) {
            program.emplace(sources...);
            ApplyLighting(*program);
        }
        return *program;
    };
    const char* cutting = cut ? Shaders::Cut : "";
    if (key.doubleSided)
        return built(
            m_Lit[cut], cut ? "cut lit" : "lit", Gpu::Source{Shaders::MeshInputs, Shaders::LitVertex},
            Gpu::Source{Shaders::Version, cutting, Shaders::ShadowTaps, Shaders::Lighting, Shaders::LitFragment});
    if (key.texture)
        return built(m_TexturedFacetLit[cut], cut ? "cut textured facet lit" : "textured facet lit",
                     Gpu::Source{Shaders::MeshInputs, Shaders::Textured, cutting, Shaders::ExactRim, Shaders::Lighting,
                                 Shaders::FacetLitVertex},
                     Gpu::Source{Shaders::Version, Shaders::Textured, cutting, Shaders::ExactRim, Shaders::ShadowTaps,
                                 Shaders::Lighting, Shaders::FacetLitFragment});
    if (key.wide && !cut)
        return built(m_WideFacetLit, "wide facet lit",
                     Gpu::Source{Shaders::MeshInputs, Shaders::ExactRim, Shaders::Lighting, Shaders::FacetLitVertex},
                     Gpu::Source{Shaders::Version, Shaders::ExactRim, Shaders::ShadowTaps, Shaders::Lighting,
                                 Shaders::FacetLitFragment});
    if (key.small && !cut)
        return built(m_SmallFacetLit, "small facet lit",
                     Gpu::Source{Shaders::MeshInputs, Shaders::Lighting, Shaders::FacetLitVertex},
                     Gpu::Source{Shaders::Version, Shaders::OneTap, Shaders::ShadowTaps, Shaders::Lighting,
                                 Shaders::FacetLitFragment});
    if (cut)
        return built(m_CutFacetLit, "cut facet lit",
                     Gpu::Source{Shaders::MeshInputs, Shaders::Cut, Shaders::ExactRim, Shaders::Lighting,
                                 Shaders::FacetLitVertex},
                     Gpu::Source{Shaders::Version, Shaders::Cut, Shaders::ExactRim, Shaders::ShadowTaps,
                                 Shaders::Lighting, Shaders::FacetLitFragment});
    return m_FacetLit;
}

void Renderer::Pipeline::DrawMeshes(std::span<const MeshItem* const> items, bool blended)
{
    if (items.empty())
        return;
    UploadInstances(items);
    const Gpu::Program* used = nullptr;
    for (std::size_t first = 0; first < items.size();) {
        const BatchKey& key = items[first]->key;
        std::size_t end = first + 1;
        // Blended copies keep their order from far to near, so only neighbours share a call.
        const bool cut = IsCut(items[first]->instance);
        while (end < items.size() && items[end]->key == key && items[end]->glows == items[first]->glows &&
               IsCut(items[end]->instance) == cut)
            ++end;

        Gpu::Program& program = LitProgramOf(key, cut);
        if (used != &program) {
            glUseProgram(program.id());
            used = &program;
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_Resources.Get(*items[first]->texture));
        glUniform1f(program["u_Lit"], key.lit ? 1.0f : 0.0f);
        if (key.marked && !blended) {
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_ALWAYS, 1, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        }
        if (key.doubleSided) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            glFrontFace(key.mirrored ? GL_CCW : GL_CW);
        }
        if (blended) {
            if (items[first]->glows)
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            else
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        DrawInstances(*items[first]->mesh, first, end - first);
        ++stats.drawCalls;
        stats.triangles += items[first]->mesh->get()->triangleCount() * static_cast<int>(end - first);
        first = end;
    }
}

void Renderer::Pipeline::SetLighting(const Lighting& lighting)
{
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_ShadowMap);
    glActiveTexture(GL_TEXTURE0);
    m_Lighting = lighting;
    ApplyLighting(m_FacetLit);
    for (std::optional<Gpu::Program>* program :
         {&m_SmallFacetLit, &m_WideFacetLit, &m_CutFacetLit, &m_TexturedFacetLit[0], &m_TexturedFacetLit[1], &m_Lit[0],
          &m_Lit[1]}) {
        if (*program)
            ApplyLighting(**program);
    }
}

void Renderer::Pipeline::ApplyLighting(Gpu::Program& lit)
{
    const Lighting& lighting = m_Lighting;
    const Vec3 toSun = -Normalized(lighting.direction);
    const Vec3 eye = m_Camera->node().position();
    glUseProgram(lit.id());
    glUniformMatrix4fv(lit["u_ViewProjection"], 1, GL_FALSE, glm::value_ptr(m_ViewProjection));
    glUniform1i(lit["u_Texture"], 0);
    glUniform1i(lit["u_ShadowMap"], 1);
    glUniform1f(lit["u_Shadows"], m_HasShadows ? 1.0f : 0.0f);
    glUniformMatrix4fv(lit["u_ShadowMatrix"], 1, GL_FALSE, glm::value_ptr(m_ShadowMatrix));
    glUniform1f(lit["u_ShadowTexel"], m_ShadowTexel);
    glUniform3f(lit["u_ToSun"], toSun.x, toSun.y, toSun.z);
    glUniform3f(lit["u_Sun"], lighting.sun.r, lighting.sun.g, lighting.sun.b);
    glUniform3f(lit["u_Sky"], lighting.sky.r, lighting.sky.g, lighting.sky.b);
    glUniform3f(lit["u_Ground"], lighting.ground.r, lighting.ground.g, lighting.ground.b);
    glUniform3f(lit["u_Eye"], eye.x, eye.y, eye.z);
}

void Renderer::Pipeline::RenderShadowMap(const Camera& camera, const Lighting& lighting)
{
    // The part of the view that shadows reach: the camera's frustum from its near clip to where it meets the floor.
    const float nearClip = camera.nearClip();
    const Vec3 eye = camera.node().position();
    const Vec3 forward = camera.node().forward();
    float seen = nearClip + 1;
    for (const Vec2& corner : {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)}) {
        const Ray ray = camera.ViewportPointToRay(corner);
        const float reach = ray.direction.y < -1e-3f ? (ShadowFloor - ray.origin.y) / ray.direction.y : ShadowDistance;
        seen = std::max(seen, glm::dot(ray.At(std::max(reach, 0.0f)) - eye, forward));
    }
    const float farClip = std::min({camera.farClip(), seen, ShadowDistance});

    // A square around that part as the light sees it. Its side is a whole number of metres, so that a texel keeps its
    // size while the camera only moves, and it moves only in whole texels, so that the edges of shadows do not crawl.
    const Vec3 direction = Normalized(lighting.direction);
    const Vec3 up = std::abs(direction.y) > 0.99f ? Axis::Forward : Axis::Up;
    const Mat4 lightView = glm::inverse(Compose(Vec3(0), LookRotation(direction, up), Vec3(1)));
    Vec3 low(std::numeric_limits<float>::max());
    Vec3 high(std::numeric_limits<float>::lowest());
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner = camera.ViewportToWorldPoint(
            {static_cast<float>(i & 1), static_cast<float>((i >> 1) & 1), (i & 4) ? farClip : nearClip});
        const Vec3 inLight(lightView * Vec4(corner, 1));
        low = glm::min(low, inLight);
        high = glm::max(high, inLight);
    }
    const float half = std::ceil(std::max(high.x - low.x, high.y - low.y) / 2);
    const float texel = 2 * half / static_cast<float>(quality.shadowMapSize);
    const Vec2 center = glm::floor(Vec2(low + high) / 2.0f / texel) * texel;
    const Mat4 lightProjection = glm::orthoLH_NO(center.x - half, center.x + half, center.y - half, center.y + half,
                                                 low.z - ShadowCasterReach, high.z);
    const Mat4 lightViewProjection = lightProjection * lightView;
    const Frustum lightFrustum(lightViewProjection);

    // Casters outside the camera's view still throw shadows into it, merged scenery included, but only those whose
    // shadow, cast down to the floor, crosses the view.
    std::vector<const MeshItem*>& casters = m_Casters;
    casters.clear();
    std::vector<MeshItem>& outside = m_OutsideCasters;
    outside.clear();
    SceneLists& lists = SceneLists::Get();
    const Frustum view(m_ViewProjection);
    const auto shadowReachesView = [&](const Bounds& bounds) {
        if (!lightFrustum.Sees(bounds) || view.Sees(bounds))
            return false;
        const float drop = std::max(bounds.max.y - ShadowFloor, 0.0f);
        const float length = direction.y < -1e-3f ? drop / -direction.y : ShadowDistance;
        return view.SeesSwept(bounds, direction * std::min(length, ShadowDistance));
    };
    for (const MeshItem* item : m_Opaque) {
        if (item->castsShadows)
            casters.push_back(item);
    }
    const auto addOutside = [&](const std::shared_ptr<const Mesh>& mesh, const Mat4& model, const Material& material,
                                bool doubleSided) {
        MeshItem item{};
        item.key = {mesh.get(), nullptr, 0, true, doubleSided, IsMirroring(model)};
        item.mesh = &mesh;
        item.shadowMesh = &mesh;
        item.instance = MakeInstance(model, material);
        outside.push_back(item);
    };
    for (StaticScenery* scenery : lists.sceneries) {
        if (!camera.Sees(scenery->node().layer()))
            continue;
        for (const StaticScenery::Patch& patch : scenery->patches()) {
            if (patch.castsShadows && shadowReachesView(patch.bounds))
                addOutside(patch.mesh, Mat4(1), m_Plain, patch.doubleSided);
        }
    }
    for (const MeshRenderer* renderer : lists.meshes.all()) {
        const Material& material = renderer->activeMaterial();
        const std::shared_ptr<const Mesh>& mesh = renderer->mesh();
        if (renderer->isMerged() || !renderer->castsShadows() || !mesh || !renderer->drawnMesh() ||
            material.blend != Material::Blend::Opaque || !camera.Sees(renderer->node().layer()))
            continue;
        if (shadowReachesView(renderer->bounds()))
            addOutside(mesh, renderer->node().worldMatrix(), material, material.doubleSided);
    }
    for (const MeshItem& item : outside)
        casters.push_back(&item);
    // Those with a cut plane last, since they need the program that discards.
    const auto casterOrder = [](const MeshItem* item) {
        return std::make_tuple(IsCut(item->instance), SerialOf(item->shadowMesh->get()), item->shadowMesh->get(),
                               item->key.doubleSided, item->key.mirrored);
    };
    std::ranges::stable_sort(casters,
                             [&](const MeshItem* a, const MeshItem* b) { return casterOrder(a) < casterOrder(b); });

    const Mat4 toTexture = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f));
    m_ShadowMatrix = toTexture * lightViewProjection;
    m_ShadowTexel = texel;
    m_HasShadows = true;

    // A map that would come out the same as the one already drawn is kept.
    std::uint64_t signature = Hash(14695981039346656037ull, &lightViewProjection, sizeof lightViewProjection);
    for (const MeshItem* caster : casters) {
        const std::uint64_t upload = m_Resources.Get(*caster->shadowMesh).upload;
        signature = Hash(signature, &upload, sizeof upload);
        signature = Hash(signature, caster->instance.model, sizeof caster->instance.model);
        signature = Hash(signature, caster->instance.cut, sizeof caster->instance.cut);
    }
    if (signature == m_ShadowSignature)
        return;
    m_ShadowSignature = signature;

    glBindFramebuffer(GL_FRAMEBUFFER, m_ShadowFramebuffer);
    glViewport(0, 0, quality.shadowMapSize, quality.shadowMapSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    // Only the sides that face away from the sun go into the map: solids are closed, so their shadows are the same,
    // the lit sides cannot shadow themselves, and the ground and the markings on it, which shadow nothing, cost
    // nothing. Double-sided surfaces go in whole.
    glCullFace(GL_FRONT);

    if (!casters.empty()) {
        UploadInstances(casters);
        Gpu::Program* program = nullptr;
        for (std::size_t first = 0; first < casters.size();) {
            const MeshItem& item = *casters[first];
            std::size_t end = first + 1;
            while (end < casters.size() && casterOrder(casters[end]) == casterOrder(&item))
                ++end;
            Gpu::Program& wanted = IsCut(item.instance) ? m_Depth : m_SolidDepth;
            if (program != &wanted) {
                program = &wanted;
                glUseProgram(program->id());
                glUniformMatrix4fv((*program)["u_ViewProjection"], 1, GL_FALSE, glm::value_ptr(lightViewProjection));
            }
            if (item.key.doubleSided) {
                glDisable(GL_CULL_FACE);
            } else {
                glEnable(GL_CULL_FACE);
                glFrontFace(item.key.mirrored ? GL_CCW : GL_CW);
            }
            DrawInstances(*item.shadowMesh, first, end - first);
            ++stats.shadowDrawCalls;
            stats.shadowTriangles += item.shadowMesh->get()->triangleCount() * static_cast<int>(end - first);
            first = end;
        }
    }
    glCullFace(GL_BACK);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void Renderer::Pipeline::DrawPass(std::string_view name)
{
    if (!m_Camera)
        return;
    struct Marked {
        const MeshItem* item;
        Color color;
    };
    std::vector<Marked> marked;
    for (const MeshItem& item : m_MeshItems) {
        if (const Material::Pass* pass = item.material->FindPass(name))
            marked.push_back({&item, pass->color});
    }
    if (marked.empty())
        return;
    // Copies of one mesh in one colour share a call: a load of goods carried by a figure is many of them.
    const auto order = [](const Marked& each) {
        const Mesh* mesh = each.item->mesh->get();
        return std::make_tuple(SerialOf(mesh), mesh, each.item->key.mirrored);
    };
    std::ranges::stable_sort(marked, [&](const Marked& a, const Marked& b) { return order(a) < order(b); });
    std::vector<const MeshItem*> items;
    items.reserve(marked.size());
    for (const Marked& each : marked)
        items.push_back(each.item);

    UploadInstances(items);
    glUseProgram(m_Flat.id());
    glUniformMatrix4fv(m_Flat["u_ViewProjection"], 1, GL_FALSE, glm::value_ptr(m_ViewProjection));
    const Vec3 eye = m_Camera->node().position();
    const Vec3 forward = m_Camera->node().forward();
    glUniform3f(m_Flat["u_Eye"], eye.x, eye.y, eye.z);
    glUniform3f(m_Flat["u_Forward"], forward.x, forward.y, forward.z);
    glUniform1f(m_Flat["u_Allowance"], PassAllowance);
    // Only where something else lies at least PassAllowance in front: behind a solid that is not marked (a marked one
    // is the object itself, or another that takes part, and neither should show through it), and once a pixel, so that
    // parts that overlap behind the same tree do not darken each other.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_GREATER);
    glDepthMask(GL_FALSE);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    for (std::size_t first = 0; first < marked.size();) {
        std::size_t end = first + 1;
        while (end < marked.size() && order(marked[end]) == order(marked[first]) &&
               marked[end].color == marked[first].color)
            ++end;
        const Color color = marked[first].color;
        glFrontFace(items[first]->key.mirrored ? GL_CCW : GL_CW);
        glUniform4f(m_Flat["u_Color"], color.r, color.g, color.b, color.a);
        DrawInstances(*items[first]->mesh, first, end - first);
        ++stats.drawCalls;
        stats.triangles += items[first]->mesh->get()->triangleCount() * static_cast<int>(end - first);
        first = end;
    }
    glDisable(GL_STENCIL_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::Pipeline::CollectLists(const Camera& camera, const Frustum& frustum)
{
    m_Lists.clear();
    m_Blended.clear();
    const Vec3 eye = camera.node().position();
    const Vec3 forward = camera.node().forward();
    const auto distanceTo = [&](const Bounds& bounds) { return glm::dot(bounds.center() - eye, forward); };

    for (std::size_t i = 0; i < m_MeshItems.size(); ++i) {
        const MeshItem& item = m_MeshItems[i];
        if (item.blended)
            m_Blended.push_back({0, item.material->queue(), item.distance, i, false});
    }

    const auto addList = [&](const DrawList* list, Color tint, int queue) {
        if (!list || list->empty())
            return;
        const Bounds bounds = list->bounds().Transformed(list->toWorld);
        if (!frustum.Sees(bounds))
            return;
        const float distance = list->sortPoint ? glm::dot(*list->sortPoint - eye, forward) : distanceTo(bounds);
        m_Blended.push_back({list->sortingOrder, queue, distance, m_Lists.size(), true});
        m_Lists.push_back({list, tint});
    };

    for (QuadDrawable* drawable : SceneLists::Get().quads.all()) {
        if (!camera.Sees(drawable->node().layer()))
            continue;
        const Material& material = drawable->activeMaterial();
        const DrawList* list = nullptr;
        Base::Guard("Render", [&] { list = &drawable->Prepare(camera); });
        addList(list, material.color, material.queue());
    }
    m_Sources.clear();
    Base::Guard("Render", [&] { Rendering::drawListSources().Invoke(camera, m_Sources); });
    for (const DrawList* list : m_Sources)
        addList(list, Color::White, Material::TransparentQueue);

    std::ranges::stable_sort(m_Blended, [](const BlendedItem& a, const BlendedItem& b) {
        return std::tie(a.sortingOrder, a.queue, b.distance) < std::tie(b.sortingOrder, b.queue, a.distance);
    });

    // All quads of this camera go up at once.
    m_QuadVertices.clear();
    for (ListItem& item : m_Lists) {
        item.firstVertex = m_QuadVertices.size();
        for (const DrawList::Batch& batch : item.list->batches()) {
            for (const DrawVertex& v : batch.vertices)
                m_QuadVertices.push_back({{v.position.x, v.position.y, v.position.z},
                                          {v.uv.x, v.uv.y},
                                          {v.color.r, v.color.g, v.color.b, v.color.a},
                                          {v.outlineColor.r, v.outlineColor.g, v.outlineColor.b, v.outlineColor.a},
                                          {v.edge, v.outlineEdge}});
        }
    }
    if (!m_QuadVertices.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, m_QuadBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_QuadVertices.size() * sizeof(QuadVertex)),
                     m_QuadVertices.data(), GL_STREAM_DRAW);
    }
}

void Renderer::Pipeline::DrawBlended()
{
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    std::vector<const MeshItem*> run;
    for (std::size_t i = 0; i < m_Blended.size();) {
        if (m_Blended[i].isList) {
            DrawQuads(m_Lists[m_Blended[i].index]);
            ++i;
            continue;
        }
        // Neighbours in the order of drawing may share a call.
        run.clear();
        for (; i < m_Blended.size() && !m_Blended[i].isList; ++i)
            run.push_back(&m_MeshItems[m_Blended[i].index]);
        ClearStaleDepth();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        DrawMeshes(run, true);
    }
    glDepthMask(GL_TRUE);
}

void Renderer::Pipeline::DrawQuads(const ListItem& item)
{
    const Engine::DrawList& list = *item.list;
    const Mat4 matrix = m_ViewProjection * list.toWorld;
    Gpu::Program* current = nullptr;
    const auto use = [&](DrawStyle::Mode mode) -> Gpu::Program& {
        Gpu::Program* wanted = &m_Quads;
        if (mode == DrawStyle::Mode::DistanceField) {
            if (!m_FieldQuads)
                m_FieldQuads.emplace("distance field quads", Gpu::Source{Shaders::QuadVertex},
                                     Gpu::Source{Shaders::Version, Shaders::DistanceField, Shaders::QuadFragment});
            wanted = &*m_FieldQuads;
        }
        if (wanted != current) {
            current = wanted;
            glUseProgram(current->id());
            glUniformMatrix4fv((*current)["u_Matrix"], 1, GL_FALSE, glm::value_ptr(matrix));
            glUniform1i((*current)["u_Texture"], 0);
            glUniform4f((*current)["u_Tint"], item.tint.r, item.tint.g, item.tint.b, item.tint.a);
        }
        return *current;
    };
    glDisable(GL_CULL_FACE);
    if (list.isDepthTested) {
        ClearStaleDepth();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glBindVertexArray(m_QuadArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_QuadBuffer);

    std::size_t vertex = item.firstVertex;
    for (const DrawList::Batch& batch : list.batches()) {
        const DrawStyle& style = batch.style;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_Resources.Get(style.texture));
        Gpu::Program& program = use(style.mode);
        if (style.mode == DrawStyle::Mode::Glow)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUniform1f(program["u_Clipped"], style.clip ? 1.0f : 0.0f);
        if (style.clip)
            glUniform4f(program["u_Clip"], style.clip->x, style.clip->y, style.clip->x + style.clip->width,
                        style.clip->y + style.clip->height);

        const std::size_t quads = batch.vertices.size() / 4;
        for (std::size_t done = 0; done < quads; done += QuadsPerCall) {
            const std::size_t count = std::min(QuadsPerCall, quads - done);
            const std::size_t base = (vertex + done * 4) * sizeof(QuadVertex);
            // NOLINTNEXTLINE(performance-no-int-to-ptr): GL takes buffer offsets as pointers
            const auto at = [base](std::size_t offset) { return reinterpret_cast<const void*>(base + offset); };
            constexpr auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(QuadVertex, position)));
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(QuadVertex, uv)));
            glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(QuadVertex, color)));
            glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(QuadVertex, outline)));
            glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(QuadVertex, edges)));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, nullptr);
            ++stats.drawCalls;
            stats.triangles += static_cast<int>(count * 2);
        }
        vertex += batch.vertices.size();
    }
    glBindVertexArray(0);
}

Renderer::Renderer(RenderQuality quality)
{
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version || std::string_view(version).find("OpenGL ES 3") == std::string_view::npos)
        throw std::runtime_error(std::string("the driver offers ") + (version ? version : "no OpenGL") +
                                 " instead of OpenGL ES 3");
    m_Pipeline = std::make_unique<Pipeline>(quality);
}

Renderer::~Renderer() = default;

void Renderer::Draw(glm::ivec2 drawableSize)
{
    m_Pipeline->Render();
    m_Pipeline->Present(drawableSize);
}

Texture Renderer::Capture()
{
    m_Pipeline->Render();
    return m_Pipeline->Read(false);
}

Texture Renderer::CaptureCutOut()
{
    m_Pipeline->Render();
    return m_Pipeline->Read(true);
}

const RenderStats& Renderer::stats() const
{
    return m_Pipeline->stats;
}

const RenderQuality& Renderer::quality() const
{
    return m_Pipeline->quality;
}

} // namespace Engine
