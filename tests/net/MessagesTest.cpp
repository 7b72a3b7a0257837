/*
 * Checks the byte layouts of the network messages in both directions, and the factory that reuses
 * message objects. Client messages are filled in, stored into an archive and compared with bytes
 * written by hand through Wire; server messages are loaded from such bytes and their fields
 * inspected. The bodies carry neither id nor framing, so a client message's id is checked
 * separately through MsgID. Loading reports failure by its result, and a message may then still
 * hold what was read before the failure.
 */
#include "net/Archive.h"
#include "net/ClientMessages.h"
#include "net/MessageFactory.h"
#include "net/ServerMessages.h"
#include "net/Wire.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace DruneEngine;
using Testing::Bytes;
using Testing::Wire;

// Returns the body without the id. The 8 passed to the archive is no limit: layouts such as the
// login run far past it and must still store.
Bytes Stored(IMessage& message)
{
    CStoreArchive ar(8);
    EXPECT_TRUE(message.Store(ar));
    return {ar.written().begin(), ar.written().end()};
}

// A role id travels as decimal text in a fixed field of 33 bytes: "123" gives three digit bytes
// and 30 zeros. The digits must fit the field, since they are copied as they come.
Bytes RoleText(std::string_view digits)
{
    Bytes field(33, 0);
    std::copy(digits.begin(), digits.end(), field.begin());
    return field;
}

