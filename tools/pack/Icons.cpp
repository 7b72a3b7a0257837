/*
 * Draws the SVG files of the content folder and packs them into one texture atlas per bundle.
 * PackIcons first adds the files to an SvgLibrary, because a `<use>` may name an entry of any
 * sheet, and then works bundle by bundle. SpritesOf has an SvgWriter expand a symbol into a
 * self-contained document, Rasterize turns that into pixels, and LayOutAtlas finds the places they
 * are copied to. The resulting assets refer to one another by name: the atlas to its sprites and a
 * sprite to the texture.
 */
#include "pack/Icons.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include <SDL.h>
#include <SDL_image.h>
#include <pugixml.hpp>

#include "base/Format.h"
#include "engine/render/Texture.h"
#include "pack/Scope.h"

namespace Pack {
namespace {

// Room between sprites of one atlas, so that they do not bleed into each other when drawn small.
constexpr int Padding = 8;
// The widest an atlas may be.
constexpr int AtlasWidth = 2048;
constexpr std::string_view SvgNamespace = "http://www.w3.org/2000/svg";

constexpr std::string_view ForbiddenElements[] = {"text", "filter", "mask", "clipPath", "image", "foreignObject"};
constexpr std::string_view ColorAttributes[] = {"fill", "stroke", "stop-color"};

std::string Hex(Engine::Color color)
{
    const Engine::Color32 bytes(color);
    return Base::Format("#{0:X2}{1:X2}{2:X2}", bytes.r, bytes.g, bytes.b);
}

Location Where(const std::string& path, const pugi::xml_node& node, const std::string& text)
{
    const auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(node.offset_debug(), 0));
    const int line = 1 + static_cast<int>(std::count(
                             text.begin(), text.begin() + static_cast<long>(std::min(offset, text.size())), '\n'));
    return {path, line};
}

} // namespace

// Owns the parsed sheets and the index into them. The index holds pugixml handles and Sheet
// pointers, which own nothing, so a sheet must stay as long as its entries do.
struct SvgLibrary::Sheets {
    struct Sheet {
        std::string path;
        std::string text;
        pugi::xml_document document;
    };
    // Held by pointer so that a Sheet keeps its address when the vector grows.
    std::vector<std::unique_ptr<Sheet>> sheets;
    // Every `<defs>` entry and symbol by id, with the sheet it is in.
    std::map<std::string, std::pair<pugi::xml_node, const Sheet*>, std::less<>> entries;
};

// Writes one sprite's document: `<use>` expanded with its values, palette colours and gradients resolved, outlines
// drawn, and nothing the rasteriser cannot draw.
class SvgWriter {
public:
    SvgWriter(const SvgLibrary::Sheets& sheets, const Palette& palette) : m_Sheets(sheets), m_Palette(palette) {}

    // Writes the children of `source` into `out`, not `source` itself; a caller that wants one
    // element written wraps it in a document. `depth` counts nested uses and outlines, not nested
    // elements, so deep groups do not use it up.
    void Emit(const pugi::xml_node& source, pugi::xml_node out, const Scope& scope,
              const SvgLibrary::Sheets::Sheet& sheet, int depth = 0)
    {
        // An entry that uses itself gets here at depth 17 instead of recursing until the stack is
        // gone.
        if (depth > 16)
            Fail(sheet, source, "the uses go round in a circle");
        for (const pugi::xml_node& child : source.children()) {
            if (child.type() != pugi::node_element)
                continue;
            const std::string_view name = child.name();
            if (name == "defs" || name == "symbol" || name == "title" || name == "desc")
                continue;
            if (std::ranges::find(ForbiddenElements, name) != std::end(ForbiddenElements))
                Fail(sheet, child,
                     Base::Format("<{0}> cannot be drawn: there are no texts, filters, masks or clip paths", name));
            // Must come before the element, since SVG paints later elements over earlier ones, and
            // before the `<use>` branch, so that a use can have an outline too.
            if (const pugi::xml_attribute outline = child.attribute("outline"))
                EmitOutline(child, out, scope, sheet, depth, outline.value());
            if (name == "use") {
                EmitUse(child, out, scope, sheet, depth);
                continue;
            }
            pugi::xml_node copy = out.append_child(child.name());
            CopyAttributes(child, copy, scope, sheet);
            Emit(child, copy, scope, sheet, depth);
        }
    }

