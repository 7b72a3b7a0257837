/*
 * Checks the XML dump of the kernel's objects and its upload together with the save files. The
 * fixture spawns one object with properties, a filled record and an empty one, and the dump tests
 * look for these in the text. For the upload, UploadListener opens a real loopback port, answers
 * from a second thread and hands over the bytes it heard through a future. The upload address
 * comes from the configuration, so the listener has to exist before the configuration is provided.
 */
#include "app/DiagnosticUpload.h"
#include "engine/assets/Resources.h"
#include "foundation/files/FilePath.h"
#include "kernel/IKernel.h"
#include "kernel/data/IRecord.h"
#include "logic/SaveDataModule.h"
#include "shell/SDKConfig.h"
#include "shell/support/ShellWorld.h"

#include <gmock/gmock.h>
#include <netinet/in.h>
#include <unistd.h>

#include <fstream>
#include <future>
#include <pugixml.hpp>
#include <sstream>

using namespace Brell;
using namespace DruneEngine;
using testing::HasSubstr;

namespace {

// Answers `count` loopback uploads with "ok", one connection each, and gives all it heard.
class UploadListener {
public:
    explicit UploadListener(int count) : m_Socket(socket(AF_INET, SOCK_STREAM, 0))
    {
        // Lets HTTP clients that follow this variable reach the loopback address directly, even
        // where a proxy is set.
        setenv("no_proxy", "127.0.0.1", 1);
        // The port stays 0, so the system picks a free one. getsockname reads it back for the URL.
        sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t size = sizeof address;
        const timeval patience{10, 0};
        // Makes accept give up after ten seconds, so a missing upload ends in a failed check and
        // not in a hanging test.
        setsockopt(m_Socket, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        EXPECT_EQ(bind(m_Socket, reinterpret_cast<sockaddr*>(&address), size), 0);
        getsockname(m_Socket, reinterpret_cast<sockaddr*>(&address), &size);
        url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
        // From here on connections queue up, even before the thread reaches accept.
        listen(m_Socket, count);
        // The async policy forces a thread of its own. A deferred call would answer nobody until
        // the test asks for the result.
        received = std::async(std::launch::async, [this, count] { return Serve(count); });
    }

    std::string url;
    std::future<std::string> received;

private:
    std::string Serve(int count) const
    {
        std::string all;
        for (int index = 0; index < count; ++index) {
            const int peer = accept(m_Socket, nullptr, nullptr);
            if (peer < 0)
                break;
            std::string heard;
            // Reads byte by byte up to the end of the closing multipart boundary, "--" and a line
            // break, or until the peer closes. The length header is not looked at.
            for (char c = 0; !heard.ends_with("--\r\n") && read(peer, &c, 1) == 1;)
                heard += c;
            all += heard;
            const std::string_view reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
            // The flag turns a connection closed by the peer into an error instead of a signal
            // that would end the process.
            send(peer, reply.data(), reply.size(), MSG_NOSIGNAL);
            close(peer);
        }
        close(m_Socket);
        return all;
    }

    int m_Socket;
};

class DiagnosticTest : public Testing::ShellWorld {
protected:
    void SetUp() override
    {
        // The classes whose objects the save module keeps.
        m_Classes.insert(m_Classes.end(), {{"player", ""}, {"Npc", ""}, {"Building", ""}});
        StartWorld({&SaveDataModule::S()});
        m_Thing = Spawn(ObjectID(7, 1));
        kernel().SetInt(m_Thing, "level", 3);
        // Two names that differ only in case, to show how the dump sorts them.
        kernel().SetString(m_Thing, "Name", "Saw");
        kernel().SetString(m_Thing, "name", "saw");
        kernel().SetFloat(m_Thing, "speed", 1.5f);
        const RecordPtr stock = kernel().AddRecord(m_Thing, "stock", {VarType::String, VarType::Int64});
        stock->AddRow(VarList() << "Board" << std::int64_t(4));
        // A record without rows, which the dump still has to list with its column count.
        kernel().AddRecord(m_Thing, "empty", {VarType::Int32});
    }

