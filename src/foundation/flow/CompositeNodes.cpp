/*
 * Builds steps out of other steps: in a row, side by side, or one of two. Polling isDone drives
 * the children, and OnStart and OnEnd pass starts and ends down to them. A call into a child may
 * end, restart or destroy its parent, so the code holds its own reference to the child and checks
 * an Interruption or a handle before it touches members again.
 */
#include "foundation/flow/CompositeNodes.h"

#include <utility>

namespace Brell {

using DruneEngine::IKernel;

namespace {

// Keeps null out of the child lists, so no caller has to test for it.
WorkNodePtr OrEmptyStep(WorkNodePtr node, IKernel* kernel)
{
    return node ? std::move(node) : std::make_shared<NullWorkNode>(kernel);
}

} // namespace

SequenceNode::SequenceNode(IKernel* kernel, std::string nodeName, std::vector<WorkNodePtr> nodes)
    : WorkNode(kernel, std::move(nodeName))
{
    for (WorkNodePtr& node : nodes)
        Append(std::move(node));
}

void SequenceNode::Append(WorkNodePtr node)
{
    m_NodeList.push_back(OrEmptyStep(std::move(node), m_Kernel));
}

bool SequenceNode::isDone()
{
    const Interruption interruption(*this);
    if (IsVaildIndex(m_CurIndex)) {
        const WorkNodePtr child = m_NodeList[m_CurIndex];
        if (child->isDone() && !interruption.happened())
            MoveToNextNode();
    }
    // With two children the index goes 0, 1, 2, and the poll that reaches 2 answers true. An empty
    // sequence moves from -1 to 0 on start and is done at the first poll; an idle one stays at -1
    // and is not.
    return !interruption.happened() && m_CurIndex >= std::ssize(m_NodeList);
}

void SequenceNode::OnStart()
{
    m_CurIndex = Idle;
    m_RunningNode = nullptr;
    MoveToNextNode();
}

void SequenceNode::OnEnd()
{
    m_CurIndex = Idle;
    // Comes last because the child's End may destroy this node.
    EndCurrentNode();
}

void SequenceNode::MoveToNextNode()
{
    const Interruption interruption(*this);
    EndCurrentNode();
    if (interruption.happened() || !IsVaildIndex(++m_CurIndex))
        return;
    const WorkNodePtr child = m_NodeList[m_CurIndex];
    // Set before Start, so that ending the sequence from inside the child's Start still ends that
    // child.
    m_RunningNode = child;
    child->Start();
}

void SequenceNode::EndCurrentNode()
{
    // Cleared before the call, so a nested End finds no child to end twice.
    if (const WorkNodePtr child = std::exchange(m_RunningNode, nullptr))
        child->End();
}

ParallelNode::ParallelNode(IKernel* kernel, std::string nodeName, std::vector<WorkNodePtr> nodes)
    : WorkNode(kernel, std::move(nodeName))
{
    for (WorkNodePtr& node : nodes)
        Append(std::move(node));
}

void ParallelNode::Append(WorkNodePtr node)
{
    m_NodeList.push_back({OrEmptyStep(std::move(node), m_Kernel)});
}

bool ParallelNode::isDone()
{
    if (!m_IsRunning)
        return false;
    const Interruption interruption(*this);
    bool areAllEnded = true;
    // By index, with the size read anew each round, because a child may append to the list while
    // it is being asked.
    for (std::size_t i = 0; i < m_NodeList.size(); ++i) {
        const WorkNodePtr child = m_NodeList[i].node;
        if (child->isDone() && !interruption.happened())
            EndChild(i);
        if (interruption.happened())
            return false;
        // An ended composite answers false from then on, so its earlier answer is what counts.
        areAllEnded &= m_NodeList[i].isEnded;
    }
    return areAllEnded;
}

void ParallelNode::OnStart()
{
    m_IsRunning = true;
    const Interruption interruption(*this);
    for (std::size_t i = 0; !interruption.happened() && i < m_NodeList.size(); ++i)
        WorkNodePtr(m_NodeList[i].node)->Start();
}

void ParallelNode::OnEnd()
{
    if (!std::exchange(m_IsRunning, false))
        return;
    // A handle, not an Interruption: a nested End changes the phase but returns at the check
    // above, and the remaining children must still be ended here.
    const Base::Handle<WorkNode> self(this);
    for (std::size_t i = 0; self && i < m_NodeList.size(); ++i)
        EndChild(i);
}

void ParallelNode::EndChild(std::size_t index)
{
    // Marked first, so a nested call skips this child; no member is touched after End.
    if (!std::exchange(m_NodeList[index].isEnded, true))
        WorkNodePtr(m_NodeList[index].node)->End();
}

ConditionNode::ConditionNode(IKernel* kernel, std::string nodeName, std::shared_ptr<Condition> condition,
                             WorkNodePtr trueNode, WorkNodePtr falseNode)
    : WorkNode(kernel, std::move(nodeName)), m_Condition(std::move(condition)),
      m_TrueNode(OrEmptyStep(std::move(trueNode), kernel)), m_FalseNode(OrEmptyStep(std::move(falseNode), kernel))
{}

bool ConditionNode::isDone()
{
    return m_IsRunning && chosenNode()->isDone();
}

void ConditionNode::OnStart()
{
    const Interruption interruption(*this);
    const std::shared_ptr<Condition> condition = m_Condition;
    const bool value = condition && condition->Value();
    if (interruption.happened())
        return;
    // Fixed until the next start, so isDone and End reach the same child that was started,
    // whatever the condition says later.
    m_Value = value;
    m_IsRunning = true;
    chosenNode()->Start();
}

void ConditionNode::OnEnd()
{
    if (std::exchange(m_IsRunning, false))
        chosenNode()->End();
}

} // namespace Brell
