/*
 * Turns the texts, lists and maps of a content source into final values: names are replaced,
 * arithmetic and conditions worked out, ranges drawn and choices picked. Evaluate walks a value
 * tree and hands each text to EvaluateScalar, which first tries an unquoted text with a '$' as an
 * expression and, when the parser throws NotAnExpression, falls back to Interpolate. Both readings
 * look names up through the chain of scopes, from the inside out. Random draws keep no state: they
 * follow from the scope's seed, a file, a line and a draw number, so equal input gives equal
 * results.
 */
#include "pack/Scope.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

#include "base/Format.h"

namespace Pack {
namespace {

constexpr std::uint64_t FnvPrime = 0x100000001b3;

// Every step can be undone, so two different inputs never give the same output. Zero stays zero.
std::uint64_t Mix(std::uint64_t value)
{
    value ^= value >> 33;
    value *= 0xff51afd7ed558ccd;
    value ^= value >> 33;
    value *= 0xc4ceb9fe1a85ec53;
    return value ^ (value >> 33);
}

// Expression and Interpolate share this test, so they agree on where a name ends: `$size_x` is one
// name, and `$($size)_x` puts `_x` after the value of `size`. The cast is needed because
// std::isalnum is undefined for negative chars.
bool IsNameCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Thrown when a text is not an expression at all, so that it is read as a text with values put in.
struct NotAnExpression {};

// An expression over values, parsed and worked out in one pass.
class Expression {
public:
    Expression(std::string_view text, const Scope& scope, const Location& where)
        : m_Text(text), m_Scope(scope), m_Where(where)
    {}

    // The whole text must be used up. `$a $b` leaves `$b` over, so it is no expression and ends up
    // as a text with two values in it.
    Value Run()
    {
        Value result = Or();
        SkipBlanks();
        if (m_At != m_Text.size())
            throw NotAnExpression{};
        return result;
    }

private:
    // Lowest level of the grammar; each level calls the next tighter one. The right side is parsed
    // and worked out even if the left already decides, so an unknown name there still fails.
    Value Or()
    {
        Value left = And();
        while (TakeWord("or")) {
            const Value right = And();
            left = Value::Boolean(IsTrue(left) || IsTrue(right), m_Where);
        }
        return left;
    }

    Value And()
    {
        Value left = Not();
        while (TakeWord("and")) {
            const Value right = Not();
            left = Value::Boolean(IsTrue(left) && IsTrue(right), m_Where);
        }
        return left;
    }

    // Sits above Comparison, so `not $a == $b` negates the whole comparison.
    Value Not()
    {
        if (TakeWord("not"))
            return Value::Boolean(!IsTrue(Not()), m_Where);
        return Comparison();
    }

    // Takes at most one operator: in `1 < 2 < 3` the second `<` is left over, and Run rejects the
    // text.
    Value Comparison()
    {
        Value left = Sum();
        // The two-character operators come first; otherwise `<` would match the start of `<=` and
        // leave the `=` behind.
        for (const std::string_view op : {"==", "!=", "<=", ">=", "<", ">"}) {
            if (!Take(op))
                continue;
            const Value right = Sum();
            if (op == "==" || op == "!=") {
                // Values of different kinds are unequal without conversion, so `true == 1` is
                // false, although `<` and `>` count true as 1. Two nulls are equal; two lists or
                // two maps never are.
                const bool equal = left.kind() == right.kind() && (left.isNumber() ? left.AsNumber() == right.AsNumber()
                                                                   : left.isText() || left.kind() == Value::Kind::Bool
                                                                       ? left.AsText() == right.AsText()
                                                                       : left.isNull());
                return Value::Boolean(equal == (op == "=="), m_Where);
            }
            const double a = NumberOf(left);
            const double b = NumberOf(right);
            const bool result = op == "<" ? a < b : op == ">" ? a > b : op == "<=" ? a <= b : a >= b;
            return Value::Boolean(result, m_Where);
        }
        return left;
    }

