#pragma once

// The renderer's shaders, in GLSL ES 3.00. Only the renderer includes this.

namespace Engine::Shaders {

// Mesh attributes 0 to 3 and instance attributes 4 to 10, and how an instance places a mesh, shared by the mesh
// programs.
inline constexpr const char* MeshInputs = R"(#version 300 es
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec2 a_Uv;
layout(location = 4) in vec4 i_Model0;
layout(location = 5) in vec4 i_Model1;
layout(location = 6) in vec4 i_Model2;
layout(location = 7) in vec4 i_Model3;
layout(location = 8) in vec4 i_Color;
layout(location = 9) in vec4 i_UvTransform;
layout(location = 10) in vec4 i_Cut;

mat4 InstanceModel()
{
    return mat4(i_Model0, i_Model1, i_Model2, i_Model3);
}

// The normal in the world, by the inverse transpose of a scaled rotation without inverting it; not normalised.
vec3 WorldNormal(mat4 model)
{
    vec3 squares = vec3(dot(model[0].xyz, model[0].xyz), dot(model[1].xyz, model[1].xyz),
                        dot(model[2].xyz, model[2].xyz));
    return mat3(model) * (a_Normal / max(squares, vec3(1e-12)));
}
)";

// The light of the sun and the sky, shared by the lit programs' stages that work it out. After the shadow taps in a
// fragment stage, since that sets the precision.
inline constexpr const char* Lighting = R"(
uniform mat4 u_ShadowMatrix;
uniform float u_ShadowTexel;
uniform float u_Lit;
uniform vec3 u_ToSun;
uniform vec3 u_Sun;
uniform vec3 u_Sky;
uniform vec3 u_Ground;
uniform vec3 u_Eye;

// The sky's light on a face turned this way: the ground's colour from below, the sky's from above.
vec3 SkyFill(vec3 normal)
{
    return mix(u_Ground, u_Sky, normal.y * 0.5 + 0.5);
}

// Where a point falls in the shadow map, offset along its normal, more so on slopes that face away, against acne.
vec4 ShadowPlace(vec3 world, vec3 normal, float facing)
{
    vec3 offset = normal * u_ShadowTexel * (1.5 + 2.0 * (1.0 - facing));
    return u_ShadowMatrix * vec4(world + offset, 1.0);
}

// A faint brightening at grazing angles keeps dark sides from going flat; the cosine is that of the way to the eye.
float Rim(float toEyeCosine)
{
    float grazing = 1.0 - max(toEyeCosine, 0.0);
    return grazing * grazing * grazing * 0.12;
}
)";

// The program for double-sided faces, which may be seen from either side, and so are lit for each pixel.
inline constexpr const char* LitVertex = R"(
uniform mat4 u_ViewProjection;
out vec3 v_World;
out vec3 v_Normal;
out vec4 v_Color;
out vec2 v_Uv;
out vec4 v_Cut;

void main()
{
    mat4 model = InstanceModel();
    vec4 world = model * vec4(a_Position, 1.0);
    v_Normal = WorldNormal(model);
    v_World = world.xyz;
    v_Color = a_Color * i_Color;
    v_Uv = a_Uv * i_UvTransform.xy + i_UvTransform.zw;
    v_Cut = i_Cut;
    gl_Position = u_ViewProjection * world;
}
)";

// The start of the lit programs' fragment stage: the share of the sun's light at a place in the shadow map, from four
// filtered taps, or with ONE_TAP from one, for faces a few pixels across, where the shadow's edge looks the same; all
// of it where the place lies outside the map.
inline constexpr const char* ShadowTaps = R"(
precision highp float;
precision highp sampler2DShadow;

uniform sampler2DShadow u_ShadowMap;

float ShadowShare(vec3 p)
{
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0)
        return 1.0;
#ifdef ONE_TAP
    return texture(u_ShadowMap, p);
#else
    // Four filtered taps, each of which compares four texels.
    float step = 0.75 / float(textureSize(u_ShadowMap, 0).x);
    float lit = texture(u_ShadowMap, vec3(p.xy + vec2(-step, -step), p.z));
    lit += texture(u_ShadowMap, vec3(p.xy + vec2(step, -step), p.z));
    lit += texture(u_ShadowMap, vec3(p.xy + vec2(-step, step), p.z));
    lit += texture(u_ShadowMap, vec3(p.xy + vec2(step, step), p.z));
    return lit * 0.25;
#endif
}
)";

inline constexpr const char* LitFragment = R"(
in vec3 v_World;
in vec3 v_Normal;
in vec4 v_Color;
in vec2 v_Uv;
in vec4 v_Cut;

uniform sampler2D u_Texture;
uniform float u_Shadows;

out vec4 o_Color;

float SunShare(vec3 normal, float facing)
{
    if (u_Shadows < 0.5)
        return 1.0;
    vec4 place = ShadowPlace(v_World, normal, facing);
    return ShadowShare(place.xyz / place.w);
}

