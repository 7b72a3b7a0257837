/*
 * Turns shader text, meshes and textures into OpenGL ES objects and keeps them for later draws.
 * Resources finds an entry by the asset's address, then checks a weak pointer to tell the same
 * asset from a newer one that took over the address; on a mismatch it uploads again under the GL
 * names the entry already has. Collect drops the entries whose assets have died. The GL calls need
 * a current context, in the destructors too.
 */
#include "engine/render/Gpu.h"

#include <GLES3/gl3.h>

#include "base/Format.h"

#include <cstddef>
#include <stdexcept>
#include <vector>

namespace Engine::Gpu {

namespace {

// The caller owns the shader returned. A failed one is deleted before the throw, once its log has
// been copied out.
GLuint Compile(std::string_view name, GLenum kind, Source source)
{
    const GLuint shader = glCreateShader(kind);
    std::vector<const char*> texts;
    std::vector<GLint> lengths;
    // A string_view need not end in a zero byte, so GL gets the length of each part too.
    for (const std::string_view part : source) {
        texts.push_back(part.data());
        lengths.push_back(static_cast<GLint>(part.size()));
    }
    glShaderSource(shader, static_cast<GLsizei>(texts.size()), texts.data(), lengths.data());
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(Base::Format("the {0} shader \"{1}\" does not compile: {2}",
                                              kind == GL_VERTEX_SHADER ? "vertex" : "fragment", name, log));
    }
    return shader;
}

void Upload(const Texture& texture, GLuint id)
{
    glBindTexture(GL_TEXTURE_2D, id);
    // With GL's default alignment of 4, a one-byte-per-pixel row 5 pixels wide would be read as 8
    // bytes, and each following row would start too late.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool alpha = texture.format() == Texture::Format::Alpha8;
    glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, texture.width(), texture.height(), 0,
                 alpha ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, texture.pixels().data());
    if (alpha) {
        // The single channel is stored as red but read as alpha over white: a stored 255 reaches
        // the shader as (1, 1, 1, 1) and a 0 as (1, 1, 1, 0). OpenGL ES has no call that sets the
        // four together.
        const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
    }
    const GLint wrap = texture.wrap() == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    // The minifying filter reads mipmaps, and without them the texture would be incomplete. They
    // are made from level 0, so this follows the upload.
    glGenerateMipmap(GL_TEXTURE_2D);
}

// A vertex as the GPU reads it.
struct PackedVertex {
    // Plain arrays leave no padding: the fields start at bytes 0, 12, 24 and 28 of 36.
    float position[3];
    float normal[3];
    std::uint8_t color[4];
    float uv[2];
};

} // namespace

GLuint BuildProgram(std::string_view name, Source vertexSource, Source fragmentSource)
{
    const GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    // The vertex shader already exists here and would leak if the fragment shader failed to
    // compile.
    try {
        fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        glDeleteShader(vertex);
        throw;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // An attached shader is only marked for deletion and goes with its program, so this is right
    // whether or not the link succeeded.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        glDeleteProgram(program);
        throw std::runtime_error(Base::Format("the shader \"{0}\" does not link: {1}", name, log));
    }
    return program;
}

Program::Program(std::string_view name, Source vertexSource, Source fragmentSource)
    : m_Id(BuildProgram(name, vertexSource, fragmentSource))
{}

Program::~Program()
{
    // A default-constructed Program has no GL object, so destroying it makes no GL call.
    if (m_Id)
        glDeleteProgram(m_Id);
}

GLint Program::operator[](const char* uniform)
{
    const auto found = m_Uniforms.find(uniform);
    if (found != m_Uniforms.end())
        return found->second;
    const GLint location = glGetUniformLocation(m_Id, uniform);
    // A location of -1 is kept as well, so the driver is asked only once for a name the shader
    // lacks.
    m_Uniforms.emplace(uniform, location);
    return location;
}

