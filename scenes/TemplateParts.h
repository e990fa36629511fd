// Small building blocks for the templates built in code: meshed parts, anchors, world-space
// labels, particle effects and the shared materials of the props.
#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {
class GameObject;
class MeshRenderer;
class ParticleSystem;
class Text;
class Transform;
}  // namespace engine

namespace parts {

/// A child object placed by local position, Euler rotation (degrees) and scale.
engine::GameObject* Node(const std::string& name, engine::Transform* parent, engine::Vector3 position = {},
                         engine::Vector3 euler = {}, engine::Vector3 scale = {1, 1, 1});
/// A child with a mesh renderer.
engine::MeshRenderer* Mesh(const std::string& name, engine::Transform* parent, engine::MeshPtr mesh,
                           engine::MaterialPtr material, engine::Vector3 position = {},
                           engine::Vector3 euler = {}, engine::Vector3 scale = {1, 1, 1});
/// A world-space label facing the game camera, `worldHeight` units tall.
engine::Text* Label(const std::string& name, engine::Transform* parent, engine::Vector3 position,
                    engine::Vector3 euler, const std::string& text, float worldHeight, engine::Color color,
                    engine::Color outline);
/// A one-shot burst effect, switched off until played.
engine::ParticleSystem* Burst(const std::string& name, engine::Transform* parent, engine::Vector3 position,
                              engine::Color color, int count, float speed, float size, float lifetime);

/// Shared prop materials, made once.
engine::MaterialPtr Prop(const std::string& name);
/// A shared material of an authored colour (the settings catalog's obstacle looks): made again
/// only when the colour asked for under `name` changes.
engine::MaterialPtr Paint(const std::string& name, engine::Color color);

}  // namespace parts