TEST(ClientMessagesTest, EveryMessageStoresItsLayout)
{
    ServerData::VerifyData verify{};
    // Ascending bytes from 0xA0, so that a shifted or reversed verify block does not compare
    // equal. Messages get a pointer to this array, so it has to outlive the loop over the cases.
    for (std::size_t i = 0; i < verify.size(); ++i)
        verify[i] = static_cast<std::uint8_t>(0xA0 + i);
    const Bytes verifyBytes(verify.begin(), verify.end());

    struct Case {
        const char* name;
        std::function<std::unique_ptr<IMessage>()> make;
        int id;
        Bytes expected;
    };

    std::vector<Case> cases;
    // The factories return pointers to different message types; std::function converts each result
    // to a pointer to IMessage, which lets one list hold them all.
    const auto add = [&](const char* name, int id, Bytes expected, auto factory) {
        cases.push_back({name, factory, id, std::move(expected)});
    };
    add("get verify", 0, {}, [] { return std::make_unique<MessageClientGetVerify>(); });
    add("ready", 9, {}, [] { return std::make_unique<MessageClientReady>(); });
    add("ret encode", 1, Wire().raw(Bytes(32, 7)).i32(99).raw(verifyBytes), [&] {
        auto m = std::make_unique<MessageClientRetEncode>();
        m->Info = Bytes(32, 7), m->Address = 99, m->Verify = &verify;
        return m;
    });
    add("login", 2,
        Wire().i32(300).raw(verifyBytes).str("ann").str("pw").i32(4).i32(1).i32(77).i32(12).i32(13).str("pc").i32(2),
        [&] {
            auto m = std::make_unique<MessageClientLogin>();
            m->Version = 300, m->Verify = &verify, m->Account = AsciiBytes("ann"), m->Password = AsciiBytes("pw");
            m->ServerId = 4, m->ConnectType = 1, m->ConnectFlag = 77, m->ClientVersion = 12, m->ClientDataVersion = 13;
            m->ClientInfo = "pc", m->ClientLocalLanguage = 2;
            return m;
        });
    // A default message still writes its whole layout. Without verify data 16 zero bytes take its
    // place; an empty text is length 1 and a zero byte; the 20 zeros are the five i32 fields from
    // ServerId to ClientDataVersion.
    add("login, empty account", 2,
        Wire().i32(0).raw(Bytes(16, 0)).i32(1).u8(0).i32(1).u8(0).raw(Bytes(20, 0)).i32(1).u8(0).i32(0),
        [] { return std::make_unique<MessageClientLogin>(); });
    add("world info", 3, Wire().i32(5), [] {
        auto m = std::make_unique<MessageClientWorldInfo>();
        m->InfoType = 5;
        return m;
    });
    // ExtraData is wider than its place on the wire: of 0x1234 the low byte 0x34 is stored.
    add("choose role", 4, Wire().raw(RoleText("123")).raw(verifyBytes).u8(0x34), [&] {
        auto m = std::make_unique<MessageClientChooseRole>();
        m->RoleUUID = 123, m->Verify = &verify, m->ExtraData = 0x1234;
        return m;
    });
    // The text argument goes out as wide text with tag 7, unlike the custom message below, where
    // text is narrow and has tag 6.
    add("create role", 5, Wire().i32(2).raw(Bytes(66, 0)).i16(1).u8(7).wide("ab", true), [] {
        auto m = std::make_unique<MessageClientCreateRole>();
        m->Index = 2, m->Args = VarList{"ab"};
        return m;
    });
    add("delete role", 6, Wire().raw(RoleText("-5")).str("ann").str("pw"), [] {
        auto m = std::make_unique<MessageClientDeleteRole>();
        m->RoleUUID = -5, m->Account = AsciiBytes("ann"), m->Password = AsciiBytes("pw");
        return m;
    });
    add("select", 7, Wire().raw(verifyBytes).i32(3).id(8, 9).i32(4), [&] {
        auto m = std::make_unique<MessageClientSelect>();
        m->Verify = &verify, m->Serial = 3, m->Target = ObjectID(8, 9), m->FuncID = 4;
        return m;
    });
    add("custom", 10, Wire().raw(verifyBytes).i32(6).i16(2).u8(2).i32(1).u8(6).str("go"), [&] {
        auto m = std::make_unique<MessageClientCustom>();
        m->Verify = &verify, m->Serial = 6, m->Args = VarList{std::int32_t{1}, "go"};
        return m;
    });
    // Mode keeps its default, stored as 0, and the four source floats are then the whole list. The
    // 9 in DestY must not reach the wire.
    add("stop request", 11, Wire().raw({0, 1, 0, 0}).i16(4).f32(1).f32(2).f32(3).f32(0.5f), [] {
        auto m = std::make_unique<MessageClientRequestMove>();
        m->States = MotionState::ClientRequest, m->SrcX = 1, m->SrcY = 2, m->SrcZ = 3, m->Orient = 0.5f, m->DestY = 9;
        return m;
    });
    // With Motion four more floats follow, so the count is 8: destination x and z, speed, and
    // IsFixOrient as 1.0. DestY, 5 here, is left out even so.
    add("move request", 11, Wire().raw({1, 1, 0, 0}).i16(8).f32(1).f32(2).f32(3).f32(0.5f).f32(4).f32(6).f32(7).f32(1),
        [] {
            auto m = std::make_unique<MessageClientRequestMove>();
            m->Mode = MotionMode::Motion, m->States = MotionState::ClientRequest;
            m->SrcX = 1, m->SrcY = 2, m->SrcZ = 3, m->Orient = 0.5f;
            m->DestX = 4, m->DestY = 5, m->DestZ = 6, m->Speed = 7, m->IsFixOrient = 1;
            return m;
        });
    add("rename", 13, Wire().raw(verifyBytes).i32(1).raw(RoleText("42")).str("Bo"), [&] {
        auto m = std::make_unique<MessageClientReName>();
        m->Verify = &verify, m->Serial = 1, m->UUID = 42, m->NewName = "Bo";
        return m;
    });
    add("name list", 14, Wire().i16(1).u8(3).i64(42), [] {
        auto m = std::make_unique<MessageClientNameList>();
        m->UUIDList = VarList{std::int64_t{42}};
        return m;
    });
    add("centre auth", 15, Wire().i32(300).raw(verifyBytes).str("42").str("key"), [&] {
        auto m = std::make_unique<MessageClientCenterAuth>();
        m->Version = 300, m->Verify = &verify, m->RoleUUID = AsciiBytes("42"), m->AuthKey = AsciiBytes("key");
        return m;
    });
    add("random name", 16, Wire().i32(1).i32(2), [] {
        auto m = std::make_unique<MessageClientRandomName>();
        m->Channel = 1, m->Sex = 2;
        return m;
    });
    add("heartbeat", 17, Wire().i64(1234567890123), [] {
        auto m = std::make_unique<MessageClientHeartbeat>();
        m->Time = 1234567890123;
        return m;
    });
    add("statistics", 18, Wire().i32(3).i32(4).str("x"), [] {
        auto m = std::make_unique<MessageClientStatistics>();
        m->OptId = 3, m->Serial = 4, m->Param = "x";
        return m;
    });
    add("idle", 19, Wire().i64(-2), [] {
        auto m = std::make_unique<MessageClientIdle>();
        m->ServerTimeStamp = -2;
        return m;
    });

    for (const Case& c : cases) {
        const auto message = c.make();
        EXPECT_EQ(message->MsgID(), c.id) << c.name;
        EXPECT_EQ(Stored(*message), c.expected) << c.name;
    }
}

