/*
 * Checks component lookup, node lookup by name or path, and sibling order on one small tree that
 * the fixture builds anew for each test. Every node name is a single letter except cart and deep,
 * so a result can be compared as a short string such as "abe", which shows both what was found and
 * in which order.
 */
#include "engine/scene/Scenes.h"
#include "engine/support/EngineTest.h"

namespace Engine {
namespace {

// An interface outside the Component classes; the virtual destructor makes it polymorphic, which
// dynamic_cast needs.
class Carried {
public:
    virtual ~Carried() = default;
};

class Part : public Component {};
class Wheel : public Part, public Carried {};
class Seat : public Part {};

// The names of the nodes that hold the components, in the order found.
template <class T>
std::string Owners(const std::vector<T*>& found)
{
    std::string names;
    // T may be an interface such as Carried with no link to Component, so the cast goes by the
    // object's real type. The result is used unchecked: everything found must be a Component.
    for (const T* component : found)
        names += dynamic_cast<const Component*>(component)->node().name();
    return names;
}

class HierarchyTest : public Testing::EngineTest {
protected:
    // cart > [a > [b, c (inactive) > d], e], then z; every node but cart has a part.
    HierarchyTest()
    {
        // The members below are built before this body runs, so z becomes a root after cart.
        Node::Create("z").AddComponent<Seat>();
        a.AddComponent<Seat>();
        b.AddComponent<Wheel>();
        c.AddComponent<Wheel>();
        d.AddComponent<Seat>();
        e.AddComponent<Wheel>();
        c.SetActive(false);
    }

    // Members are initialised in the order declared, so a parent must stand above its children,
    // and siblings line up in this order too.
    Node& cart = Node::Create("cart");
    Node& a = Node::Create("a", &cart);
    Node& b = Node::Create("b", &a);
    Node& c = Node::Create("c", &a);
    Node& d = Node::Create("d", &c);
    Node& e = Node::Create("e", &cart);
};

TEST_F(HierarchyTest, ComponentsAreFoundUpAndDownInHierarchyOrderByClassBaseOrInterface)
{
    // c is inactive, which also hides d beneath it although d's own flag is on.
    EXPECT_EQ(Owners(cart.GetComponentsInChildren<Part>()), "abe");
    EXPECT_EQ(Owners(cart.GetComponentsInChildren<Part>(Inactive::Include)), "abcde");
    EXPECT_EQ(Owners(cart.GetComponentsInChildren<Carried>()), "be");
    // The start is always searched; below it, the nodes' own flags decide.
    EXPECT_EQ(Owners(c.GetComponentsInChildren<Part>()), "cd");
    EXPECT_EQ(cart.GetComponentInChildren<Wheel>(), b.GetComponent<Wheel>());
    EXPECT_EQ(cart.GetComponentInChildren<Seat>(Inactive::Include), a.GetComponent<Seat>());
    // GetComponent looks at the node alone, and cart itself holds nothing.
    EXPECT_EQ(cart.GetComponent<Part>(), nullptr);

    // The way up starts at the node itself and passes through inactive nodes such as c.
    EXPECT_EQ(d.GetComponentInParent<Wheel>(), c.GetComponent<Wheel>());
    EXPECT_EQ(d.GetComponentInParent<Seat>(), d.GetComponent<Seat>());
    EXPECT_EQ(b.GetComponentInParent<Carried>(), b.GetComponent<Wheel>());
    // a holds a Seat but is a sibling of e, not an ancestor.
    EXPECT_EQ(e.GetComponentInParent<Seat>(), nullptr);

    EXPECT_EQ(Owners(Scenes::FindComponents<Part>()), "abez");
    EXPECT_EQ(Owners(Scenes::FindComponents<Seat>(Inactive::Include)), "adz");
    EXPECT_EQ(Scenes::FindComponent<Wheel>(), b.GetComponent<Wheel>());
}

TEST_F(HierarchyTest, NamesAndPathsFindInactiveNodes)
{
    EXPECT_EQ(cart.Find("a/c/d"), &d);
    EXPECT_EQ(cart.Find("a"), &a);
    EXPECT_EQ(cart.Find("c"), nullptr) << "a name alone is a direct child";
    EXPECT_EQ(cart.Find("a/x"), nullptr);
    EXPECT_EQ(cart.FindDescendant("d"), &d);
    EXPECT_EQ(Scenes::Find("d"), &d);
    // A path may start at any depth in the scene, but each further step must be a direct child, so
    // "cart/d" finds nothing.
    EXPECT_EQ(Scenes::Find("c/d"), &d);
    EXPECT_EQ(Scenes::Find("cart/e"), &e);
    EXPECT_EQ(Scenes::Find("cart/d"), nullptr);
    EXPECT_EQ(d.path(), "cart/a/c/d");

    // With two children of one name, a path goes on through the one that leads somewhere.
    Node& twin = Node::Create("a", &cart);
    Node& deep = Node::Create("deep", &twin);
    EXPECT_EQ(cart.Find("a"), &a);
    // The first a has no child named deep, so the search has to go back and try the second.
    EXPECT_EQ(cart.Find("a/deep"), &deep);
}

TEST_F(HierarchyTest, SiblingsKeepTheOrderTheyAreGiven)
{
    const auto order = [this] {
        std::string names;
        for (const Node& child : cart.children())
            names += child.name();
        return names;
    };
    Node& f = Node::Create("f", &cart);
    EXPECT_EQ(order(), "aef");
    EXPECT_EQ(f.siblingIndex(), 2);

    f.SetAsFirstSibling();
    EXPECT_EQ(order(), "fae");
    // The index is the place after the move: taking f out of "fae" leaves "ae", and putting it at
    // 1 gives "afe".
    f.SetSiblingIndex(1);
    EXPECT_EQ(order(), "afe");
    // An index past the end means the last place.
    f.SetSiblingIndex(99);
    EXPECT_EQ(order(), "aef");
    a.SetSiblingIndex(-5);
    EXPECT_EQ(order(), "aef");
    e.SetAsLastSibling();
    EXPECT_EQ(order(), "afe");
    EXPECT_EQ(Owners(cart.GetComponentsInChildren<Wheel>()), "be") << "lookups follow the new order";
    e.SetSiblingIndex(0);
    // e now stands before a, so its wheel comes before the one on b, which is a's child.
    EXPECT_EQ(Owners(cart.GetComponentsInChildren<Wheel>()), "eb");

    // A node that changes parents goes last at once, also when it comes back.
    b.SetParent(&cart);
    EXPECT_EQ(order(), "eafb");
    a.SetParent(nullptr);
    a.SetParent(&cart, Keep::Local);
    // Leaving takes a out of "eafb", and coming back adds it at the end rather than in its old
    // place.
    EXPECT_EQ(order(), "efba");
    EXPECT_EQ(a.siblingIndex(), 3);
    EXPECT_EQ(&cart.child(3), &a);
}

} // namespace
} // namespace Engine