    ObjectID m_Thing;
};

TEST_F(DiagnosticTest, TheDumpNestsObjectsWithSortedPropertiesAndRecords)
{
    const std::string xml = LocalHelper::DumpWorld2Xml(kernel());

    EXPECT_THAT(xml, HasSubstr("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_THAT(xml, HasSubstr("<Object id=\"[7-1]\" script=\"Thing\" config=\"\">"));
    // The lower-case name has to come first. By character code it would be the other way round, as
    // "N" is 78 and "n" is 110.
    const auto lower = xml.find("name=\"name\" type=\"String\" value=\"saw\"");
    const auto upper = xml.find("name=\"Name\" type=\"String\" value=\"Saw\"");
    ASSERT_NE(lower, std::string::npos);
    EXPECT_LT(lower, upper);
    EXPECT_LT(xml.find("name=\"level\""), lower);
    EXPECT_THAT(xml, HasSubstr("name=\"speed\" type=\"Float\" value=\"1.5\""));
    EXPECT_THAT(xml, HasSubstr("<record name=\"empty\" rows=\"0\" cols=\"1\">\n"));
    // Rows and cells are named by their index, so row 0 of the stock has "Board" in c0 and 4 in
    // c1.
    EXPECT_THAT(xml, HasSubstr("<r0 c0=\"Board\" c1=\"4\""));
    EXPECT_LT(xml.find("<Object id=\"[0-1]\""), xml.find("<Object id=\"[7-1]\""));
}

TEST_F(DiagnosticTest, AnObjectThatDoesNotExistGivesOnlyItsIdAndAnEmptyPropertyList)
{
    pugi::xml_document document;
    pugi::xml_node root = document;
    // The result is false, yet the node with the ID is still written.
    EXPECT_FALSE(LocalHelper::DumpObject2Xml(kernel(), ObjectID(9, 9), root));
    std::ostringstream text;
    // Raw output without a declaration has no line breaks, so the whole text can be compared.
    document.save(text, "", pugi::format_raw | pugi::format_no_declaration);
    EXPECT_EQ(text.str(), "<Object id=\"[9-9]\" script=\"\"><PropList/></Object>");

    using Part = bool (*)(IKernel&, ObjectID, pugi::xml_node&);
    // The three parts share one signature. Each must leave the parent untouched for a missing
    // object and return true for an existing one.
    for (const Part part :
         {&LocalHelper::DumpObjectProp2Xml, &LocalHelper::DumpObjectRecord2Xml, &LocalHelper::DumpObjectChildren2Xml}) {
        pugi::xml_document list;
        pugi::xml_node parent = list.append_child("List");
        EXPECT_FALSE(part(kernel(), ObjectID(9, 9), parent));
        EXPECT_FALSE(parent.first_child());
        EXPECT_TRUE(part(kernel(), m_Thing, parent));
    }
}

TEST_F(DiagnosticTest, TheSavesAndTheDumpReachTheConfiguredAddress)
{
    // Three uploads are expected: the main save, the object save and the dump.
    UploadListener listener(3);
    auto config = std::make_shared<SDKConfig>();
    config->uploadUrl = listener.url;
    Engine::Resources::Provide(SDKConfig::ResourcePath, config);
    // The temporary stream is closed at the end of the statement, so the text is in the file
    // before the upload reads it.
    std::ofstream(SaveDataModule::S().mainDataAbsPath()) << "main save";
    std::ofstream(SaveDataModule::S().objectDataAbsPath()) << "object save";

    LocalHelper::UploadGameInfo(kernel());

    // Waits until the listener has served its three connections or given up.
    const std::string heard = listener.received.get();
    EXPECT_THAT(heard, HasSubstr("_MainData.save\"\r\nContent-Type:application/octet-stream\r\n\r\nmain save"));
    EXPECT_THAT(heard, HasSubstr("_ObjectData.save\"\r\nContent-Type:application/octet-stream\r\n\r\nobject save"));
    EXPECT_THAT(heard, HasSubstr("_DruneObjectTree.xml\""));
    EXPECT_THAT(heard, HasSubstr("<Object id=\"[7-1]\""));
    EXPECT_THAT(heard, HasSubstr("filename=\"K4-Desktop-"));
    // The message is built only when the check fails, and then the list has a first entry.
    EXPECT_TRUE(m_Log.errors().empty()) << m_Log.errors().front();
}

TEST_F(DiagnosticTest, WithoutAnAddressNothingIsSent)
{
    // A configuration is there, but its upload address is left at the default. The upload then
    // ends with a log line.
    Engine::Resources::Provide(SDKConfig::ResourcePath, std::make_shared<SDKConfig>());
    LocalHelper::UploadGameInfo(kernel());
    EXPECT_TRUE(m_Log.Contains("no upload address is configured"));
}

} // namespace
