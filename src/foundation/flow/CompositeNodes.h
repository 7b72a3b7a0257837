#pragma once

#include "foundation/flow/WorkNode.h"

#include <memory>
#include <string>
#include <vector>

// Work nodes made of other work nodes. A null child stands for a step with nothing to do.
namespace Brell {

// Runs its children one after another and takes at most one step per poll: a finished child is ended and its
// successor started at once, but the successor is first asked in the next poll. Ending the sequence early ends the
// running child only.
class SequenceNode : public WorkNode {
public:
    SequenceNode(DruneEngine::IKernel* kernel, std::string nodeName, std::vector<WorkNodePtr> nodes = {});

    void Append(WorkNodePtr node);
    bool isDone() override;

protected:
    void OnStart() override;
    void OnEnd() override;

private:
    static constexpr int Idle = -1;

    bool IsVaildIndex(int index) const { return index >= 0 && index < std::ssize(m_NodeList); }
    void MoveToNextNode();
    void EndCurrentNode();

    std::vector<WorkNodePtr> m_NodeList;
    int m_CurIndex = Idle;
    // The child that has been started and not yet ended.
    WorkNodePtr m_RunningNode;
};

// Runs all its children at once, ends each as soon as it is done, and is done when all have been. A child is ended
// once in the node's life, so the node is not meant to be started again.
class ParallelNode : public WorkNode {
public:
    ParallelNode(DruneEngine::IKernel* kernel, std::string nodeName, std::vector<WorkNodePtr> nodes = {});

    void Append(WorkNodePtr node);
    bool isDone() override;

protected:
    void OnStart() override;
    void OnEnd() override;

private:
    struct Child {
        WorkNodePtr node;
        bool isEnded = false;
    };

    void EndChild(std::size_t index);

    std::vector<Child> m_NodeList;
    bool m_IsRunning = false;
};

class Condition {
public:
    virtual ~Condition() = default;
    virtual bool Value() = 0;
};

// Runs one of two children, chosen once when it starts. A missing condition is false.
class ConditionNode : public WorkNode {
public:
    ConditionNode(DruneEngine::IKernel* kernel, std::string nodeName, std::shared_ptr<Condition> condition,
                  WorkNodePtr trueNode, WorkNodePtr falseNode);

    bool isDone() override;

protected:
    void OnStart() override;
    void OnEnd() override;

private:
    // By value: the copy keeps the child alive during a call into it.
    WorkNodePtr chosenNode() const { return m_Value ? m_TrueNode : m_FalseNode; }

    std::shared_ptr<Condition> m_Condition;
    WorkNodePtr m_TrueNode;
    WorkNodePtr m_FalseNode;
    bool m_Value = false;
    bool m_IsRunning = false;
};

} // namespace Brell