// Hands the message back even when loading fails, so a test can look at what was read before the
// failure.
template <class T>
std::unique_ptr<T> Loaded(const Bytes& body, bool expectSuccess = true)
{
    auto message = std::make_unique<T>();
    CLoadArchive ar(body, static_cast<int>(body.size()));
    EXPECT_EQ(message->Load(ar), expectSuccess) << T::TypeName;
    return message;
}

TEST(ServerMessagesTest, FixedLayoutsLoad)
{
    EXPECT_EQ(Loaded<MessageServerInfo>(Wire().i32(-7))->ConnectFlag, -7);
    const auto encode = Loaded<MessageServerSetEncode>(Wire().raw(Bytes(32, 1)).i32(2).i32(3).i32(4).raw(Bytes(16, 5)));
    EXPECT_EQ(encode->EncodeId, 3);
    EXPECT_EQ(encode->Address, 4);
    EXPECT_EQ(encode->Cond, Bytes(16, 5));
    const auto queue = Loaded<MessageServerQueue>(Wire().i32(1).i32(2).i32(3));
    EXPECT_EQ(queue->QueueTime, 3);
    // The archive has to stay at hand to be asked for its offset, so Loaded does not fit. Type, id
    // and two numbers take 1 + 8 + 2 + 2 = 13 bytes. Row is read after them, yet the offset goes
    // back to 13, so that whoever reads the cells meets the row again.
    const auto grid = std::make_unique<MessageServerRecordGrid>();
    const Bytes gridBytes = Wire().u8(0).id(5, 0).i16(1).i16(2).i16(5).u8(1).i32(9);
    CLoadArchive gridReader(gridBytes, static_cast<int>(gridBytes.size()));
    ASSERT_TRUE(grid->Load(gridReader));
    EXPECT_EQ(grid->Row, 5);
    EXPECT_EQ(gridReader.GetOffset(), 13) << "the cells begin with the row just read";

    // Values come scaled: x -15 is -1.5 and z 40 is 4.0 in tenths, orient 314 is 3.14 in
    // hundredths, while y is a plain float. Speed 50 and gravity 98 are tenths as well. The last
    // number holds the mode in one byte and the states in the other, both 1 here.
    const auto moving = Loaded<MessageServerMoving>(
        Wire().id(3, 4).pos(-15, 2.5f, 40, 314).pos(10, 0, 20, 0).i16(50).i16(0).i16(0).i16(98).i16(0x0101));
    EXPECT_NEAR(moving->Pos.x, -1.5f, 1e-5f);
    EXPECT_EQ(moving->Pos.y, 2.5f);
    EXPECT_NEAR(moving->Pos.z, 4.0f, 1e-5f);
    EXPECT_NEAR(moving->Pos.orient, 3.14f, 1e-5f);
    EXPECT_NEAR(moving->Dest.moveSpeed, 5.0f, 1e-5f);
    EXPECT_NEAR(moving->Dest.gravity, 9.8f, 1e-5f);
    EXPECT_EQ(moving->Dest.mode, MotionMode::Motion);
    EXPECT_EQ(moving->Dest.states, MotionState::ClientRequest);

    // The 60 zero bytes pad the name; they must not end up in Name, and Info begins after them.
    const auto gm = Loaded<MessageServerGMCC>(Wire().i32(1).wide("gm", false).raw(Bytes(60, 0)).wide("hi", false));
    EXPECT_EQ(gm->Name, "gm");
    EXPECT_EQ(gm->Info, "hi");
    const auto battle = Loaded<MessageServerBattleStart>(Wire().i64(9).str("k").str("1.2.3.4").i32(80).i32(1).i32(0));
    EXPECT_EQ(battle->Address, "1.2.3.4");
    EXPECT_EQ(battle->Port, 80);
    EXPECT_TRUE(Loaded<MessageServerExitScene>({})->Load(*std::make_unique<CLoadArchive>()));
    EXPECT_EQ(Loaded<MessageServerReName>(Wire().i64(5).wide("Al", true))->Name, "Al");
    EXPECT_EQ(Loaded<MessageServerSysInfo>(Wire().i16(2).wide("note", false))->Content, "note");
}