    // Works from left to right: `10 - 3 - 2` is 5. An operand that is no number makes NumberOf
    // give up on the expression, which is how `$kind-tree` stays a text.
    Value Sum()
    {
        Value left = Product();
        while (true) {
            if (Take("+"))
                left = Number(NumberOf(left) + NumberOf(Product()));
            else if (Take("-"))
                left = Number(NumberOf(left) - NumberOf(Product()));
            else
                return left;
        }
    }

    Value Product()
    {
        Value left = Unary();
        while (true) {
            if (Take("*")) {
                left = Number(NumberOf(left) * NumberOf(Unary()));
            } else if (Take("/")) {
                const double divisor = NumberOf(Unary());
                if (divisor == 0)
                    throw ContentError(m_Where, "division by zero");
                left = Number(NumberOf(left) / divisor);
            } else if (Take("%")) {
                const double divisor = NumberOf(Unary());
                if (divisor == 0)
                    throw ContentError(m_Where, "division by zero");
                // std::fmod keeps the sign of the left side: `-1 % 3` is -1, not 2.
                left = Number(std::fmod(NumberOf(left), divisor));
            } else {
                return left;
            }
        }
    }

    Value Unary()
    {
        if (Take("-"))
            return Number(-NumberOf(Unary()));
        return Primary();
    }

    Value Primary()
    {
        SkipBlanks();
        if (Take("(")) {
            Value inner = Or();
            if (!Take(")"))
                throw NotAnExpression{};
            return inner;
        }
        if (Take("$"))
            return Reference();
        if (m_At < m_Text.size() && (std::isdigit(static_cast<unsigned char>(m_Text[m_At])) || m_Text[m_At] == '.'))
            return Literal();
        // A function's name must be followed by a parenthesis, so these five words cannot serve as
        // bare texts.
        for (const std::string_view function : {"sin", "cos", "sqrt", "abs", "floor"}) {
            if (TakeWord(function)) {
                if (!Take("("))
                    throw NotAnExpression{};
                const double argument = NumberOf(Or());
                if (!Take(")"))
                    throw NotAnExpression{};
                return Number(Apply(function, argument));
            }
        }
        if (TakeWord("true"))
            return Value::Boolean(true, m_Where);
        if (TakeWord("false"))
            return Value::Boolean(false, m_Where);
        // A bare word is a text, as in `$wood == oak`.
        if (m_At < m_Text.size() && std::isalpha(static_cast<unsigned char>(m_Text[m_At])))
            return Value::Text(TakeName(), m_Where);
        throw NotAnExpression{};
    }

    // Angles are in degrees: `sin(30)` is 0.5. The root of a negative number counts as 0. Any name
    // without a branch here falls through to floor, so a function added to the list in Primary
    // needs its own branch.
    static double Apply(std::string_view function, double x)
    {
        constexpr double Radians = 3.14159265358979323846 / 180;
        if (function == "sin")
            return std::sin(x * Radians);
        if (function == "cos")
            return std::cos(x * Radians);
        if (function == "sqrt")
            return std::sqrt(std::max(x, 0.0));
        if (function == "abs")
            return std::abs(x);
        return std::floor(x);
    }

    Value Literal()
    {
        double number = 0;
        const auto [end, error] = std::from_chars(m_Text.data() + m_At, m_Text.data() + m_Text.size(), number);
        if (error != std::errc())
            throw NotAnExpression{};
        m_At = static_cast<std::size_t>(end - m_Text.data());
        return Number(number);
    }