    // The `<defs>` of the sprite's document, to which Gradient appends. It must be set before
    // Emit: pugixml ignores additions to an empty node, and the `url(#...)` references would point
    // at nothing.
    pugi::xml_node gradients;

private:
    void EmitUse(const pugi::xml_node& use, pugi::xml_node out, const Scope& scope,
                 const SvgLibrary::Sheets::Sheet& sheet, int depth)
    {
        std::string href = use.attribute("href") ? use.attribute("href").value() : use.attribute("xlink:href").value();
        if (!href.starts_with('#'))
            Fail(sheet, use, "a <use> names its entry as href=\"#id\"");
        const auto found = m_Sheets.entries.find(std::string_view(href).substr(1));
        if (found == m_Sheets.entries.end())
            Fail(sheet, use, Base::Format("there is no <defs> entry or symbol '{0}'", href.substr(1)));
        const auto& [entry, entrySheet] = found->second;

        // Not linked to the caller's scope: the entry sees its own defaults and what the use
        // passes, nothing else of the caller's.
        Scope inner(nullptr);
        if (const pugi::xml_attribute defaults = entry.attribute("params")) {
            // With params="size=4 tint=ink" this defines size as "4" and tint as "ink". Doubled
            // spaces give empty pairs, which are skipped. The text after the first '=' is taken as
            // it is, without substitution.
            for (const std::string_view pair : Base::Split(defaults.value(), ' ')) {
                const std::size_t equals = pair.find('=');
                if (pair.empty())
                    continue;
                if (equals == std::string_view::npos)
                    Fail(*entrySheet, entry, "params read 'name=value name=value'");
                inner.Define(std::string(pair.substr(0, equals)), Value::Text(std::string(pair.substr(equals + 1))));
            }
        }
        // Attributes that place or outline the use are its own. The others, `fill` and `width`
        // included, become values for the entry and are not written to the output.
        for (const pugi::xml_attribute& attribute : use.attributes()) {
            const std::string_view key = attribute.name();
            if (key == "href" || key == "xlink:href" || key == "x" || key == "y" || key == "transform" ||
                key == "outline")
                continue;
            // Evaluated in the caller's scope, so tint="$main" hands on the value of main: with
            // main at "ink" the entry gets "ink".
            inner.Define(std::string(key), Value::Text(Substitute(attribute.value(), scope, sheet, use)));
        }
        pugi::xml_node group = out.append_child("g");
        // The shift stands first, so the use's own transform acts on the drawing before it: with
        // x=10 and scale(2), a point at 1 lands at 12, not 22.
        std::string transform =
            Base::Format("translate({0} {1})", use.attribute("x").as_double(0), use.attribute("y").as_double(0));
        if (const pugi::xml_attribute more = use.attribute("transform"))
            transform += " " + Substitute(more.value(), scope, sheet, use);
        group.append_attribute("transform") = transform.c_str();
        if (std::string_view(entry.name()) == "symbol" || std::string_view(entry.name()) == "g") {
            // A group keeps its own attributes on the new group, except what only the packer reads.
            if (std::string_view(entry.name()) == "g") {
                pugi::xml_node inner_group = group.append_child("g");
                CopyAttributes(entry, inner_group, inner, *entrySheet);
                Emit(entry, inner_group, inner, *entrySheet, depth + 1);
            } else {
                Emit(entry, group, inner, *entrySheet, depth + 1);
            }
        } else {
            // Emit writes children, so a single shape is given a parent; this way its own outline
            // and attributes are handled like those of an element drawn directly.
            pugi::xml_document wrapper;
            wrapper.append_copy(entry);
            Emit(wrapper, group, inner, *entrySheet, depth + 1);
        }
    }