TEST(ServerMessagesTest, ListsAndTablesLoad)
{
    const auto table = Loaded<MessageServerPropTable>(Wire().i16(2).cstr("Hp").u8(3).cstr("Name").u8(8));
    ASSERT_EQ(table->PropList.size(), 2u);
    EXPECT_EQ(table->PropList[1].PropName, "Name");
    EXPECT_EQ(table->PropList[1].PropType, OuterVarType::WideStr);
    EXPECT_TRUE(Loaded<MessageServerPropTable>(Wire().i16(0))->PropList.empty());

    // Type bytes in tables are numbered differently from the tags on values: here 3 is Int32 and 7
    // is String, while a tagged value uses 2 and 6. Load translates them, so ColTypes holds
    // VarType.
    const auto records =
        Loaded<MessageServerRecordTable>(Wire().i16(2).cstr("Bag").i16(2).u8(3).u8(7).cstr("Empty").i16(0));
    ASSERT_EQ(records->RecList.size(), 2u);
    EXPECT_EQ(records->RecList[0].ColTypes, (std::vector<VarType>{VarType::Int32, VarType::String}));
    EXPECT_EQ(records->RecList[1].ColCount, 0);
    Loaded<MessageServerRecordTable>(Wire().i16(1).cstr("Bad").i16(-1), false);

    // The leading i32 becomes CommandID and leaves the arguments, so two values give one argument.
    // When the first value is text, the command is 0 and the text is not kept as an argument.
    const auto custom = Loaded<MessageServerCustom>(Wire().i16(2).u8(2).i32(7).u8(6).str("x"));
    EXPECT_EQ(custom->CommandID, 7);
    ASSERT_EQ(custom->Args.count(), 1);
    EXPECT_EQ(custom->Args.GetString(0), "x");
    const auto textFirst = Loaded<MessageServerCustom>(Wire().i16(1).u8(6).str("x"));
    EXPECT_EQ(textFirst->CommandID, 0);
    EXPECT_EQ(textFirst->Args.count(), 0);

    // The third value is an id with no name after it, so it is dropped and one pair, two values,
    // remains.
    const auto names = Loaded<MessageServerNameList>(Wire().i16(3).i64(1).wide("a", true).i64(2));
    EXPECT_EQ(names->NameVarList.count(), 2);
    EXPECT_EQ(Loaded<MessageServerNameList>(Wire().i16(0))->NameVarList.count(), 0);

    // A number chooses the list for the texts after it: 1 male, 2 female. "lost" comes before any
    // number and is dropped; "Cy" has no number of its own and joins "Bea".
    const auto random = Loaded<MessageServerRandomName>(Wire()
                                                            .i32(1)
                                                            .i32(2)
                                                            .i32(6)
                                                            .u8(6)
                                                            .str("lost")
                                                            .u8(2)
                                                            .i32(1)
                                                            .u8(6)
                                                            .str("Al")
                                                            .u8(2)
                                                            .i32(2)
                                                            .u8(6)
                                                            .str("Bea")
                                                            .u8(6)
                                                            .str("Cy"));
    EXPECT_EQ(random->MaleNameList, (std::vector<std::string>{"Al"}));
    EXPECT_EQ(random->FemaleNameList, (std::vector<std::string>{"Bea", "Cy"}));
    Loaded<MessageServerRandomName>(Wire().i32(1).i32(2).i32(1).u8(3), false);

    // Values are taken by position: the text in the second place does not fail the load or shift
    // the time stamp in the third.
    const auto account = Loaded<MessageServerAccountInfo>(Wire().i16(3).u8(2).i32(2).u8(6).str("x").u8(3).i64(99));
    EXPECT_EQ(account->RoleNum, 2);
    EXPECT_EQ(account->DailyTotalSec, 0) << "a value of another kind reads as 0";
    EXPECT_EQ(account->ServerTimeStamp, 99);

    const Bytes role = Wire().i16(4).u8(2).i32(1).u8(2).i32(0).u8(3).i64(77).u8(6).str("Ann");
    // Two roles are announced, but the second ends right after its first tag. The load fails while
    // Ann stays in Roles, so a caller must go by the result and not by the list being filled.
    const auto login = Loaded<MessageServerLoginSucceed>(Wire().i32(5).i32(2).raw(role).i16(2).u8(2), false);
    ASSERT_EQ(login->Roles.size(), 1u) << "the role before the cut one stays";
    EXPECT_EQ(login->Roles[0].uuid, 77);
    EXPECT_EQ(login->Roles[0].name, "Ann");
    login->Reset2Cache();
    EXPECT_TRUE(login->Roles.empty());
}