    // An unknown name is a ContentError, not NotAnExpression, so a misspelt name is reported
    // instead of being passed on as text.
    Value Reference()
    {
        const std::string name = TakeName();
        if (name.empty())
            throw NotAnExpression{};
        const Value* found = m_Scope.Find(name);
        if (!found)
            throw ContentError(m_Where, Base::Format("'${0}' means nothing here", name));
        Value value = *found;
        // A dot is a step inwards only after a list or map. With a text in `name`, `$name.png`
        // leaves `.png` over and is then interpolated.
        while (m_At + 1 < m_Text.size() && m_Text[m_At] == '.' && (value.isList() || value.isMap())) {
            ++m_At;
            std::string part;
            // The index may itself be a name: with `i` at 1, `$sizes.$i` is the second element.
            // Only a plain name is read here, so in `$rows.$i.width` the `.width` applies to the
            // chosen row.
            if (Take("$")) {
                const std::string inner = TakeName();
                const Value* index = m_Scope.Find(inner);
                if (!index)
                    throw ContentError(m_Where, Base::Format("'${0}' means nothing here", inner));
                part = index->AsText();
            } else {
                part = TakeName();
            }
            value = Element(value, part);
        }
        return value;
    }

    Value Element(const Value& of, const std::string& part) const
    {
        if (of.isMap()) {
            if (const Value* entry = of.Find(part))
                return *entry;
            throw ContentError(m_Where, Base::Format("there is no '{0}' in it", part));
        }
        std::size_t index = 0;
        // The whole part must be an unsigned decimal number; `-1`, `1x` and an empty part are
        // refused. Indices count from 0.
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), index);
        if (error != std::errc() || end != part.data() + part.size() || index >= of.AsList().size())
            throw ContentError(m_Where, Base::Format("a list of {0} has no element '{1}'", of.AsList().size(), part));
        return of.AsList()[index];
    }

    // Returns an empty string, without moving, if no name starts here. A leading digit is allowed,
    // which lets `.0` name a list element.
    std::string TakeName()
    {
        const std::size_t start = m_At;
        while (m_At < m_Text.size() && IsNameCharacter(m_Text[m_At]))
            ++m_At;
        return std::string(m_Text.substr(start, m_At - start));
    }

    // Gives up with NotAnExpression instead of reporting an error, because a text beside an
    // operator, as in `$dir/$file`, is ordinary text.
    double NumberOf(const Value& value) const
    {
        if (value.kind() == Value::Kind::Bool)
            return value.AsBool() ? 1 : 0;
        if (!value.isNumber())
            throw NotAnExpression{};
        return value.AsNumber();
    }

    Value Number(double number) const { return Value::Number(number, m_Where); }

    // Only spaces are skipped; a tab between tokens ends the expression.
    void SkipBlanks()
    {
        while (m_At < m_Text.size() && m_Text[m_At] == ' ')
            ++m_At;
    }

    // Has no check for a word's end, so it suits symbols; words go through TakeWord.
    bool Take(std::string_view token)
    {
        SkipBlanks();
        if (m_Text.substr(m_At, token.size()) != token)
            return false;
        m_At += token.size();
        return true;
    }

    // The next character must not continue the name, so `order` is not taken for `or`.
    bool TakeWord(std::string_view word)
    {
        SkipBlanks();
        if (m_Text.substr(m_At, word.size()) != word ||
            (m_At + word.size() < m_Text.size() && IsNameCharacter(m_Text[m_At + word.size()])))
            return false;
        m_At += word.size();
        return true;
    }

    // The text, scope and location are borrowed and must outlive the object. Since m_At is not
    // reset, one object serves for one Run.
    std::string_view m_Text;
    const Scope& m_Scope;
    const Location& m_Where;
    std::size_t m_At = 0;
};

// Counts nested pairs: in `$(2*(1+3))` the search starts at index 1, passes the inner pair and
// returns 9.
std::size_t ClosingParenthesis(std::string_view text, std::size_t open)
{
    int depth = 0;
    for (std::size_t at = open; at < text.size(); ++at) {
        if (text[at] == '(')
            ++depth;
        else if (text[at] == ')' && --depth == 0)
            return at;
    }
    return std::string_view::npos;
}