    // The silhouette of the element, filled and stroked with the outline's colour and drawn first.
    void EmitOutline(const pugi::xml_node& element, pugi::xml_node out, const Scope& scope,
                     const SvgLibrary::Sheets::Sheet& sheet, int depth, std::string_view outline)
    {
        const std::vector<std::string_view> parts = Base::Split(Base::Trim(outline), ' ');
        if (parts.size() != 2)
            Fail(sheet, element, "an outline reads 'colour width', such as 'ink 5'");
        const std::string color = ResolveColor(std::string(parts[0]), sheet, element);
        const double width = std::strtod(std::string(parts[1]).c_str(), nullptr);
        pugi::xml_document silhouette;
        pugi::xml_node copy = silhouette.append_copy(element);
        // Otherwise Emit would outline the copy again, and that copy's copy, until the depth
        // limit.
        copy.remove_attribute("outline");
        pugi::xml_node group = out.append_child("g");
        pugi::xml_document wrapper;
        wrapper.append_copy(copy);
        // Uses and values must be resolved before Silhouette recolours the result, which by then
        // holds plain shapes and groups.
        Emit(wrapper, group, scope, sheet, depth + 1);
        // A stroke is centred on the edge, so half of it lies outside the shape: "ink 5" needs a
        // stroke of 10 to show 5.
        Silhouette(group, color, width * 2);
    }

    // Repaints what lies below `node` in one colour. Paint is removed from groups too, but set on
    // the other elements alone. fill="none" gives way like the rest, so a ring becomes a full
    // disc.
    static void Silhouette(pugi::xml_node node, const std::string& color, double width)
    {
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element)
                continue;
            for (const std::string_view attribute :
                 {"fill", "stroke", "stroke-width", "stroke-linejoin", "fill-opacity", "stroke-opacity"})
                child.remove_attribute(attribute.data());
            const std::string_view name = child.name();
            if (name != "g") {
                child.append_attribute("fill") = color.c_str();
                child.append_attribute("stroke") = color.c_str();
                child.append_attribute("stroke-width") = width;
                child.append_attribute("stroke-linejoin") = "round";
            }
            Silhouette(child, color, width);
        }
    }

    // Substitutes values first and resolves colours after, so a colour may come from a parameter.
    // The attributes skipped are read by the packer itself; an id would also repeat when an entry
    // is used twice.
    void CopyAttributes(const pugi::xml_node& from, pugi::xml_node to, const Scope& scope,
                        const SvgLibrary::Sheets::Sheet& sheet)
    {
        for (const pugi::xml_attribute& attribute : from.attributes()) {
            const std::string_view key = attribute.name();
            if (key == "outline" || key == "params" || key == "id" || key == "slice")
                continue;
            std::string value = Substitute(attribute.value(), scope, sheet, from);
            if (std::ranges::find(ColorAttributes, key) != std::end(ColorAttributes)) {
                if (value.find('>') != std::string::npos) {
                    value = Gradient(value, sheet, from);
                } else {
                    const std::optional<Engine::Color> color = m_Palette.TryRead(value);
                    if (color) {
                        // Hex holds no alpha, so a fill of alpha 0.5 is written as a `fill` with
                        // fill-opacity 0.5, and a stop-color gets stop-opacity.
                        if (color->a < 1) {
                            const std::string opacity =
                                key == "stop-color" ? "stop-opacity" : std::string(key) + "-opacity";
                            to.append_attribute(opacity.c_str()) = color->a;
                        }
                        value = Hex(*color);
                    } else if (value != "none" && !value.starts_with("url(")) {
                        Fail(sheet, from, Base::Format("'{0}' is no colour of the palette", value));
                    }
                }
            }
            to.append_attribute(attribute.name()) = value.c_str();
        }
    }

    // `a > b > c`: a gradient from top to bottom of the element.
    std::string Gradient(const std::string& value, const SvgLibrary::Sheets::Sheet& sheet, const pugi::xml_node& at)
    {
        const std::vector<std::string_view> stops = Base::Split(value, '>');
        // Numbered per writer. SpritesOf makes a writer for each sprite, so the numbers start
        // again at gradient0 in each document and are unique within it.
        const std::string id = Base::Format("gradient{0}", m_Gradients++);
        pugi::xml_node gradient = gradients.append_child("linearGradient");
        gradient.append_attribute("id") = id.c_str();
        gradient.append_attribute("x1") = "0%";
        gradient.append_attribute("y1") = "0%";
        gradient.append_attribute("x2") = "0%";
        gradient.append_attribute("y2") = "100%";
        for (std::size_t i = 0; i < stops.size(); ++i) {
            const std::string name(Base::Trim(stops[i]));
            const std::optional<Engine::Color> color = m_Palette.TryRead(name);
            if (!color)
                Fail(sheet, at, Base::Format("'{0}' is no colour of the palette", name));
            pugi::xml_node stop = gradient.append_child("stop");
            // Stops are spread evenly: three of them get 0, 0.5 and 1.
            stop.append_attribute("offset") =
                stops.size() > 1 ? static_cast<double>(i) / static_cast<double>(stops.size() - 1) : 0.0;
            stop.append_attribute("stop-color") = Hex(*color).c_str();
            if (color->a < 1)
                stop.append_attribute("stop-opacity") = color->a;
        }
        return "url(#" + id + ")";
    }

    std::string ResolveColor(const std::string& name, const SvgLibrary::Sheets::Sheet& sheet,
                             const pugi::xml_node& at) const
    {
        const std::optional<Engine::Color> color = m_Palette.TryRead(name);
        if (!color)
            Fail(sheet, at, Base::Format("'{0}' is no colour of the palette", name));
        return Hex(*color);
    }

    static std::string Substitute(const char* text, const Scope& scope, const SvgLibrary::Sheets::Sheet& sheet,
                                  const pugi::xml_node& at)
    {
        if (std::string_view(text).find('$') == std::string_view::npos)
            return text;
        try {
            return EvaluateScalar(Value::Text(text, {}, true), scope).AsText();
        } catch (const ContentError& error) {
            // The value was made without a place, so the fault is thrown anew at the node; cause()
            // leaves out the place that what() begins with.
            Fail(sheet, at, error.cause());
        }
    }

    [[noreturn]] static void Fail(const SvgLibrary::Sheets::Sheet& sheet, const pugi::xml_node& at,
                                  const std::string& cause)
    {
        throw ContentError(Where(sheet.path, at, sheet.text), cause);
    }

    const SvgLibrary::Sheets& m_Sheets;
    const Palette& m_Palette;
    int m_Gradients = 0;
};