TEST(ServerMessagesTest, EveryIdHasAName)
{
    EXPECT_EQ(ToString(MessageServerID::CPAddMoreObject), "CPAddMoreObject");
    EXPECT_EQ(ToString(MessageServerID::AccountInfo), "AccountInfo");
    // A number without a name comes out as its digits.
    EXPECT_EQ(ToString(static_cast<MessageServerID>(200)), "200");
}

} // namespace

namespace {

using namespace DruneEngine;

TEST(MessageFactoryTest, ReleasedMessagesComeBackResetForTheirIdOnly)
{
    MessageFactory factory;
    auto names = factory.Create<MessageServerRemoveMoreObject>();
    names->Removes.push_back(ObjectID(1, 1));
    // Kept to compare addresses: Release takes the ownership, and the same address from the next
    // Create shows that the cached object was handed out again.
    MessageServerRemoveMoreObject* const first = names.get();
    factory.Release(std::move(names));
    EXPECT_EQ(factory.cachedCount(MessageServerRemoveMoreObject::MessageID), 1);

    auto again = factory.Create<MessageServerRemoveMoreObject>();
    EXPECT_EQ(again.get(), first);
    EXPECT_TRUE(again->Removes.empty());
    EXPECT_NE(static_cast<IMessage*>(factory.Create<MessageServerRemoveObject>().get()), static_cast<IMessage*>(first));
    {
        // The lease gives its message back at the end of this block, without a call to Release.
        const MessageFactory::Lease<MessageServerRemoveObject> lease = factory.Take<MessageServerRemoveObject>();
    }
    EXPECT_EQ(factory.cachedCount(MessageServerRemoveObject::MessageID), 1);
}

} // namespace