// Goes through the text once and does not scan inserted values again, so a '$' inside a value
// stays as it is. Elements need the bracket form, `$($list.0)`; after a plain `$list` the `.0` is
// ordinary text.
std::string Interpolate(std::string_view text, const Scope& scope, const Location& where)
{
    std::string result;
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] != '$') {
            result += text[at++];
        } else if (at + 1 < text.size() && text[at + 1] == '$') {
            result += '$';
            at += 2;
        } else if (at + 1 < text.size() && text[at + 1] == '(') {
            const std::size_t close = ClosingParenthesis(text, at + 1);
            if (close == std::string_view::npos)
                throw ContentError(where, "a '$(' is never closed");
            // There is no other reading left to try here, so a failed parse becomes a real error.
            try {
                result += Expression(text.substr(at + 2, close - at - 2), scope, where).Run().AsText();
            } catch (const NotAnExpression&) {
                throw ContentError(where, Base::Format("'{0}' is no expression", text.substr(at + 2, close - at - 2)));
            }
            at = close + 1;
        } else {
            std::size_t end = at + 1;
            while (end < text.size() && IsNameCharacter(text[end]))
                ++end;
            const std::string name(text.substr(at + 1, end - at - 1));
            if (name.empty())
                throw ContentError(where, "a '$' stands alone; write '$$' for a dollar sign");
            const Value* value = scope.Find(name);
            if (!value)
                throw ContentError(where, Base::Format("'${0}' means nothing here", name));
            result += value->AsText();
            at = end;
        }
    }
    return result;
}

// Both ends must be complete numbers without blanks: `0.5..2` is a range, while `1 .. 3` and
// `../tree` are not. The ends may be in falling order.
std::optional<std::pair<double, double>> ParseRange(std::string_view text)
{
    const std::size_t dots = text.find("..");
    if (dots == std::string_view::npos)
        return std::nullopt;
    double low = 0;
    double high = 0;
    const std::string_view a = text.substr(0, dots);
    const std::string_view b = text.substr(dots + 2);
    const auto first = std::from_chars(a.data(), a.data() + a.size(), low);
    const auto second = std::from_chars(b.data(), b.data() + b.size(), high);
    if (first.ec != std::errc() || first.ptr != a.data() + a.size() || second.ec != std::errc() ||
        second.ptr != b.data() + b.size())
        return std::nullopt;
    return std::pair(low, high);
}

Value Pick(const Value& pick, const Value* by, const Scope& scope)
{
    // All items are worked out before one is chosen, so an unknown name fails even in an item that
    // is not picked.
    const Value choices = Evaluate(pick, scope);
    const Value::List& items = choices.AsList();
    if (items.empty())
        pick.Fail("there is nothing to pick from");
    std::size_t index = 0;
    if (by) {
        const Value position = Evaluate(*by, scope);
        const double number = position.kind() == Value::Kind::Bool ? (position.AsBool() ? 1 : 0) : position.AsNumber();
        // Negative positions become 0 and large ones wrap round: with three items, 1.9 gives item
        // 1, 5 gives item 2 and -4 gives item 0.
        index = static_cast<std::size_t>(std::max(0.0, std::floor(number))) % items.size();
    } else {
        // The fraction is below 1: 0.7 of four items is 2.8, hence item 2. Draw 0 belongs to picks
        // and draw 1 to ranges, so the two differ on a shared line.
        index = static_cast<std::size_t>(RandomFraction(scope.seed(), pick.where(), 0) * items.size()) % items.size();
    }
    return items[index];
}

} // namespace

// Replaces a name only in this scope; the same name in an outer scope is hidden, not changed.
void Scope::Define(std::string name, Value value)
{
    for (auto& [known, present] : m_Names) {
        if (known == name) {
            present = std::move(value);
            return;
        }
    }
    m_Names.emplace_back(std::move(name), std::move(value));
}

// The pointer leads into the scope that holds the name, so a later Define of that name there
// changes what it shows. Outer scopes must outlive the inner ones.
const Value* Scope::Find(std::string_view name) const
{
    for (const Scope* scope = this; scope; scope = scope->m_Outer) {
        for (const auto& [known, value] : scope->m_Names) {
            if (known == name)
                return &value;
        }
    }
    return nullptr;
}

// Salts add up and their order counts: 1 then 2 gives another seed than 2 then 1.
void Scope::Salt(std::uint64_t salt)
{
    m_Seed = Mix(m_Seed ^ (salt * FnvPrime));
}

