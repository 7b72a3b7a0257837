/*
 * Turns the declarations of the content into trees of NodeDesc. ExpandDeclaration, ExpandWith and
 * ExpandScene are the ways in; each sets up a scope, and the first and last then work through
 * ApplyKeys, which hands children to AddChild, which calls Expand for each copy, so the tree grows
 * by recursion. A node is built in layers: what it uses comes first, and its own keys are then
 * laid over that result. Scopes carry both the names and the random seed, so salting has to come
 * before whatever draws from it. The list m_Using holds the declarations being expanded and stops
 * one from using itself.
 */
#include "pack/Nodes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <deque>

#include <glm/gtc/matrix_transform.hpp>

#include "base/Format.h"
#include "engine/core/Registry.h"

namespace Pack {
namespace {

using Engine::Vec3;

// One of these words gives a node a shape, and the words of the next list are accepted only beside
// one of them.
constexpr std::array ShapeWords = {"box",   "cylinder", "cone", "sphere", "dome",  "torus", "roof",
                                   "lathe", "extrude",  "gear", "beam",   "plane", "disc",  "polygon"};
constexpr std::array ShapeOptions = {"on",    "bevel", "taper",  "top",   "sides", "cap",   "axis",  "fade",
                                     "rough", "seed",  "smooth", "depth", "tooth", "thick", "round", "underside"};
// These and the rect keys are not interpreted here: ApplyKey evaluates them and stores them in the
// node's `style` and `rect`.
constexpr std::array StyleKeys = {"color", "material", "shadow"};
constexpr std::array RectKeys = {"anchor", "size", "pos",   "inset", "pivot",
                                 "image",  "text", "style", "align", "fontSize"};
// Copies handles each of these by name except the last, which is its final branch, so a word added
// here without a branch of its own would run as a scatter.
constexpr std::array RepeatKeys = {"repeat", "each", "points", "row", "grid", "ring", "along", "scatter"};
// Handled before the other keys of a node, or by whoever reads the node.
constexpr std::array StructuralKeys = {"use", "params", "let", "if", "mirror", "flip"};

// The comparison is between a string_view and a C string, so it goes by the characters and not by
// the pointer.
template <std::size_t N>
bool IsOneOf(std::string_view key, const std::array<const char*, N>& words)
{
    return std::ranges::find(words, key) != words.end();
}

constexpr double Pi = 3.14159265358979323846;
// More copies than any model needs, so that a slip of the pen fails instead of filling the memory.
constexpr int MaxCopies = 10000;

// The limit is checked only for a number that was given, and the error points at that number. Zero
// is allowed and leaves no copy at all.
int CopyCount(const Value* value, int fallback)
{
    const int count = value ? value->AsInt() : fallback;
    if (value && (count < 0 || count > MaxCopies))
        value->Fail(Base::Format("a repeat makes from 0 to {0} copies", MaxCopies));
    return count;
}

// A single number fills all three axes, so 2 becomes (2, 2, 2). With `groundPair`, [3, 5] becomes
// (3, 0, 5): the second number of a pair is z, and the height is 0.
Vec3 ReadVector(const Value& value, bool groundPair)
{
    if (value.isNumber()) {
        const auto number = static_cast<float>(value.AsNumber());
        return Vec3(number);
    }
    const Value::List& items = value.AsList();
    if (groundPair && items.size() == 2)
        return {static_cast<float>(items[0].AsNumber()), 0, static_cast<float>(items[1].AsNumber())};
    if (items.size() != 3)
        value.Fail(Base::Format("expected [x, y, z]{0}", groundPair ? " or [x, z]" : ""));
    return {static_cast<float>(items[0].AsNumber()), static_cast<float>(items[1].AsNumber()),
            static_cast<float>(items[2].AsNumber())};
}

// One copy that a repeat makes: the names it defines, and where it lies relative to the first.
struct Copy {
    // AddChild defines these in a scope of the copy's own, so the child's keys can compute with
    // them.
    std::vector<std::pair<std::string, Value>> names;
    Vec3 offset{0};
    // In degrees about the y axis, added to the turn that the node gives itself.
    float yaw = 0;
    // Applied last, after the offset and the yaw, so that the place in the pattern is mirrored
    // along with the node.
    bool mirrored = false;
};

Value NumberValue(double number, const Location& where)
{
    return Value::Number(number, where);
}

// With `center` the row is balanced around the node's own place: four copies a step of 1 apart lie
// at -1.5, -0.5, 0.5 and 1.5. Without it the first copy stays in place and the others follow.
std::vector<Copy> Row(const Value& desc, const Location& where)
{
    const int count = CopyCount(desc.Find("count"), 1);
    const Vec3 step = desc.Find("step") ? ReadVector(*desc.Find("step"), false) : Vec3(1, 0, 0);
    const bool center = desc.Find("center") && desc.Find("center")->AsBool();
    std::vector<Copy> copies(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        copies[i].names = {{"i", NumberValue(i, where)}};
        copies[i].offset = step * (static_cast<float>(i) - (center ? (count - 1) / 2.0f : 0.0f));
    }
    return copies;
}

// The description is either a map with `count` or the list of counts itself. The last count is z
// in both forms, so [3, 2] means 3 by 1 by 2.
std::vector<Copy> Grid(const Value& desc, const Location& where)
{
    const Value::List& counts = desc.Find("count") ? desc.Find("count")->AsList() : desc.AsList();
    const Value* stepValue = desc.Find("step");
    if (counts.size() != 2 && counts.size() != 3)
        desc.Fail("a grid counts [x, z] or [x, y, z]");
    const bool threeD = counts.size() == 3;
    const glm::ivec3 n(CopyCount(&counts[0], 1), threeD ? CopyCount(&counts[1], 1) : 1, CopyCount(&counts.back(), 1));
    if (static_cast<long>(n.x) * n.y * n.z > MaxCopies)
        desc.Fail(Base::Format("a grid makes at most {0} copies", MaxCopies));
    Vec3 step(1);
    if (stepValue) {
        const Value::List& steps = stepValue->AsList();
        if (steps.size() != counts.size())
            stepValue->Fail("the step has as many numbers as the count");
        // ReadVector would refuse two numbers here, and the pair of a flat grid is x and z, so it
        // is taken apart by hand.
        step = threeD ? ReadVector(*stepValue, false)
                      : Vec3(static_cast<float>(steps[0].AsNumber()), 0, static_cast<float>(steps[1].AsNumber()));
    }
    const bool center = desc.Find("center") && desc.Find("center")->AsBool();
    // Half the extent is taken off each axis. Counts (3, 1, 2) with steps (2, 0, 2) start at (-2,
    // 0, -1), which puts x at -2, 0, 2 and z at -1, 1.
    const Vec3 start = center ? -step * Vec3(n - 1) * 0.5f : Vec3(0);
    std::vector<Copy> copies;
    // `i` runs along x first, then y, then z, so changing the order of the loops would renumber
    // the copies that the content refers to.
    int i = 0;
    for (int iz = 0; iz < n.z; ++iz) {
        for (int iy = 0; iy < n.y; ++iy) {
            for (int ix = 0; ix < n.x; ++ix) {
                Copy& copy = copies.emplace_back();
                copy.names = {{"i", NumberValue(i++, where)},
                              {"ix", NumberValue(ix, where)},
                              {"iy", NumberValue(iy, where)},
                              {"iz", NumberValue(iz, where)}};
                copy.offset = start + step * Vec3(ix, iy, iz);
            }
        }
    }
    return copies;
}

// Angle 0 lies on +z and 90 on +x, and the yaw of a copy equals its angle, so the copies turn with
// the ring. Four copies of a full ring stand at 0, 90, 180 and 270 degrees; three on an arc of 180
// stand at 0, 90 and 180. One copy or none has a step of 0, which also keeps the arc from being
// divided by zero.
std::vector<Copy> Ring(const Value& desc, const Location& where)
{
    const int count = CopyCount(desc.Find("count"), 1);
    const double radius = desc.Find("radius") ? desc.Find("radius")->AsNumber() : 1;
    const double from = desc.Find("from") ? desc.Find("from")->AsNumber() : 0;
    const double arc = desc.Find("arc") ? desc.Find("arc")->AsNumber() : 360;
    // A closed ring ends where it began, so its last copy stops a step short; an arc reaches both ends.
    const double step = count <= 1 ? 0 : arc >= 360 ? arc / count : arc / (count - 1);
    std::vector<Copy> copies;
    for (int i = 0; i < count; ++i) {
        const double angle = from + step * i;
        const double radians = angle * Pi / 180;
        Copy& copy = copies.emplace_back();
        copy.names = {{"i", NumberValue(i, where)}, {"angle", NumberValue(angle, where)}};
        copy.offset = Vec3(std::sin(radians) * radius, 0, std::cos(radians) * radius);
        copy.yaw = static_cast<float>(angle);
    }
    return copies;
}

// The y of each Vec2 holds the z of the ground.
std::vector<Engine::Vec2> ReadPoints(const Value& list)
{
    std::vector<Engine::Vec2> points;
    for (const Value& point : list.AsList()) {
        const Value::List& xz = point.AsList();
        if (xz.size() != 2)
            point.Fail("a place on the ground is [x, z]");
        points.emplace_back(xz[0].AsNumber(), xz[1].AsNumber());
    }
    return points;
}

// Places copies along a line through the points: by default in the middle of each piece, or with
// `joints` at the corners. Each copy gets `length`, the length of the part it stands for, so that
// a shape can be made to fill it.
std::vector<Copy> Along(const Value& desc, const Location& where)
{
    const Value* pointsValue = desc.Find("points");
    if (!pointsValue)
        desc.Fail("'along' needs its points");
    std::vector<Engine::Vec2> points = ReadPoints(*pointsValue);
    const bool closed = desc.Find("closed") && desc.Find("closed")->AsBool();
    const bool joints = desc.Find("joints") && desc.Find("joints")->AsBool();
    const double every = desc.Find("every") ? desc.Find("every")->AsNumber() : 0;
    // Repeating the first point adds the closing piece. Two points are left as they are, since the
    // way back would lie on the piece already there.
    if (closed && points.size() > 2)
        points.push_back(points.front());
    std::vector<Copy> copies;
    const auto add = [&](Engine::Vec2 at, Engine::Vec2 direction, double length) {
        Copy& copy = copies.emplace_back();
        copy.offset = Vec3(at.x, 0, at.y);
        // atan2 takes x before z here, so a piece toward +z has yaw 0 and one toward +x has 90,
        // the same sense as in a ring.
        copy.yaw = static_cast<float>(std::atan2(direction.x, direction.y) * 180 / Pi);
        copy.names = {{"length", NumberValue(length, where)}};
    };
    for (std::size_t p = 0; p + 1 < points.size(); ++p) {
        const Engine::Vec2 a = points[p];
        const Engine::Vec2 b = points[p + 1];
        const double length = glm::length(b - a);
        // A point given twice in a row has no direction to turn to, and nothing to fill.
        if (length == 0)
            continue;
        if (joints) {
            // An open line has joints only at its inner points, so its first point is left out,
            // and its last one never starts a piece. A joint turns with the piece that leaves it
            // and has length 0.
            if (p > 0 || closed)
                add(a, b - a, 0);
            continue;
        }
        // A long piece is cut into equal parts no longer than `every`.
        const int parts = every > 0 ? static_cast<int>(std::clamp(std::ceil(length / every - 1e-6), 1.0, 1000.0)) : 1;
        // A piece of length 10 with `every` 3 becomes four parts of 2.5, with their middles at
        // 0.125, 0.375, 0.625 and 0.875 of the way. The tiny amount taken off before rounding up
        // keeps a piece that is an exact multiple from gaining a part through rounding error.
        for (int part = 0; part < parts; ++part) {
            const float t = (static_cast<float>(part) + 0.5f) / static_cast<float>(parts);
            add(a + (b - a) * t, b - a, length / parts);
        }
    }
    // Numbered at the end by copy and not by piece, since a piece can give several copies or none.
    for (std::size_t i = 0; i < copies.size(); ++i)
        copies[i].names.emplace_back("i", NumberValue(static_cast<double>(i), where));
    return copies;
}

// Draws places at random and keeps those that are neither in a box to avoid nor too close to a
// copy already kept. A positive `radius` makes the ground a disc and takes precedence over `area`;
// both are centred on the node's own place.
std::vector<Copy> Scatter(const Value& desc, const Scope& scope, const Location& where)
{
    const int count = CopyCount(desc.Find("count"), 1);
    const double apart = desc.Find("apart") ? desc.Find("apart")->AsNumber() : 0;
    const double radius = desc.Find("radius") ? desc.Find("radius")->AsNumber() : 0;
    Engine::Vec2 area(0);
    if (const Value* areaValue = desc.Find("area")) {
        // Wrapped in a list of one, so that ReadPoints checks that the area is a pair of numbers.
        const std::vector<Engine::Vec2> size = ReadPoints(Value::MakeList({*areaValue}));
        area = size.front();
    } else if (radius <= 0) {
        desc.Fail("a scatter needs an 'area' or a 'radius'");
    }
    std::vector<std::array<double, 4>> avoid;
    if (const Value* avoidValue = desc.Find("avoid")) {
        for (const Value& box : avoidValue->AsList()) {
            const Value::List& corners = box.AsList();
            if (corners.size() != 4)
                box.Fail("a place to avoid is [x0, z0, x1, z1]");
            // Sorted, so a box may be given by any two opposite corners.
            avoid.push_back({std::min(corners[0].AsNumber(), corners[2].AsNumber()),
                             std::min(corners[1].AsNumber(), corners[3].AsNumber()),
                             std::max(corners[0].AsNumber(), corners[2].AsNumber()),
                             std::max(corners[1].AsNumber(), corners[3].AsNumber())});
        }
    }
    // The `seed` text changes only this scatter's draw, so another arrangement can be picked
    // without disturbing the rest of the scope.
    const std::uint64_t seed =
        scope.seed() ^ HashText(desc.Find("seed") ? desc.Find("seed")->AsText() : std::string("scatter"));
    std::vector<Copy> copies;
    constexpr int TriesPerCopy = 30;
    // The tries are limited because a crowded area may have no room left: 10 copies get at most
    // 300 tries. What fits by then is the result, so there may be fewer copies than `count`.
    for (int attempt = 0; attempt < count * TriesPerCopy && static_cast<int>(copies.size()) < count; ++attempt) {
        // Each try has its own draw numbers, used up even when the place is refused: try 0 takes 0
        // and 1 for the place and -1 for the turn, try 1 takes 2, 3 and -2. The turn therefore
        // never repeats a number that placed something.
        const double u = RandomFraction(seed, where, 2 * attempt);
        const double v = RandomFraction(seed, where, 2 * attempt + 1);
        Engine::Vec2 at;
        if (radius > 0) {
            // The square root spreads the places evenly over the disc. A u of 0.25 gives half the
            // radius, and the circle within that holds a quarter of the area; without the root
            // they would gather at the middle.
            const double r = radius * std::sqrt(u);
            at = {r * std::sin(v * 2 * Pi), r * std::cos(v * 2 * Pi)};
        } else {
            at = {(u - 0.5) * area.x, (v - 0.5) * area.y};
        }
        const bool avoided = std::ranges::any_of(avoid, [&](const auto& box) {
            return at.x >= box[0] && at.x <= box[2] && at.y >= box[1] && at.y <= box[3];
        });
        // Measured on the ground between the places themselves, so `apart` has to include the
        // width of what is placed. With 0 nothing counts as crowded.
        const bool crowded = std::ranges::any_of(copies, [&](const Copy& other) {
            return glm::length(Engine::Vec2(other.offset.x, other.offset.z) - at) < apart;
        });
        if (avoided || crowded)
            continue;
        Copy& copy = copies.emplace_back();
        copy.offset = Vec3(at.x, 0, at.y);
        copy.yaw = static_cast<float>(RandomFraction(seed, where, -attempt - 1) * 360);
        copy.names = {{"i", NumberValue(static_cast<double>(copies.size() - 1), where)}};
    }
    return copies;
}

// Finds the one repeat pattern of a child, if it has one, and then adds mirror images. A child
// without a pattern gives a single copy with no offset, whereas a pattern with a count of 0 gives
// none.
std::vector<Copy> Copies(const Value& child, const Scope& scope)
{
    const Location& where = child.where();
    std::vector<Copy> copies;
    const char* found = nullptr;
    for (const char* key : RepeatKeys) {
        const Value* desc = child.Find(key);
        if (!desc)
            continue;
        if (found)
            desc->Fail(Base::Format("a child repeats by one pattern, not by '{0}' and '{1}'", found, key));
        found = key;
        // Evaluated in the parent's scope, before any copy exists, so a pattern cannot use its own
        // `i` or the child's `let`.
        const Value value = Evaluate(*desc, scope);
        const std::string_view kind = key;
        if (kind == "repeat") {
            for (int i = 0; i < CopyCount(&value, 0); ++i)
                copies.push_back({{{"i", NumberValue(i, where)}}});
        } else if (kind == "each") {
            int i = 0;
            for (const Value& item : value.AsList())
                copies.push_back({{{"i", NumberValue(i++, where)}, {"it", item}}});
        } else if (kind == "points") {
            int i = 0;
            for (const Value& point : value.AsList()) {
                Copy& copy = copies.emplace_back();
                copy.names = {{"i", NumberValue(i++, where)}};
                copy.offset = ReadVector(point, true);
            }
        } else if (kind == "row") {
            copies = Row(value, where);
        } else if (kind == "grid") {
            copies = Grid(value, where);
        } else if (kind == "ring") {
            copies = Ring(value, where);
        } else if (kind == "along") {
            copies = Along(value, where);
        } else {
            copies = Scatter(value, scope, where);
        }
    }
    if (!found)
        copies.emplace_back();
    // Counted before mirroring and before any `if`: a `repeat` of 3 with `mirror` makes six nodes,
    // and each sees `n` as 3.
    for (Copy& copy : copies)
        copy.names.emplace_back("n", NumberValue(static_cast<double>(copies.size()), where));

    const Value* mirror = child.Find("mirror");
    const Value* flip = child.Find("flip");
    if (mirror && flip)
        flip->Fail("'mirror' already adds the mirror image");
    // `mirror` keeps every copy as side "r" and puts its image, side "l", right after it with the
    // same `i`. `flip` keeps only the image.
    if (const Value* axis = mirror ? mirror : flip) {
        if (axis->AsText() != "x")
            axis->Fail("copies are mirrored across x");
        std::vector<Copy> mirrored;
        for (Copy& copy : copies) {
            if (mirror) {
                // Has to be copied before the lines below mark the copy as mirrored and move it
                // away.
                mirrored.push_back(copy);
                mirrored.back().names.emplace_back("side", Value::Text("r", where));
            }
            copy.mirrored = true;
            copy.names.emplace_back("side", Value::Text("l", where));
            mirrored.push_back(std::move(copy));
        }
        copies = std::move(mirrored);
    }
    return copies;
}

// Keeps a declaration on the list of those being expanded while it lives, also when the expansion throws.
class Using {
public:
    Using(std::vector<const Declaration*>& list, const Declaration* declaration) : m_List(list)
    {
        m_List.push_back(declaration);
    }
    // Removes whatever is last, so these objects must end in the reverse order of their making, as
    // local variables do.
    ~Using() { m_List.pop_back(); }
    Using(const Using&) = delete;
    Using& operator=(const Using&) = delete;

private:
    std::vector<const Declaration*>& m_List;
};

} // namespace

bool IsRectKey(std::string_view key)
{
    return IsOneOf(key, RectKeys);
}

bool IsShapeKey(std::string_view key)
{
    return IsOneOf(key, ShapeWords) || IsOneOf(key, ShapeOptions);
}

// Scales first, then turns, then moves, so neither the scale nor the turn affects the position.
Engine::Mat4 NodeDesc::localMatrix() const
{
    const Engine::Quat turn = Engine::FromEuler(rotation);
    return glm::translate(Engine::Mat4(1), position) * glm::mat4_cast(turn) * glm::scale(Engine::Mat4(1), scale);
}

// Searches level by level and starts with this node itself, so of several nodes with one name the
// one nearest the top wins, and on one level the first. The pointer belongs to the tree and is
// null when nothing matches.
NodeDesc* NodeDesc::FindBelow(std::string_view wanted)
{
    std::deque<NodeDesc*> queue{this};
    while (!queue.empty()) {
        NodeDesc* node = queue.front();
        queue.pop_front();
        if (node->name == wanted)
            return node;
        for (const auto& child : node->children)
            queue.push_back(child.get());
    }
    return nullptr;
}

// Expands a declaration on its own, with the defaults of its parameters. A default can use the
// parameters defined before it; a null one marks a parameter that the user has to give.
std::unique_ptr<NodeDesc> Expander::ExpandDeclaration(const Declaration& declaration)
{
    Scope scope(&m_Content.globals());
    scope.Salt(HashText(declaration.name));
    if (const Value* params = declaration.body.Find("params")) {
        for (const auto& [name, value] : params->AsMap()) {
            if (value.isNull())
                value.Fail(Base::Format("'{0}' has no default, so {1} cannot stand alone", name, declaration.name));
            scope.Define(name, Evaluate(value, scope));
        }
    }
    // Has to live until Expand returns, or a declaration that uses itself would recurse without
    // end.
    const Using using_(m_Using, &declaration);
    auto node = Expand(declaration.body, scope);
    if (declaration.kind == DeclarationKind::Template) {
        node->name = std::string(declaration.shortName());
        node->isTemplate = true;
    }
    return node;
}

// Values for the declaration's own parameters replace its defaults. Those for a declaration
// further down its chain of `use` are written into the body as keys, where ExpandUse finds them.
// They are evaluated against the globals alone, as there is no node around them.
std::unique_ptr<NodeDesc> Expander::ExpandWith(const Declaration& declaration, const Value& given)
{
    // The declaration as if it had been written with them, so that its random numbers draw as they do in its own form.
    Declaration changed = declaration;
    const Value* ownParams = declaration.body.Find("params");
    Value params = ownParams ? *ownParams : Value::MakeMap({}, declaration.where);
    for (const auto& [key, value] : given.AsMap()) {
        Value evaluated = Evaluate(value, m_Content.globals());
        if (params.Has(key))
            params.Set(key, std::move(evaluated));
        else if (TakesParam(declaration, key))
            changed.body.Set(key, std::move(evaluated));
        else
            value.Fail(Base::Format("'{0}' is no parameter of {1}", key, declaration.name));
    }
    if (ownParams)
        changed.body.Set("params", std::move(params));
    return ExpandDeclaration(changed);
}

std::vector<std::unique_ptr<NodeDesc>> Expander::ExpandScene(const Declaration& declaration)
{
    for (const auto& [key, value] : declaration.body.AsMap()) {
        if (key != "children" && key != "let")
            value.Fail(Base::Format("a scene holds only 'children' and 'let', not '{0}'", key));
    }
    Scope scope(&m_Content.globals());
    scope.Salt(HashText(declaration.name));
    NodeDesc holder;
    const Using using_(m_Using, &declaration);
    ApplyKeys(holder, declaration.body, scope, nullptr);
    for (const auto& root : holder.children) {
        if (!root->isKept())
            throw ContentError(root->where, "a root of a scene needs a name");
    }
    // The move must be spelled out, because a member of a local is not moved by itself and a list
    // of unique_ptr cannot be copied.
    return std::move(holder.children);
}

// The order matters: the names of `let` are defined first, since `use` and its parameters may need
// them, and the node's own keys come after the used declaration so that they override it.
std::unique_ptr<NodeDesc> Expander::Expand(const Value& node, const Scope& outer)
{
    if (!node.isMap())
        node.Fail("a node is a map of keys");
    Scope scope(&outer);
    if (const Value* let = node.Find("let")) {
        for (const auto& [name, value] : let->AsMap())
            scope.Define(name, Evaluate(value, scope));
    }
    const Declaration* used = nullptr;
    // ExpandUse sets `used` through the reference. It stays null without a `use`, which tells
    // ApplyKeys that no key is a parameter.
    std::unique_ptr<NodeDesc> desc = node.Has("use") ? ExpandUse(node, scope, used) : std::make_unique<NodeDesc>();
    desc->where = node.where();
    ApplyKeys(*desc, node, scope, used);
    return desc;
}

// Builds the node that `use` names. The name is evaluated first, so it may depend on the scope,
// for example on the `i` of a copy.
std::unique_ptr<NodeDesc> Expander::ExpandUse(const Value& node, const Scope& scope, const Declaration*& used)
{
    const Value& useValue = *node.Find("use");
    const std::string name = EvaluateScalar(useValue, scope).AsText();
    used = m_Content.Find(name);
    if (!used || (used->kind != DeclarationKind::Template && used->kind != DeclarationKind::Part))
        useValue.Fail(Base::Format("there is no template or part named '{0}'", name));
    // Only declarations still being expanded are on the list, so two siblings may use the same
    // part, while A using B using A fails here.
    if (std::ranges::find(m_Using, used) != m_Using.end())
        useValue.Fail(Base::Format("'{0}' uses itself", used->name));

    // Hangs on the globals and not on the scope of the user, so a declaration sees its parameters
    // but none of the names around the node that uses it. Given values are evaluated outside,
    // defaults inside, where they can refer to earlier parameters.
    Scope inner(&m_Content.globals());
    // Mixing in the user's seed lets two uses of one part draw different random numbers.
    inner.Salt(scope.seed() ^ HashText(used->name));
    const Value* params = used->body.Find("params");
    if (params) {
        for (const auto& [param, fallback] : params->AsMap()) {
            if (const Value* given = node.Find(param))
                inner.Define(param, Evaluate(*given, scope));
            else if (fallback.isNull())
                useValue.Fail(Base::Format("'{0}' needs the parameter '{1}'", used->name, param));
            else
                inner.Define(param, Evaluate(fallback, inner));
        }
    }
    // Parameters of what the used declaration uses in turn pass through it.
    Value body = used->body;
    // Evaluated here because the names of the user's scope cannot be reached from inside. The body
    // is a copy, so the shared declaration stays as it is.
    for (const auto& [key, value] : node.AsMap()) {
        if ((!params || !params->Has(key)) && TakesParam(*used, key))
            body.Set(key, Evaluate(value, scope));
    }
    const Using using_(m_Using, used);
    std::unique_ptr<NodeDesc> desc = Expand(body, inner);
    if (used->kind == DeclarationKind::Template) {
        desc->name = std::string(used->shortName());
        desc->isTemplate = true;
    }
    return desc;
}

// Follows the chain of `use` to see whether the key is a parameter anywhere along it. A `use` that
// is no text or names no declaration ends the search, and the depth limit ends it for declarations
// that use each other.
bool Expander::TakesParam(const Declaration& declaration, std::string_view key, int depth) const
{
    if (const Value* params = declaration.body.Find("params"); params && params->Has(key))
        return true;
    const Value* use = declaration.body.Find("use");
    const Declaration* base = use && use->isText() ? m_Content.Find(use->AsText()) : nullptr;
    return base && depth < 16 && TakesParam(*base, key, depth + 1);
}

// Lays one map of keys over a node that may already hold what a used declaration gave it. Keys
// that were parameters are skipped, because ExpandUse has consumed them.
void Expander::ApplyKeys(NodeDesc& node, const Value& keys, const Scope& scope, const Declaration* used)
{
    // Found out beforehand, since an option may come before its shape word in the map.
    const bool hasShape =
        std::ranges::any_of(keys.AsMap(), [](const auto& entry) { return IsOneOf(entry.first, ShapeWords); });
    Value shape = Value::MakeMap({}, keys.where());
    for (const auto& [key, value] : keys.AsMap()) {
        if (IsOneOf(key, StructuralKeys) || IsOneOf(key, RepeatKeys) || (used && TakesParam(*used, key)))
            continue;
        if (IsShapeKey(key)) {
            if (!hasShape)
                value.Fail(Base::Format("'{0}' belongs to a shape, and this node has none", key));
            shape.Set(key, Evaluate(value, scope));
            continue;
        }
        ApplyKey(node, key, value, scope);
    }
    if (hasShape) {
        // `on` stands in for `at`: the node goes there, and the shape stands on it.
        if (const Value* on = shape.Find("on"))
            node.position = ReadVector(*on, true);
        // Appended, so a node keeps the shapes of what it uses and gains this one.
        node.shapes.push_back({std::move(shape)});
    }
}

// Children and paths get the value unevaluated, because the names it may use, such as the `i` of a
// copy, are defined only further down. The other keys are evaluated here in the node's scope.
void Expander::ApplyKey(NodeDesc& node, const std::string& key, const Value& written, const Scope& scope)
{
    if (key == "children") {
        AddChildren(node, written, scope);
        return;
    }
    // A path changes a node that is already below this one. Each part may skip levels: "/Arm/Hand"
    // takes the first Arm found anywhere below, then a Hand anywhere below that. The search begins
    // at the children, so a node never matches itself.
    if (key.starts_with('/')) {
        NodeDesc* target = &node;
        for (const std::string_view part : Base::Split(std::string_view(key).substr(1), '/')) {
            NodeDesc* next = nullptr;
            for (const auto& child : target->children) {
                if (NodeDesc* below = child->FindBelow(part)) {
                    next = below;
                    break;
                }
            }
            if (!next)
                written.Fail(Base::Format("there is no '{0}' below '{1}'", part, target->name));
            target = next;
        }
        // These act only while a node is being made, so they would have no effect here and are
        // refused.
        for (const auto& [innerKey, value] : written.AsMap()) {
            if (innerKey == "use" || IsOneOf(innerKey, RepeatKeys))
                value.Fail(Base::Format("'{0}' cannot change a node that is already there", innerKey));
        }
        ApplyKeys(*target, written, scope, nullptr);
        return;
    }
    // An initial capital marks a component class. The cast is needed because isupper is undefined
    // for negative values of char.
    if (std::isupper(static_cast<unsigned char>(key.front()))) {
        MergeComponent(node, key, Evaluate(written, scope));
        return;
    }
    const Value value = Evaluate(written, scope);
    if (key == "name") {
        node.name = value.AsText();
        // A slash separates the parts of a path, so a name that holds one could not be reached.
        if (node.name.empty() || node.name.find('/') != std::string::npos)
            value.Fail(Base::Format("'{0}' cannot name a node", node.name));
    } else if (key == "tag") {
        node.tag = value.AsText();
    } else if (key == "layer") {
        node.layer = value.AsInt();
    } else if (key == "active") {
        node.active = value.AsBool();
    } else if (key == "at") {
        node.position = ReadVector(value, true);
    } else if (key == "turn") {
        // A plain number is a turn about the vertical axis, not the same angle on all three as
        // ReadVector would make it.
        node.rotation = value.isNumber() ? Vec3(0, static_cast<float>(value.AsNumber()), 0) : ReadVector(value, false);
    } else if (key == "scale") {
        node.scale = ReadVector(value, false);
    } else if (IsOneOf(key, StyleKeys)) {
        node.style.Set(key, value);
    } else if (IsOneOf(key, RectKeys)) {
        node.rect.Set(key, value);
    } else {
        written.Fail(Base::Format("'{0}' is no key of a node", key));
    }
}

// Keeps at most one component of each class on a node, and merges field by field: `{a: 1, b: 2}`
// followed by `{b: 3}` leaves a at 1 and b at 3.
void Expander::MergeComponent(NodeDesc& node, const std::string& className, const Value& fields)
{
    const Engine::ComponentType* type = m_Registry.components.Find(className);
    if (!type)
        fields.Fail(Base::Format("there is no component class '{0}'", className));
    const auto present = std::ranges::find(node.components, type, &ComponentDesc::type);
    // A quoted value is text and not null, so it goes on to fail as no map. Taking away a
    // component that is not there is no error.
    if (fields.isNull() && !fields.quoted()) {
        // `Class: ~` takes it away; `Class: {}` gives it with its defaults.
        if (present != node.components.end())
            node.components.erase(present);
        return;
    }
    if (!fields.isMap())
        fields.Fail(Base::Format("the fields of {0} are a map", className));
    if (present == node.components.end()) {
        node.components.push_back({type, fields, fields.where()});
        return;
    }
    for (const auto& [name, value] : fields.AsMap())
        present->fields.Set(name, value);
}

void Expander::AddChildren(NodeDesc& parent, const Value& children, const Scope& scope)
{
    for (const Value& child : children.AsList())
        AddChild(parent, child, scope);
}

// Makes the nodes of one child, one for each copy whose `if` holds.
void Expander::AddChild(NodeDesc& parent, const Value& child, const Scope& scope)
{
    if (!child.isMap())
        child.Fail("a child is a map of keys");
    int index = 0;
    for (const Copy& copy : Copies(child, scope)) {
        Scope inner(&scope);
        for (const auto& [name, value] : copy.names)
            inner.Define(name, value);
        // The index also advances for copies that `if` drops, so the others keep their random
        // numbers when the condition changes.
        inner.Salt(HashText(child.where().ToString()) + static_cast<std::uint64_t>(index++));
        // Tested for each copy once its names are defined, so a condition on `i` can leave a gap
        // in a row.
        if (const Value* condition = child.Find("if"); condition && !IsTrue(Evaluate(*condition, inner)))
            continue;
        std::unique_ptr<NodeDesc> node = Expand(child, inner);
        // Added in the parent's axes to the node's own `at`; the node's own turn does not swing
        // the offset around.
        node->position += copy.offset;
        node->rotation.y += copy.yaw;
        // A reflection across x reverses the turns about y and z but not the one about x. A node
        // at (2, 0, 1) with a yaw of 30 goes to (-2, 0, 1) with -30, and the negative scale
        // mirrors its shapes and children.
        if (copy.mirrored) {
            node->position.x = -node->position.x;
            node->rotation.y = -node->rotation.y;
            node->rotation.z = -node->rotation.z;
            node->scale.x = -node->scale.x;
        }
        parent.children.push_back(std::move(node));
    }
}

} // namespace Pack