void main()
{
#ifdef CUT
    if (dot(v_Cut.xyz, v_World) > v_Cut.w)
        discard;
#endif
    vec4 albedo = v_Color * texture(u_Texture, v_Uv);
    if (u_Lit < 0.5) {
        o_Color = albedo;
        return;
    }
    vec3 normal = normalize(v_Normal);
    if (!gl_FrontFacing)
        normal = -normal;
    float facing = dot(normal, u_ToSun);
    float sun = max(facing, 0.0) * SunShare(normal, max(facing, 0.0));
    vec3 light = SkyFill(normal) + u_Sun * sun;
    float rim = Rim(dot(normal, normalize(u_Eye - v_World)));
    o_Color = vec4(albedo.rgb * light + rim * u_Sky * albedo.rgb, albedo.a);
}
)";

// The program for one-sided faces. Every face is flat, so its light from the sun and the sky is the same all over it
// and is worked out at its corners, as is where it falls in the shadow map, a straight mapping of the world. So is the
// faint rim light, which changes with the direction to the eye, but too little across a face of a model to be told
// from the exact one; with EXACT_RIM defined, for faces that stretch far across the view like the ground's, it is
// worked out for each pixel. What is left for each pixel is the shadow's taps. With TEXTURED defined it multiplies the
// colour by its texture, with CUT defined it discards what lies beyond the cut plane.
inline constexpr const char* FacetLitVertex = R"(
uniform mat4 u_ViewProjection;
#ifdef CUT
out float v_Cut;
#endif
#ifdef TEXTURED
out vec2 v_Uv;
#endif
out vec3 v_Shadow;
// The colour lit by the sky and the rim, and by the sun where nothing shadows it; its opacity.
out vec3 v_SkyLit;
out vec3 v_SunLit;
out float v_Alpha;
#ifdef EXACT_RIM
// The colour in the sky's light, which the rim light scales, and what that takes: the way to the eye and the eye's
// height over the face's plane.
out vec3 v_RimLit;
out vec3 v_ToEye;
out float v_EyeHeight;
#endif

void main()
{
    mat4 model = InstanceModel();
    vec4 world = model * vec4(a_Position, 1.0);
    vec3 normal = normalize(WorldNormal(model));
    vec4 color = a_Color * i_Color;
#ifdef TEXTURED
    v_Uv = a_Uv * i_UvTransform.xy + i_UvTransform.zw;
#endif
#ifdef CUT
    v_Cut = dot(i_Cut.xyz, world.xyz) - i_Cut.w;
#endif
    float facing = max(dot(normal, u_ToSun), 0.0);
    v_Shadow = ShadowPlace(world.xyz, normal, facing).xyz;
    vec3 toEye = u_Eye - world.xyz;
#ifdef EXACT_RIM
    vec3 skyLight = SkyFill(normal);
    v_RimLit = u_Lit < 0.5 ? vec3(0.0) : color.rgb * u_Sky;
    v_ToEye = toEye;
    v_EyeHeight = dot(normal, toEye);
#else
    vec3 skyLight = SkyFill(normal) + Rim(dot(normal, toEye) / length(toEye)) * u_Sky;
#endif
    v_SkyLit = u_Lit < 0.5 ? color.rgb : color.rgb * skyLight;
    v_SunLit = u_Lit < 0.5 ? vec3(0.0) : color.rgb * u_Sun * facing;
    v_Alpha = color.a;
    gl_Position = u_ViewProjection * world;
}
)";

inline constexpr const char* FacetLitFragment = R"(
#ifdef CUT
in float v_Cut;
#endif
#ifdef TEXTURED
in vec2 v_Uv;
uniform sampler2D u_Texture;
#endif
in vec3 v_Shadow;
in vec3 v_SkyLit;
in vec3 v_SunLit;
in float v_Alpha;
#ifdef EXACT_RIM
in vec3 v_RimLit;
in vec3 v_ToEye;
in float v_EyeHeight;
#endif

uniform float u_Shadows;

out vec4 o_Color;

float SunShare()
{
    if (u_Shadows < 0.5)
        return 1.0;
    return ShadowShare(v_Shadow);
}

void main()
{
#ifdef CUT
    if (v_Cut > 0.0)
        discard;
#endif
    vec3 lit = v_SkyLit + v_SunLit * SunShare();
#ifdef EXACT_RIM
    lit += Rim(v_EyeHeight / length(v_ToEye)) * v_RimLit;
#endif
    vec4 color = vec4(lit, v_Alpha);
#ifdef TEXTURED
    color *= texture(u_Texture, v_Uv);
#endif
    o_Color = color;
}
)";

inline constexpr const char* Version = "#version 300 es\n";
inline constexpr const char* Textured = "#define TEXTURED\n";
inline constexpr const char* ExactRim = "#define EXACT_RIM\n";
inline constexpr const char* OneTap = "#define ONE_TAP\n";
// The lit programs discard what lies beyond the cut plane only with CUT defined: a stage that may discard is shaded
// before its depth is tested, so that the renderer cannot skip what is hidden.
inline constexpr const char* Cut = "#define CUT\n";

