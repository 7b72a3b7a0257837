#pragma once

#include "base/Handle.h"

#include <memory>
#include <string>

namespace DruneEngine {
class IKernel;
}

namespace Brell {

// One step of a procedure that takes several frames. Its owner calls Start once, then isDone exactly once a frame
// (asking is what moves composite nodes on), and End when that has answered true.
class WorkNode : public Base::Tracked {
public:
    WorkNode(DruneEngine::IKernel* kernel, std::string nodeName) : m_Kernel(kernel), m_NodeName(std::move(nodeName)) {}
    WorkNode(const WorkNode&) = delete;
    WorkNode& operator=(const WorkNode&) = delete;
    virtual ~WorkNode() = default;

    // Each writes an info line; that of End tells how long the node took.
    void Start();
    void End();

    virtual bool isDone() { return false; }

    const std::string& nodeName() const { return m_NodeName; }

protected:
    // Taken before calling into a child, which may end, restart or destroy the node that is calling it.
    class Interruption {
    public:
        explicit Interruption(WorkNode& node) : m_Node(&node), m_Phase(node.m_Phase) {}
        bool happened() const { return !m_Node || m_Node->m_Phase != m_Phase; }

    private:
        Base::Handle<WorkNode> m_Node;
        unsigned m_Phase;
    };

    virtual void OnStart() {}
    virtual void OnEnd() {}

    DruneEngine::IKernel* m_Kernel;

private:
    std::string m_NodeName;
    double m_StartTime = 0;
    // Counts starts and ends.
    unsigned m_Phase = 0;
};

// Shared, so that a running child outlives a parent that is dropped from inside it.
using WorkNodePtr = std::shared_ptr<WorkNode>;

// A step with nothing to do.
class NullWorkNode final : public WorkNode {
public:
    explicit NullWorkNode(DruneEngine::IKernel* kernel) : WorkNode(kernel, "NullWorkNode") {}

    bool isDone() override { return true; }
};

} // namespace Brell