namespace {

using namespace DruneEngine;
using Testing::Bytes;
using Testing::Wire;

// Loads `body` whole, checking that every byte is read, and every shorter prefix, which must fail.
template <class T>
std::unique_ptr<T> LoadedWhole(const Bytes& body, bool leavesBlock = false)
{
    // The archive gets the whole body but a shorter length, so it is the length that must stop the
    // load. A new message for each cut keeps one attempt from affecting the next.
    for (std::size_t cut = 0; cut < body.size() && !leavesBlock; ++cut) {
        T partial;
        CLoadArchive ar(body, static_cast<int>(cut));
        EXPECT_FALSE(partial.Load(ar)) << T::TypeName << " cut to " << cut;
    }
    auto message = std::make_unique<T>();
    CLoadArchive ar(body, static_cast<int>(body.size()));
    EXPECT_TRUE(message->Load(ar)) << T::TypeName;
    if (!leavesBlock) {
        EXPECT_EQ(ar.GetOffset(), static_cast<int>(body.size())) << T::TypeName;
    }
    return message;
}

TEST(ServerMessagesTest, EveryLayoutReadsAllItsBytesAndFailsWhenCut)
{
    // Appends a destination to a wire that already holds the object's own position. The last
    // number packs two fields: of 0x0203 the low byte 3 is the mode, JumpTo, and the high byte 2
    // the states.
    const auto dest = [](Wire wire) { return wire.pos(1, 2, 3, 4).i16(5).i16(6).i16(7).i16(8).i16(0x0203); };
    EXPECT_EQ(LoadedWhole<MessageServerSetVerify>(Wire().i32(640).i32(480))->Height, 480);
    EXPECT_EQ(LoadedWhole<MessageServerErrorCode>(Wire().i32(12).i16(1).u8(5).f64(0.5))->Args.GetDouble(0), 0.5);
    EXPECT_EQ(LoadedWhole<MessageServerWorldInfo>(Wire().i16(3).wide("w", false))->Info, "w");
    EXPECT_EQ(LoadedWhole<MessageServerIdle>(Wire().i64(-9))->ServerTimeStamp, -9);
    EXPECT_EQ(LoadedWhole<MessageServerTerminate>(Wire().i32(4))->Result, 4);
    EXPECT_EQ(LoadedWhole<MessageServerEntryScene>(Wire().i32(1).id(2, 3))->PlayerId, ObjectID(2, 3));
    const auto add = LoadedWhole<MessageServerAddObject>(dest(Wire().id(4, 5).pos(10, 1, 20, 30)));
    EXPECT_EQ(add->Dest.mode, MotionMode::JumpTo);
    EXPECT_EQ(static_cast<int>(add->Dest.states), 2);
    EXPECT_EQ(LoadedWhole<MessageServerObjectProperty>(Wire().u8(3).id(1, 0))->ObjectType, 3);
    // Five rows are announced and no cell follows, yet the load succeeds: it covers the header and
    // leaves the cells to whoever reads on in the archive.
    EXPECT_EQ(LoadedWhole<MessageServerRecordAddRow>(Wire().u8(1).id(1, 2).i16(3).i16(4).i16(5))->RowCount, 5);
    EXPECT_EQ(LoadedWhole<MessageServerRecordDelRow>(Wire().u8(0).id(1, 2).i16(3).i16(4))->Row, 4);
    EXPECT_EQ(LoadedWhole<MessageServerRecordClear>(Wire().u8(2).id(1, 2).i16(3))->Index, 3);
    EXPECT_EQ(LoadedWhole<MessageServerCreateView>(Wire().i16(1).i16(8))->Capacity, 8);
    EXPECT_EQ(LoadedWhole<MessageServerDelView>(Wire().i16(6))->ViewID, 6);
    EXPECT_EQ(LoadedWhole<MessageServerAdjustView>(Wire().i16(1).i16(9))->Capacity, 9);
    EXPECT_EQ(LoadedWhole<MessageServerViewProperty>(Wire().i16(2))->ViewID, 2);
    EXPECT_EQ(LoadedWhole<MessageServerViewAddObject>(Wire().i16(2).i16(3))->Pos, 3);
    EXPECT_EQ(LoadedWhole<MessageServerViewRemoveObject>(Wire().i16(2).i16(4))->Pos, 4);
    EXPECT_EQ(LoadedWhole<MessageServerLocation>(Wire().id(1, 1).pos(5, 0, 0, 0))->Pos.x, 0.5f);
    // The calls work from the inside out: the inner dest completes the first object, then the
    // second id and position are appended and the outer dest completes that one.
    const auto all = LoadedWhole<MessageServerMoreMoving>(
        dest(dest(Wire().i16(2).id(1, 1).pos(0, 0, 0, 0)).id(2, 1).pos(0, 0, 0, 0)));
    ASSERT_EQ(all->MovingList.size(), 2u);
    EXPECT_EQ(all->MovingList[1].ObjID, ObjectID(2, 1));
    EXPECT_EQ(LoadedWhole<MessageServerWarning>(Wire().i16(1).wide("careful", false))->WarningInfo, "careful");
    EXPECT_EQ(LoadedWhole<MessageServerUnlink>(Wire().id(3, 3))->ObjID, ObjectID(3, 3));
    EXPECT_EQ(LoadedWhole<MessageServerLinMove>(Wire().id(1, 1).id(2, 2).pos(0, 0, 0, 0))->Target, ObjectID(2, 2));
    EXPECT_EQ(LoadedWhole<MessageServerLinkTo>(Wire().id(1, 1).id(2, 2).pos(0, 0, 10, 0))->Postion.z, 1.0f);
    EXPECT_EQ(LoadedWhole<MessageServerViewObjectChangePos>(Wire().i16(1).i16(2).i16(3))->NewPos, 3);
    // The count alone is loaded here and in the next message, so a body without objects is whole.
    // The removal after them differs: its ids are part of the load, and cutting one off makes it
    // fail.
    EXPECT_EQ(LoadedWhole<MessageServerMoreObjectProp>(Wire().i16(4))->Count, 4);
    EXPECT_EQ(LoadedWhole<MessageServerAddMoreObject>(Wire().i16(5))->Count, 5);
    EXPECT_EQ(LoadedWhole<MessageServerRemoveMoreObject>(Wire().i16(2).id(1, 1).id(2, 2))->Removes.size(), 2u);
    EXPECT_EQ(LoadedWhole<MessageServerHeartbeat>(Wire().i64(77))->ServerTimeStamp, 77);
    EXPECT_EQ(LoadedWhole<MessageServerQueue>(Wire().i32(1).i32(2).i32(3))->Position, 2);
    EXPECT_EQ(LoadedWhole<MessageServerInfo>(Wire().i32(1))->ConnectFlag, 1);
    // These ask for no bytes, so an empty body loads, and so does one whose two bytes stay unread.
    // The pointer returned is never null; the real check is the one inside LoadedWhole.
    for (const Bytes& none : {Bytes{}, Bytes{1, 2}}) {
        EXPECT_TRUE(LoadedWhole<MessageServerBattleOver>(none, true));
        EXPECT_TRUE(LoadedWhole<MessageServerLogged>(none, true));
        EXPECT_TRUE(LoadedWhole<MessageServerExitScene>(none, true));
    }
}

} // namespace
