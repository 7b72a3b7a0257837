/*
 * Reads class names and their parents out of XML into one flat list. Both files feed the same
 * vector, so a name from the first file wins over the same name in the second, while each file
 * gets its own walker, so parent slots do not carry over. A file that is missing or unreadable is
 * reported and does not stop the reading of the other.
 */
#include "app/LogicClasses.h"

#include "base/Format.h"
#include "foundation/files/FileMgr.h"
#include "foundation/files/PackageFaults.h"

#include <array>
#include <pugixml.hpp>

namespace Brell::LogicClasses {

using DruneEngine::LogicClassData;

namespace {

class ClassWalker final : public pugi::xml_tree_walker {
public:
    ClassWalker(std::string_view fileName, std::vector<LogicClassData>& classes)
        : m_FileName(fileName), m_Classes(classes)
    {}

    bool for_each(pugi::xml_node& node) override
    {
        if (node.type() != pugi::node_element)
            return true;
        const std::string_view id = node.attribute("id").as_string();
        if (id.empty())
            return true;
        const int level = depth();
        // The document's top element has depth 0, so depths 0 to 9 fit the slots, and an element
        // at depth 10 is reported as 11 deep. Returning true goes on with the traversal; false
        // would end it.
        if (level >= MaxDepth) {
            PackageFaults::Report(Base::Format("{0}: class \"{1}\" is nested {2} deep; {3} is the most", m_FileName, id,
                                               level + 1, MaxDepth));
            return true;
        }
        // Stored before the duplicate test, so that the children of a repeated class still find it
        // as their parent.
        m_Slots[level] = id;
        const std::string parent = level > 0 ? m_Slots[level - 1] : std::string();
        for (const LogicClassData& known : m_Classes) {
            if (known.name == id)
                return true;
        }
        m_Classes.push_back({std::string(id), parent});
        return true;
    }

private:
    std::string_view m_FileName;
    std::vector<LogicClassData>& m_Classes;
    std::array<std::string, MaxDepth> m_Slots;
};

} // namespace

void Collect(std::string_view fileName, std::string_view text, std::vector<LogicClassData>& classes)
{
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (!parsed) {
        PackageFaults::Report(
            Base::Format("the logic classes of {0} are lost: {0} is not readable XML at byte {1}: {2}", fileName,
                         parsed.offset, parsed.description()));
        return;
    }
    ClassWalker walker(fileName, classes);
    document.traverse(walker);
}

std::vector<LogicClassData> CollectLogicClass()
{
    std::vector<LogicClassData> classes;
    for (const std::string_view file : {MainFile, ClientFile}) {
        const std::optional<Bytes> bytes = FileMgr::S().ReadSync(file);
        if (!bytes) {
            PackageFaults::Report(Base::Format("{0} is missing; its logic classes are not known", file));
            continue;
        }
        Collect(file, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), classes);
    }
    return classes;
}

} // namespace Brell::LogicClasses