SvgLibrary::SvgLibrary(const Palette& palette) : m_Palette(palette), m_Sheets(std::make_unique<Sheets>()) {}

// Defined here because unique_ptr needs the complete Sheets to delete it.
SvgLibrary::~SvgLibrary() = default;

// Parses a sheet and registers its ids, which share one namespace across all sheets. Throws on
// malformed XML, a root other than `<svg>` or a taken id, and then leaves the library as it was.
void SvgLibrary::Add(const std::string& path, const std::string& text)
{
    auto sheet = std::make_unique<Sheets::Sheet>();
    sheet->path = path;
    sheet->text = text;
    const pugi::xml_parse_result result = sheet->document.load_buffer(sheet->text.data(), sheet->text.size());
    if (!result) {
        const int line =
            1 + static_cast<int>(std::count(
                    text.begin(), text.begin() + std::min<long>(result.offset, static_cast<long>(text.size())), '\n'));
        throw ContentError({path, line}, result.description());
    }
    const pugi::xml_node root = sheet->document.document_element();
    if (std::string_view(root.name()) != "svg")
        throw ContentError({path, 1}, "an icon file holds one <svg>");
    // A refused file leaves no id behind: they all enter the library only once every one of them is free.
    std::vector<std::pair<std::string, pugi::xml_node>> ids;
    const auto add = [&](const pugi::xml_node& node) {
        std::string id = node.attribute("id").value();
        if (id.empty())
            return;
        const bool repeated = std::ranges::any_of(ids, [&](const auto& entry) { return entry.first == id; });
        if (repeated || m_Sheets->entries.contains(id))
            throw ContentError(Where(path, node, text), Base::Format("the id '{0}' is taken", id));
        ids.emplace_back(std::move(id), node);
    };
    // Just the direct children of the root are searched. An id deeper inside a group or an entry
    // is not registered, and a `<use>` cannot name it.
    for (const pugi::xml_node& child : root.children()) {
        if (std::string_view(child.name()) == "defs") {
            for (const pugi::xml_node& entry : child.children())
                add(entry);
        } else if (std::string_view(child.name()) == "symbol") {
            add(child);
        }
    }
    for (auto& [id, node] : ids)
        m_Sheets->entries.emplace(std::move(id), std::pair(node, sheet.get()));
    // Moving the unique_ptr does not move the Sheet, so the pointers stored just above stay valid.
    m_Sheets->sheets.push_back(std::move(sheet));
}

