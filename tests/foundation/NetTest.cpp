#include "engine/assets/Resources.h"
#include "foundation/files/EncryptUtil.h"
#include "foundation/net/MailConfig.h"
#include "foundation/net/MailMgr.h"
#include "foundation/net/Upload.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <netinet/in.h>
#include <unistd.h>

#include <thread>

namespace Brell {
namespace {

using testing::HasSubstr;

// Waits for `await` to arrive, then sends `reply`.
struct Turn {
    std::string await;
    std::string reply;
};

// Serves one loopback connection by a script, then hangs up.
class Listener {
public:
    explicit Listener(std::vector<Turn> script) : m_Socket(socket(AF_INET, SOCK_STREAM, 0))
    {
        setenv("no_proxy", "127.0.0.1", 1);
        sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t size = sizeof address;
        const timeval patience{10, 0};
        setsockopt(m_Socket, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        EXPECT_EQ(bind(m_Socket, reinterpret_cast<sockaddr*>(&address), size), 0);
        getsockname(m_Socket, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
        listen(m_Socket, 1);
        received = std::async(std::launch::async, [this, script] { return Serve(script); });
    }

    int port = 0;
    // Once it is ready, the port refuses connections.
    std::future<std::string> received;

private:
    std::string Serve(const std::vector<Turn>& script) const
    {
        const int peer = accept(m_Socket, nullptr, nullptr);
        close(m_Socket);
        std::string all;
        for (const Turn& turn : script) {
            std::string heard;
            for (char c = 0; !heard.ends_with(turn.await) && read(peer, &c, 1) == 1;)
                heard += c;
            all += heard;
            send(peer, turn.reply.data(), turn.reply.size(), MSG_NOSIGNAL);
        }
        close(peer);
        return all;
    }

    int m_Socket;
};

TEST(UploadTest, SendsTheFileUnderANameThatCannotChangeTheRequest)
{
    const Testing::TempFolder folder;
    const std::string file = folder.Write("dump", "the dump");
    Listener server({Turn{"--\r\n", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"}});
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port);

    EXPECT_EQ(Helper::HttpUploadFile(url, file, "a\"b\r\nc"), "ok");
    EXPECT_THAT(server.received.get(),
                HasSubstr("filename=\"a%22b%0D%0Ac\"\r\nContent-Type:application/octet-stream\r\n\r\nthe dump\r\n--"));
    EXPECT_THROW(Helper::HttpUploadFile(url, file), std::runtime_error);
}

class MailTest : public testing::Test {
protected:
    MailTest()
    {
        config->mailSender = "yard@example.test";
        config->mailPWD = "secret";
        config->mailReceiver = "team@example.test";
        config->mailClient = MailConfig::MailClientType::CUSTOM;
        config->customSmtp = "127.0.0.1";
        Engine::Resources::Provide("Config/MailConfig", config);
    }
    ~MailTest() override { Base::ResetStatics(); }

    bool SendUntilLogged(const Listener& server, std::string_view outcome)
    {
        config->smtpPort = server.port;
        MailMgr::S().SendFeedbackMail("Ann", "a@b.test", "Nice");
        for (int waits = 0; waits < 1000 && !log.Contains(outcome); ++waits)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return log.Contains(outcome);
    }

    Testing::LogCapture log;
    const std::shared_ptr<MailConfig> config = std::make_shared<MailConfig>();
};

TEST_F(MailTest, ReachesTheServerAndReportsARefusal)
{
    config->enableSSL = false;
    Listener server({{"", "220 hi\r\n"},
                     {"\n", "250 ok\r\n"},
                     {"\n", "250 ok\r\n"},
                     {"\n", "250 ok\r\n"},
                     {"\n", "354 go\r\n"},
                     {"\r\n.\r\n", "250 ok\r\n"},
                     {"\n", "221 bye\r\n"}});
    EXPECT_TRUE(SendUntilLogged(server, "Mail sent!"));
    const std::string dialogue = server.received.get();
    EXPECT_THAT(dialogue, HasSubstr("RCPT TO:<team@example.test>"));
    EXPECT_THAT(dialogue, HasSubstr("Subject: Feedback from Timberyard"));
    EXPECT_THAT(dialogue, HasSubstr(EncryptUtil::Base64("Name: Ann\nEmail: a@b.test\n\nFeedback\n\nNice")));
    EXPECT_TRUE(SendUntilLogged(server, "Mail Error: "));
}

TEST_F(MailTest, AServerWithoutTlsNeverGetsThePassword)
{
    Listener server({{"", "220 hi\r\n"}, {"\n", "250-ok\r\n250 AUTH PLAIN\r\n"}, {"\n", "221 bye\r\n"}});
    EXPECT_TRUE(SendUntilLogged(server, "Mail Error: "));
    EXPECT_THAT(server.received.get(), testing::Not(HasSubstr("AUTH")));
}

} // namespace
} // namespace Brell
