/*
 * Packs a small panel template with its sprite sheet, loads the resulting bundle back and
 * instantiates it, so the UI classes are checked all the way from YAML text to live components.
 * The content classes go into two registries: the fixture's own, used for packing, and the
 * runtime's, for the part of the test that brings the template to life.
 */
#include <gmock/gmock.h>

#include "engine/assets/Bundle.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Controls.h"
#include "engine/canvas/Label.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Template.h"
#include "engine/support/EngineTest.h"
#include "pack/Packer.h"
#include "packer/support/ContentFolderTest.h"
#include "ui/Localizer.h"
#include "ui/MsgBox.h"

namespace Pack {
namespace {

class UIClassesTest : public Testing::ContentFolderTest {
protected:
    UIClassesTest() { RegisterContentClasses(Engine::Runtime::registry()); }
};

TEST_F(UIClassesTest, APanelTemplateNamesTheUIClassesTheirFieldsAndItsAtlas)
{
    // The symbol's id is the sprite name used twice below: by the image of the Ok node and by the
    // lookup in the loaded atlas.
    m_Folder.Write(
        "content/ui/box.svg",
        R"(<svg><symbol id="ui_box_frame" width="64" height="64"><rect width="64" height="64"/></symbol></svg>)");
    m_Folder.Write("content/ui/box.yaml", R"(
template BoxPanel:
  anchor: fill
  Canvas: {}
  GraphicRaycaster: {}
  MsgBoxPanel: {m_SpritesData: [atlas_box], m_HideMask: UnInteractive, m_UIStyle: S_Context_OK,
                m_Title: Title, m_OkButton: Ok, m_OkButtonText: Ok/Caption}
  children:
    - {name: Title, size: [400, 80], text: "", Localizer: {m_Key: Com_Title}}
    - name: Ok
      size: [200, 100]
      image: ui_box_frame
      Button: {targetGraphic: .}
      children: [{name: Caption, text: ""}]
)");
    ASSERT_EQ(Pack(), "");
    // The package entry carries the assets/ prefix while the bundle's name goes without it; at()
    // throws if the pack made no such entry.
    const auto files = PackageFiles(*m_Build);
    const auto bundle = Engine::Bundle::FromBytes(files.at("assets/ui/box"), "ui/box");
    ASSERT_TRUE(bundle);
    const auto panel = bundle->Load<Engine::Template>("BoxPanel");
    ASSERT_TRUE(panel);
    Engine::Node& copy = panel->Instantiate();

    const auto* box = copy.GetComponent<Brell::MsgBoxPanel>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->hideMask(), Brell::PanelHideMask::UnInteractive);
    EXPECT_EQ(box->uiStyle(), Brell::MsgBoxUIStyle::S_Context_OK);
    // The size is asserted first because front() on an empty vector is undefined.
    ASSERT_EQ(box->spritesData().size(), 1u);
    ASSERT_TRUE(box->spritesData().front());
    EXPECT_TRUE(box->spritesData().front()->GetSprite("ui_box_frame"));
    const auto* localizer = copy.Find("Title")->GetComponent<Brell::Localizer>();
    ASSERT_TRUE(localizer);
    EXPECT_EQ(localizer->key(), "Com_Title");
    EXPECT_TRUE(copy.Find("Ok")->GetComponent<Engine::Button>());
}

} // namespace
} // namespace Pack