std::vector<SvgSprite> SvgLibrary::SpritesOf(const std::string& path) const
{
    const auto found = std::ranges::find(m_Sheets->sheets, path, &Sheets::Sheet::path);
    if (found == m_Sheets->sheets.end())
        throw ContentError({path, 0}, "is not an icon file");
    const Sheets::Sheet& sheet = **found;
    const pugi::xml_node root = sheet.document.document_element();
    std::vector<pugi::xml_node> symbols;
    // Symbols inside `<defs>` are not direct children of the root, so they can be used but make no
    // sprites.
    for (const pugi::xml_node& child : root.children("symbol"))
        symbols.push_back(child);
    // A file without symbols is one sprite named after its stem: "ui/icons/star.svg" gives "star".
    const bool whole = symbols.empty();
    if (whole)
        symbols.push_back(root);

    std::vector<SvgSprite> sprites;
    for (const pugi::xml_node& symbol : symbols) {
        SvgSprite sprite;
        sprite.where = Where(path, symbol, sheet.text);
        const std::string file = std::filesystem::path(path).stem().string();
        sprite.name = whole ? file : symbol.attribute("id").value();
        if (sprite.name.empty())
            throw ContentError(sprite.where, "a symbol needs an id, which names its sprite");
        sprite.width = symbol.attribute("width").as_int(0);
        sprite.height = symbol.attribute("height").as_int(0);
        if (sprite.width <= 0 || sprite.height <= 0 || sprite.width > 1024 || sprite.height > 1024)
            throw ContentError(sprite.where, "a sprite has a width and a height from 1 to 1024");
        if (const pugi::xml_attribute slice = symbol.attribute("slice")) {
            std::vector<float> sides;
            for (const std::string_view part : Base::Split(Base::Trim(slice.value()), ' ')) {
                if (!part.empty())
                    sides.push_back(std::strtof(std::string(part).c_str(), nullptr));
            }
            // "8" stands for 8 8 8 8. The sides must leave a middle: on a sprite 16 wide, 8 + 8 is
            // refused, while 7 + 7 leaves 2.
            if (sides.size() == 1)
                sides = {sides[0], sides[0], sides[0], sides[0]};
            if (sides.size() != 4 || sides[0] + sides[2] >= static_cast<float>(sprite.width) ||
                sides[1] + sides[3] >= static_cast<float>(sprite.height))
                throw ContentError(sprite.where,
                                   "a slice is one width or 'left top right bottom', smaller than the sprite");
            sprite.border = {sides[0], sides[1], sides[2], sides[3]};
        }

        pugi::xml_document out;
        pugi::xml_node svg = out.append_child("svg");
        svg.append_attribute("xmlns") = SvgNamespace.data();
        svg.append_attribute("width") = sprite.width;
        svg.append_attribute("height") = sprite.height;
        const std::string viewBox = symbol.attribute("viewBox")
                                        ? symbol.attribute("viewBox").value()
                                        : Base::Format("0 0 {0} {1}", sprite.width, sprite.height);
        svg.append_attribute("viewBox") = viewBox.c_str();
        SvgWriter writer(*m_Sheets, m_Palette);
        writer.gradients = svg.append_child("defs");
        writer.Emit(symbol, svg, Scope(nullptr), sheet);
        std::ostringstream text;
        out.save(text, "", pugi::format_raw);
        sprite.document = text.str();
        sprites.push_back(std::move(sprite));
    }
    return sprites;
}

