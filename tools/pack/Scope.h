#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pack/Value.h"

namespace Pack {

// The names that `$name` can mean at one place: parameters, `let`, the counters of a repeat, and the game-wide
// `values`, looked for from the innermost outwards. It also carries the seed of the random numbers written there, so
// that each copy of a repeat draws its own and every build draws the same.
class Scope {
public:
    explicit Scope(const Scope* outer = nullptr) : m_Outer(outer), m_Seed(outer ? outer->m_Seed : 0) {}

    void Define(std::string name, Value value);
    // Null when no scope in the chain defines it.
    const Value* Find(std::string_view name) const;

    // Mixes `salt` into the seed of this scope and the ones it encloses.
    void Salt(std::uint64_t salt);
    std::uint64_t seed() const { return m_Seed; }

private:
    const Scope* m_Outer;
    std::vector<std::pair<std::string, Value>> m_Names;
    std::uint64_t m_Seed;
};

// A number from 0 to 1 that depends only on the seed, the place and a counter.
double RandomFraction(std::uint64_t seed, const Location& where, int draw);
std::uint64_t HashText(std::string_view text, std::uint64_t seed = 0xcbf29ce484222325);

// Puts values into what is written: a scalar that holds `$` is worked out as an expression (`$w/2 + 0.1`, which may
// give any value), or, if it is none, as a text with values put in (`Point$($i+1)`). `a..b` is a random number. Lists
// and maps are evaluated item by item, and `{pick: [...]}` chooses one. Throws a ContentError.
Value Evaluate(const Value& value, const Scope& scope);
// Only the scalar itself: a list or map comes back as it stands.
Value EvaluateScalar(const Value& value, const Scope& scope);
// Whether the value is true as a condition: true, a non-zero number, a non-empty text.
bool IsTrue(const Value& value);

} // namespace Pack
