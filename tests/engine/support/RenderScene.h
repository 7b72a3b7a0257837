#pragma once

#include "engine/core/Color.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"

#include <memory>

namespace Testing {

// Flat-shaded shapes in one colour, resting on y = 0 and centred on the origin in x and z.
std::shared_ptr<Engine::Mesh> BoxMesh(Engine::Vec3 size, Engine::Color color);
// One-sided, facing up.
std::shared_ptr<Engine::Mesh> PlaneMesh(Engine::Vec2 size, Engine::Color color);
std::shared_ptr<Engine::Mesh> CylinderMesh(float radius, float height, Engine::Color color, int sides = 16);

// A node with a MeshRenderer.
Engine::MeshRenderer& AddModel(std::shared_ptr<const Engine::Mesh> mesh, Engine::Vec3 position,
                               Engine::Node* parent = nullptr);

// The main camera of a small yard: about 50 degrees down with a narrow lens, `distance` from `aim`.
Engine::Camera& AddYardCamera(Engine::Vec3 aim = Engine::Vec3(0), float distance = 24);

// Grass, with a few coloured boxes and cylinders standing on it.
void BuildToyYard();

} // namespace Testing