// For the stages that discard what lies beyond the cut plane: passes the point in the world and the plane on.
inline constexpr const char* CutInputs = R"(
uniform mat4 u_ViewProjection;
out vec3 v_World;
out vec4 v_Cut;

vec4 CutWorld()
{
    vec4 world = InstanceModel() * vec4(a_Position, 1.0);
    v_World = world.xyz;
    v_Cut = i_Cut;
    return world;
}
)";

inline constexpr const char* DepthVertex = R"(
void main()
{
    gl_Position = u_ViewProjection * CutWorld();
}
)";

inline constexpr const char* DepthFragment = R"(#version 300 es
precision highp float;
in vec3 v_World;
in vec4 v_Cut;

void main()
{
    if (dot(v_Cut.xyz, v_World) > v_Cut.w)
        discard;
}
)";

// The shadow map's program for what has no cut plane: with neither varyings nor a discard, the depth of a fragment
// is settled before its shader would run.
inline constexpr const char* SolidDepthVertex = R"(
uniform mat4 u_ViewProjection;

void main()
{
    gl_Position = u_ViewProjection * (InstanceModel() * vec4(a_Position, 1.0));
}
)";

inline constexpr const char* SolidDepthFragment = R"(#version 300 es
precision mediump float;

void main()
{
}
)";

// A material's extra pass, each point's depth taken from where it would be `u_Allowance` nearer to the camera: where it
// lands stays the same, but what lies less than that in front of it no longer hides it. A point close to the camera
// moves at most half its distance from it, and never nearer than the near plane.
inline constexpr const char* FlatVertex = R"(
uniform vec3 u_Eye;
uniform vec3 u_Forward;
uniform float u_Allowance;

void main()
{
    vec4 world = CutWorld();
    float ahead = dot(world.xyz - u_Eye, u_Forward);
    float move = clamp(0.5 * ahead, 0.0, u_Allowance);
    vec4 real = u_ViewProjection * world;
    vec4 nearer = u_ViewProjection * vec4(world.xyz - u_Forward * move, 1.0);
    gl_Position = vec4(real.xy, max(nearer.z / nearer.w, -1.0) * real.w, real.w);
}
)";

// Draws a material's extra pass: one flat colour.
inline constexpr const char* FlatFragment = R"(#version 300 es
precision highp float;
in vec3 v_World;
in vec4 v_Cut;
uniform vec4 u_Color;
out vec4 o_Color;

void main()
{
    if (dot(v_Cut.xyz, v_World) > v_Cut.w)
        discard;
    o_Color = u_Color;
}
)";

inline constexpr const char* QuadVertex = R"(#version 300 es
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec4 a_Outline;
layout(location = 4) in vec2 a_Edges;
uniform mat4 u_Matrix;
out vec2 v_Local;
out vec2 v_Uv;
out vec4 v_Color;
out vec4 v_Outline;
out vec2 v_Edges;

void main()
{
    v_Local = a_Position.xy;
    v_Uv = a_Uv;
    v_Color = a_Color;
    v_Outline = a_Outline;
    v_Edges = a_Edges;
    gl_Position = u_Matrix * vec4(a_Position, 1.0);
}
)";

// Quads: images (the texture times the vertex colour) by default, distance fields with DISTANCE_FIELD defined. Two
// programs rather than a branch on a uniform, since the software renderer runs both sides of a branch.
inline constexpr const char* QuadFragment = R"(
precision highp float;
in vec2 v_Local;
in vec2 v_Uv;
in vec4 v_Color;
in vec4 v_Outline;
in vec2 v_Edges;
uniform sampler2D u_Texture;
uniform vec4 u_Clip;
uniform float u_Clipped;
uniform vec4 u_Tint;
out vec4 o_Color;

void main()
{
    if (u_Clipped > 0.5 && (v_Local.x < u_Clip.x || v_Local.y < u_Clip.y || v_Local.x >= u_Clip.z ||
                            v_Local.y >= u_Clip.w))
        discard;
    vec4 texel = texture(u_Texture, v_Uv);
#ifdef DISTANCE_FIELD
    float field = texel.a;
    float soft = max(fwidth(field) * 0.5, 1e-4);
    float fill = v_Color.a * smoothstep(v_Edges.x - soft, v_Edges.x + soft, field);
    float under = v_Outline.a * smoothstep(v_Edges.y - soft, v_Edges.y + soft, field) * (1.0 - fill);
    float alpha = fill + under;
    vec3 rgb = alpha > 0.0 ? (v_Color.rgb * fill + v_Outline.rgb * under) / alpha : v_Color.rgb;
    vec4 color = vec4(rgb, alpha);
#else
    vec4 color = v_Color * texel;
#endif
    color *= u_Tint;
    if (color.a <= 0.0)
        discard;
    o_Color = color;
}
)";

inline constexpr const char* DistanceField = "#define DISTANCE_FIELD\n";

} // namespace Engine::Shaders
