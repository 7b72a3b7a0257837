#pragma once

// The renderer's own OpenGL ES objects, by their names. Only the renderer includes this.

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Engine::Gpu {

using Source = std::initializer_list<std::string_view>;

// Each source is given in parts, which are joined. Throws std::runtime_error with the driver's log when a shader does
// not compile or link.
unsigned BuildProgram(std::string_view name, Source vertexSource, Source fragmentSource);

// A program and the places of its uniforms, looked up once.
class Program {
public:
    Program() = default;
    Program(std::string_view name, Source vertexSource, Source fragmentSource);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    unsigned id() const { return m_Id; }
    // -1, which the driver ignores, for a name the shader does not use.
    int operator[](const char* uniform);

private:
    unsigned m_Id = 0;
    std::unordered_map<std::string, int> m_Uniforms;
};

struct MeshBuffers {
    std::weak_ptr<const Mesh> owner;
    unsigned vertexArray = 0;
    unsigned vertices = 0;
    unsigned indices = 0;
    int indexCount = 0;
    // Differs after every upload, by whichever mesh.
    std::uint64_t upload = 0;
};

struct TextureObject {
    std::weak_ptr<const Texture> owner;
    unsigned id = 0;
    std::uint32_t revision = 0;
};

// Keeps a copy on the GPU of every mesh and texture drawn, and lets go of it once its asset is gone. An asset that
// dies and is followed by another at the same address is never mistaken for it.
class Resources {
public:
    Resources();
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    // The vertex array has the mesh's attributes at 0 to 3; the caller adds the instance attributes.
    const MeshBuffers& Get(const std::shared_ptr<const Mesh>& mesh);
    // A white pixel for none.
    unsigned Get(const std::shared_ptr<const Texture>& texture);
    unsigned white() const { return m_White; }
    // Frees what belongs to assets that no longer exist.
    void Collect();

private:
    std::unordered_map<const Mesh*, MeshBuffers> m_Meshes;
    std::unordered_map<const Texture*, TextureObject> m_Textures;
    unsigned m_White = 0;
    std::uint64_t m_Uploads = 0;
};

} // namespace Engine::Gpu
