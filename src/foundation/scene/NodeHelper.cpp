/*
 * Shows, places, copies and searches nodes, testing each NodeRef before it is followed. Cloning
 * takes two passes: GatherSkeleton records the source tree, then CopyBones builds nodes from that
 * record.
 */
#include "foundation/scene/NodeHelper.h"

namespace Brell::Helper {
namespace {

using Engine::Node;

// Gathered before anything is copied, since the destination may lie inside the source.
struct Bone {
    // Not owned: the source nodes must stay alive until CopyBones is done.
    const Node* node;
    std::vector<Bone> children;
};

Bone GatherSkeleton(const Node& node)
{
    Bone bone{&node, {}};
    for (const Node& child : node.children())
        bone.children.push_back(GatherSkeleton(child));
    return bone;
}

void CopyBones(std::span<const Bone> bones, Node& parent)
{
    for (const Bone& bone : bones) {
        // A parent is placed before its children are made, because moving it afterwards would
        // carry them away from the world placement they were given. Scale is not copied.
        Node& copy = Node::Create(bone.node->name(), &parent);
        copy.SetPosition(bone.node->position());
        copy.SetRotation(bone.node->rotation());
        CopyBones(bone.children, copy);
    }
}

} // namespace

void SafeSetActive(NodeRef go, bool isShow)
{
    if (go)
        go->SetActive(isShow);
}

void ResetTransform(NodeRef objTrans)
{
    if (objTrans)
        objTrans->SetLocalTransform(Engine::Vec3(0), Engine::NoRotation, Engine::Vec3(1));
}

void SetLocalPosition(NodeRef tran, Engine::Vec3 position)
{
    if (tran)
        tran->SetLocalPosition(position);
}

void SetLocalPosition(NodeRef tran, float x, float y, float z)
{
    SetLocalPosition(tran, {x, y, z});
}

void SetParent(NodeRef objTrans, NodeRef parent, bool resetPosition)
{
    if (!objTrans)
        return;
    // The world placement is kept here in either case; with `resetPosition` the reset below then
    // replaces it, so the order matters.
    objTrans->SetParent(parent.get(), Engine::Keep::World);
    if (resetPosition)
        ResetTransform(objTrans);
}

void DestroyChildren(NodeRef parent)
{
    // Running from the last child to the first keeps the remaining indices valid even if a
    // destroyed child leaves the list at once. A missing parent counts as having no children.
    for (int index = parent ? parent->childCount() : 0; index-- > 0;)
        parent->child(index).Destroy();
}

void CloneAllChildren(NodeRef source, NodeRef dest, bool includeSource)
{
    if (!source || !dest)
        return;
    const Bone skeleton = GatherSkeleton(*source.get());
    // With the source included, a span of one makes its copy the parent of the rest; otherwise its
    // children are copied directly below `dest`.
    CopyBones(includeSource ? std::span(&skeleton, 1) : std::span(skeleton.children), *dest.get());
}

void SetLayerRecursively(NodeRef parent, int layer, Engine::LayerMask ignoreLayerMask)
{
    if (!parent)
        return;
    parent->ForEachInSubtree([&](Node& node) {
        // The mask is tested node by node: a node that keeps its layer does not shield its
        // descendants from the change.
        if ((Engine::MaskOf(node.layer()) & ignoreLayerMask) == 0)
            node.SetLayer(layer);
    });
}

void PassLayer(NodeRef layerOriginObj, NodeRef target, Engine::LayerMask ignoreLayerMask)
{
    if (layerOriginObj)
        SetLayerRecursively(target, layerOriginObj->layer(), ignoreLayerMask);
}

bool IsPlayer(NodeRef tran)
{
    return tran && tran->layer() == Engine::Layers::Find("Player");
}

Node* FindNodeByName(NodeRef root, std::string_view childName)
{
    if (!root)
        return nullptr;
    // The root is compared first because FindDescendant looks only below it.
    return root->name() == childName ? root.get() : root->FindDescendant(childName);
}

Node* FindChildRecursively(NodeRef parent, std::string_view name)
{
    return parent && !name.empty() ? parent->FindDescendant(name) : nullptr;
}

std::vector<Node*> FindChildrenRecursively(NodeRef parent, std::string_view name)
{
    std::vector<Node*> found;
    if (parent && !name.empty()) {
        parent->ForEachInSubtree([&](Node& node) {
            if (node.name() == name)
                found.push_back(&node);
        });
    }
    return found;
}

bool IsMyChild(NodeRef parent, NodeRef child)
{
    return parent && child && child.get() != parent.get() && child->IsInside(*parent.get());
}

} // namespace Brell::Helper