// FNV-1a with the seed as its start value, so an empty text returns the seed. The cast keeps bytes
// above 127 the same whether char is signed or not.
std::uint64_t HashText(std::string_view text, std::uint64_t seed)
{
    for (const char c : text)
        seed = (seed ^ static_cast<unsigned char>(c)) * FnvPrime;
    return seed;
}

// The top 53 bits, as many as a double holds exactly, are divided by 2^53, giving a value from 0
// up to but not including 1. Only the file and line of the place count, so equal draw numbers on
// one line with one seed give equal fractions.
double RandomFraction(std::uint64_t seed, const Location& where, int draw)
{
    const std::uint64_t bits = Mix(HashText(where.file, seed) ^ Mix(static_cast<std::uint64_t>(where.line) << 20 ^
                                                                    static_cast<std::uint64_t>(draw)));
    return static_cast<double>(bits >> 11) / static_cast<double>(1ull << 53);
}

// Any text that is not empty is true, even the text `false`; the bare word in an expression is a
// Bool instead.
bool IsTrue(const Value& value)
{
    switch (value.kind()) {
    case Value::Kind::Bool: return value.AsBool();
    case Value::Kind::Number: return value.AsNumber() != 0;
    case Value::Kind::Text: return !value.AsText().empty();
    case Value::Kind::List: return !value.AsList().empty();
    case Value::Kind::Map: return !value.AsMap().empty();
    case Value::Kind::Null: return false;
    }
    return false;
}

Value EvaluateScalar(const Value& value, const Scope& scope)
{
    if (!value.isText())
        return value;
    const std::string text = value.AsText();
    // Ranges are looked for only in unquoted texts without '$'. For `2..4`, a fraction of 0.25
    // gives 2.5.
    if (text.find('$') == std::string::npos) {
        if (const auto range = value.quoted() ? std::nullopt : ParseRange(text)) {
            const double t = RandomFraction(scope.seed(), value.where(), 1);
            return Value::Number(range->first + (range->second - range->first) * t, value.where());
        }
        return value;
    }
    // Quotes rule out the expression but not the names: with `n` at 2, a quoted `$n + 1` becomes
    // `2 + 1`, unquoted it is 3. Prose such as `$a or $b` needs quotes, or it turns into a Bool.
    if (!value.quoted()) {
        try {
            Value result = Expression(text, scope, value.where()).Run();
            // A text, list or map found by name keeps the place where it was written, if it has
            // one; numbers and Bools take the place of this expression.
            if (result.where().file.empty() || result.isNumber() || result.kind() == Value::Kind::Bool)
                result.SetWhere(value.where());
            return result;
        } catch (const NotAnExpression&) {
        }
    }
    return Value::Text(Interpolate(text, scope, value.where()), value.where(), value.quoted());
}

// Builds new lists and maps and leaves the source value alone, so one template can be worked out
// again with another scope. Keys of maps are not evaluated.
Value Evaluate(const Value& value, const Scope& scope)
{
    switch (value.kind()) {
    case Value::Kind::Text: return EvaluateScalar(value, scope);
    case Value::Kind::List: {
        Value::List items;
        for (const Value& item : value.AsList())
            items.push_back(Evaluate(item, scope));
        return Value::MakeList(std::move(items), value.where());
    }
    case Value::Kind::Map: {
        // A map with the key `pick` stands for one of its choices, not for a map. Without `by` the
        // choice is drawn at random.
        if (const Value* pick = value.Find("pick")) {
            if (value.AsMap().size() > (value.Has("by") ? 2u : 1u))
                value.Fail("a pick takes only 'pick' and 'by'");
            return Evaluate(Pick(*pick, value.Find("by"), scope), scope);
        }
        Value::Map entries;
        for (const auto& [key, item] : value.AsMap())
            entries.emplace_back(key, Evaluate(item, scope));
        return Value::MakeMap(std::move(entries), value.where());
    }
    default: return value;
    }
}

} // namespace Pack