// Returns width * height pixels of four bytes in R, G, B, A order, rows from the top without gaps.
// Throws when SDL cannot open, draw or convert the document.
std::vector<std::uint8_t> Rasterize(const SvgSprite& sprite)
{
    SDL_RWops* stream = SDL_RWFromConstMem(sprite.document.data(), static_cast<int>(sprite.document.size()));
    SDL_Surface* drawn = stream ? IMG_LoadSizedSVG_RW(stream, sprite.width, sprite.height) : nullptr;
    // The SVG loader leaves the stream open, so it is closed here whether or not drawing worked.
    if (stream)
        SDL_RWclose(stream);
    if (!drawn)
        throw ContentError(sprite.where, Base::Format("the sprite cannot be drawn: {0}", SDL_GetError()));
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    if (!rgba)
        throw ContentError(sprite.where, Base::Format("the sprite cannot be drawn: {0}", SDL_GetError()));
    // Starts as zeros, so where the surface is smaller than the sprite the rest stays transparent;
    // a larger one is cut off.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(sprite.width) * sprite.height * 4);
    const int rows = std::min(rgba->h, sprite.height);
    const int bytes = std::min(rgba->w, sprite.width) * 4;
    // Row by row, because a surface may pad its rows: pitch can exceed width * 4.
    for (int y = 0; y < rows; ++y)
        std::memcpy(&pixels[static_cast<std::size_t>(y) * sprite.width * 4],
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                    bytes);
    SDL_FreeSurface(rgba);
    return pixels;
}

void PackIcons(Build& build)
{
    SvgLibrary library(build.content().palette());
    std::map<std::string, std::vector<const SourceFile*>> byBundle;
    for (const SourceFile& file : build.content().otherFiles()) {
        if (file.file.extension() != ".svg")
            continue;
        // A file that Add refuses is reported and never reaches byBundle, so its bundle is drawn
        // without it.
        build.diagnostics().Guard([&] {
            std::ifstream stream(file.file, std::ios::binary);
            std::ostringstream text;
            text << stream.rdbuf();
            library.Add(file.path, text.str());
            // Files of the shared folder and the built-in ones lend their entries to other sheets
            // but make no sprites.
            if (!file.bundle.empty() && file.bundle != BuiltinBundle)
                byBundle[file.bundle].push_back(&file);
        });
    }
    for (const auto& [bundle, files] : byBundle) {
        // One faulty sprite costs its bundle the whole atlas; the other bundles go on.
        build.diagnostics().Guard([&, &bundle = bundle, &files = files] {
            std::vector<SvgSprite> sprites;
            for (const SourceFile* file : files) {
                for (SvgSprite& sprite : library.SpritesOf(file->path))
                    sprites.push_back(std::move(sprite));
            }
            std::vector<glm::ivec2> sizes;
            sizes.reserve(sprites.size());
            for (const SvgSprite& sprite : sprites)
                sizes.emplace_back(sprite.width, sprite.height);
            const std::optional<AtlasLayout> fitted = LayOutAtlas(sizes, Padding, AtlasWidth);
            if (!fitted)
                throw ContentError({files.front()->path, 0}, "the sprites of this bundle do not fit one atlas");
            const AtlasLayout& layout = *fitted;
            const std::vector<glm::ivec2>& places = layout.places;

            const std::string atlasName = "atlas_" + bundle.substr(bundle.find('/') + 1);
            Engine::Texture texture(layout.width, layout.height);
            std::span<std::uint8_t> target = texture.EditPixels();
            Engine::Data::List spriteNames;
            for (std::size_t i = 0; i < sprites.size(); ++i) {
                const std::vector<std::uint8_t> pixels = Rasterize(sprites[i]);
                // Both buffers hold four bytes a pixel, so a row is copied at once. In an atlas 64
                // wide, a sprite at (8, 8) starts at byte (8 * 64 + 8) * 4 = 2080.
                for (int y = 0; y < sprites[i].height; ++y)
                    std::memcpy(&target[(static_cast<std::size_t>(places[i].y + y) * layout.width + places[i].x) * 4],
                                &pixels[static_cast<std::size_t>(y) * sprites[i].width * 4],
                                static_cast<std::size_t>(sprites[i].width) * 4);
            }
            const std::string textureName = atlasName + "_texture";
            build.AddAsset(bundle, {textureName, "Texture", texture.ToData(), {files.front()->path, 0}});
            for (std::size_t i = 0; i < sprites.size(); ++i) {
                const SvgSprite& sprite = sprites[i];
                const Engine::Sprite::Border& b = sprite.border;
                Engine::Data data = Engine::Data::Map{
                    {"texture", textureName},
                    {"region", Engine::Data::List{places[i].x, places[i].y, sprite.width, sprite.height}},
                    {"border",
                     Engine::Data::Map{{"left", b.left}, {"top", b.top}, {"right", b.right}, {"bottom", b.bottom}}},
                    {"pixelsPerUnit", 1.0}};
                build.AddAsset(bundle, {sprite.name, "Sprite", std::move(data), sprite.where});
                spriteNames.emplace_back(sprite.name);
            }
            build.AddAsset(
                bundle,
                {atlasName, "Atlas", Engine::Data::Map{{"sprites", std::move(spriteNames)}}, {files.front()->path, 0}});
        });
    }
}