Resources::Resources()
{
    glGenTextures(1, &m_White);
    glBindTexture(GL_TEXTURE_2D, m_White);
    const std::uint8_t white[] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter wants mipmaps, which this one-pixel texture does not have.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

Resources::~Resources()
{
    for (auto& [mesh, buffers] : m_Meshes) {
        glDeleteVertexArrays(1, &buffers.vertexArray);
        glDeleteBuffers(1, &buffers.vertices);
        glDeleteBuffers(1, &buffers.indices);
    }
    for (auto& [texture, object] : m_Textures)
        glDeleteTextures(1, &object.id);
    glDeleteTextures(1, &m_White);
}

// The mesh must not be null. The reference outlives later calls that add other meshes, since the
// map does not move its elements, but not a Collect that removes the entry.
const MeshBuffers& Resources::Get(const std::shared_ptr<const Mesh>& mesh)
{
    MeshBuffers& buffers = m_Meshes[mesh.get()];
    // A dead owner locks to null, which never equals the live mesh asked for, so a reused address
    // leads to a new upload.
    if (buffers.vertexArray && buffers.owner.lock() == mesh)
        return buffers;

    if (!buffers.vertexArray) {
        glGenVertexArrays(1, &buffers.vertexArray);
        glGenBuffers(1, &buffers.vertices);
        glGenBuffers(1, &buffers.indices);
    }
    buffers.owner = mesh;
    // Counting up first makes the first upload 1, so the initial 0 never stands for a real one.
    buffers.upload = ++m_Uploads;
    std::vector<PackedVertex> packed;
    packed.reserve(mesh->vertices().size());
    for (const MeshVertex& v : mesh->vertices())
        packed.push_back({{v.position.x, v.position.y, v.position.z},
                          {v.normal.x, v.normal.y, v.normal.z},
                          {v.color.r, v.color.g, v.color.b, v.color.a},
                          {v.uv.x, v.uv.y}});

    // The vertex array records the index buffer binding and the attribute pointers, so it has to
    // be bound before them. It is unbound at the end so that later bindings do not change it.
    glBindVertexArray(buffers.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, buffers.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(PackedVertex)), packed.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices().size_bytes()), mesh->indices().data(),
                 GL_STATIC_DRAW);
    // NOLINTNEXTLINE(performance-no-int-to-ptr): GL takes buffer offsets as pointers
    const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    constexpr auto stride = static_cast<GLsizei>(sizeof(PackedVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(PackedVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(PackedVertex, normal)));
    glEnableVertexAttribArray(2);
    // Normalized, so a colour byte of 255 arrives as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(PackedVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(PackedVertex, uv)));
    glBindVertexArray(0);
    buffers.indexCount = static_cast<GLsizei>(mesh->indices().size());
    return buffers;
}

GLuint Resources::Get(const std::shared_ptr<const Texture>& texture)
{
    if (!texture)
        return m_White;
    TextureObject& object = m_Textures[texture.get()];
    // The revision counts only for the same texture: another one at this address could happen to
    // have an equal number.
    const bool same = object.id && object.owner.lock() == texture;
    if (same && object.revision == texture->revision())
        return object.id;
    if (!object.id)
        glGenTextures(1, &object.id);
    object.owner = texture;
    object.revision = texture->revision();
    Upload(*texture, object.id);
    return object.id;
}

// An entry whose address was taken over and fetched again has a live owner by now and stays. The
// GL names are deleted before the entry goes, as nothing else holds them.
void Resources::Collect()
{
    std::erase_if(m_Meshes, [](const auto& entry) {
        MeshBuffers buffers = entry.second;
        if (!buffers.owner.expired())
            return false;
        glDeleteVertexArrays(1, &buffers.vertexArray);
        glDeleteBuffers(1, &buffers.vertices);
        glDeleteBuffers(1, &buffers.indices);
        return true;
    });
    std::erase_if(m_Textures, [](const auto& entry) {
        if (!entry.second.owner.expired())
            return false;
        const GLuint id = entry.second.id;
        glDeleteTextures(1, &id);
        return true;
    });
}

} // namespace Engine::Gpu
