/*
 * Checks how record columns are read from the XML in which a script declares them, and what
 * happens when that XML is missing or damaged. WriteDeclarations puts a file under the script's
 * name, and StructModule reads it when a record of such an object is first wanted, so a test can
 * write it after the start. Failures answer with a null record and are reported as damage to the
 * package.
 */
#include "foundation/files/PackageFaults.h"
#include "kernel/IKernel.h"
#include "logic/StructModule.h"
#include "logic/support/LogicWorld.h"

#include <gmock/gmock.h>

namespace Brell {
namespace {

using namespace DruneEngine;
using testing::ElementsAre;
using testing::HasSubstr;

class StructTest : public Testing::LogicWorld {
protected:
    void SetUp() override { StartLogic({&StructModule::S()}); }

    void WriteDeclarations(std::string_view script, std::string_view xml)
    {
        m_Folder.Write("data/Res/struct/" + std::string(script) + ".xml", xml);
    }

    StructModule& structs() { return StructModule::S(); }
};

TEST_F(StructTest, ARecordGetsTheColumnsThatItsScriptDeclaresInOrder)
{
    // Type names are matched exactly: "Int32" and "int" give no column, while "int64" and "binary"
    // do. Of two records with one name the first counts, and comments or text between columns are
    // passed over.
    WriteDeclarations("TruckNpc", R"(<?xml version="1.0"?>
<object><records>
  <record name="truck_goods_rec"><a type="string"/><!-- loaded --><b type="int32"/>text<c type="int32"/></record>
  <record name="odd"><a type="Int32"/><b type="int"/><c type="int64"/><d type=""/><e type="binary"/></record>
  <record name="truck_goods_rec"><a type="float"/></record>
  <record><a type="float"/></record>
</records></object>)");
    const ObjectID truck = Spawn(ObjectID(2, 1), Engine::Vec3(0), "TruckNpc");

    const RecordPtr goods = structs().FindOrCreateRecord(truck, "truck_goods_rec");
    ASSERT_NE(goods, nullptr);
    EXPECT_THAT(goods->colTypes(), ElementsAre(VarType::String, VarType::Int32, VarType::Int32));
    EXPECT_EQ(structs().FindOrCreateRecord(truck, "truck_goods_rec"), goods);
    EXPECT_THAT(structs().GetRecordStruct("TruckNpc", "odd")->types, ElementsAre(VarType::Int64, VarType::Binary));

    EXPECT_EQ(structs().CreateRecord(truck, "undeclared"), nullptr);
    EXPECT_EQ(kernel().FindRecord(truck, "undeclared"), nullptr);
}

TEST_F(StructTest, AMissingFileDeclaresNothingForTheRestOfTheRunAndADamagedOneIsReadAgain)
{
    const ObjectID thing = Spawn(ObjectID(5, 1));
    EXPECT_EQ(structs().CreateRecord(thing, "bag_rec"), nullptr);
    // Too late: the lack of the file is remembered, so the next call fails without the new
    // declarations being seen.
    WriteDeclarations("Thing",
                      R"(<object><records><record name="bag_rec"><a type="string"/></record></records></object>)");
    EXPECT_EQ(structs().CreateRecord(thing, "bag_rec"), nullptr);

    const ObjectID truck = Spawn(ObjectID(2, 1), Engine::Vec3(0), "TruckNpc");
    WriteDeclarations("TruckNpc", "<object><records><record name=");
    EXPECT_EQ(structs().CreateRecord(truck, "truck_goods_rec"), nullptr);
    EXPECT_TRUE(m_Log.Contains("TruckNpc.xml are lost: it is not well-formed"));
    // Each is damage to the package, which the save must not outlive.
    EXPECT_THAT(PackageFaults::reports(),
                ElementsAre("the record structures of struct/Thing.xml are missing",
                            "the record structures of struct/Thing.xml declare no bag_rec", HasSubstr("TruckNpc.xml")));
    // A file that failed to parse is not remembered, so writing a good one is enough for the next
    // call to succeed.
    WriteDeclarations(
        "TruckNpc",
        R"(<object><records><record name="truck_goods_rec"><a type="string"/></record></records></object>)");
    EXPECT_NE(structs().CreateRecord(truck, "truck_goods_rec"), nullptr);
}

} // namespace
} // namespace Brell