// Packs in shelves: sprites fill a row from the left, and the next row starts below the tallest of
// the last. Widths are tried in steps of 4 and the smallest area wins. Three 16 by 16 sprites with
// padding 8 give 32 by 80 (one a row) and 80 by 32 (all in one row), both 2560, and the first is
// kept. Places come in the order of `sizes`. Returns nullopt when no width fits.
std::optional<AtlasLayout> LayOutAtlas(std::span<const glm::ivec2> sizes, int padding, int maxWidth)
{
    std::vector<std::size_t> order(sizes.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Tallest first, so a shelf wastes little height. The stable sort keeps equal heights in their
    // given order, which makes the layout repeatable.
    std::ranges::stable_sort(order, std::greater<>(), [&](std::size_t i) { return sizes[i].y; });
    int widest = 0;
    for (const glm::ivec2& size : sizes)
        widest = std::max(widest, size.x);
    // Up to a multiple of 4: 13 gives 16, and 16 stays 16.
    const auto roundUp = [](int pixels) { return (pixels + 3) / 4 * 4; };
    // Wide enough for the widest sprite with padding on both sides, so in the loop a sprite that
    // starts a shelf always fits: 50 with padding 8 gives 66, rounded to 68.
    const int narrowest = roundUp(widest + 2 * padding);
    if (narrowest > maxWidth)
        return std::nullopt;

    std::optional<AtlasLayout> best;
    std::int64_t bestArea = 0;
    std::vector<glm::ivec2> places(sizes.size());
    for (int width = narrowest; width <= maxWidth; width += 4) {
        glm::ivec2 cursor(padding);
        int shelf = 0;
        for (const std::size_t i : order) {
            if (cursor.x + sizes[i].x + padding > width) {
                cursor = {padding, cursor.y + shelf + padding};
                shelf = 0;
            }
            places[i] = cursor;
            cursor.x += sizes[i].x + padding;
            shelf = std::max(shelf, sizes[i].y);
        }
        const int height = roundUp(cursor.y + shelf + padding);
        const std::int64_t area = static_cast<std::int64_t>(width) * height;
        // The narrowest of equal areas.
        if (height <= Engine::Texture::MaxSide && (!best || area < bestArea)) {
            // Copies `places`, which the next width overwrites.
            best = AtlasLayout{width, height, places};
            bestArea = area;
        }
    }
    return best;
}

} // namespace Pack
