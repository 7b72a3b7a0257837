/*
 * Runs uploads and mail against a scripted server on the loopback address, so that timeouts,
 * refusals and TLS failures can be produced at will. A Listener serves one connection on a thread
 * of its own, closes its port to others, and hands over what it heard through a future. A test
 * calls the client first and then reads that future to see what was really sent. The mail tests
 * also provide their settings as a resource and wait for the outcome to appear in the log.
 */
#include "engine/assets/Resources.h"
#include "engine/platform/Device.h"
#include "foundation/files/EncryptUtil.h"
#include "foundation/net/MailConfig.h"
#include "foundation/net/MailMgr.h"
#include "foundation/net/Transfer.h"
#include "foundation/net/Upload.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <unistd.h>

#include <thread>

namespace Brell {
namespace {

using testing::HasSubstr;

// Makes a deleter from a C library's free function. The function is part of the type, so the
// pointer stores nothing more.
template <auto Free>
struct Freer {
    void operator()(auto* object) const { Free(object); }
};

template <typename T, auto Free>
using Owned = std::unique_ptr<T, Freer<Free>>;

// Waits for `await` to arrive, then sends `reply`.
struct Turn {
    // An empty text matches at once, so the reply goes out before anything is read. A mail
    // server's greeting needs this.
    std::string await;
    std::string reply;
};

// Takes over a connection after the script, and gives what it heard.
using Epilogue = std::function<std::string(int peer)>;

// Serves one loopback connection by a script, then hangs up.
class Listener {
public:
    explicit Listener(std::vector<Turn> script, Epilogue epilogue = {}) : m_Socket(socket(AF_INET, SOCK_STREAM, 0))
    {
        // Keeps a proxy set in the environment from standing between the client and this server.
        setenv("no_proxy", "127.0.0.1", 1);
        // No port is given, so the system picks a free one, and getsockname reads which. Tests
        // that run side by side can't collide.
        sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t size = sizeof address;
        // Ten seconds without a client end the accept with an error, so the thread can't wait for
        // ever.
        const timeval patience{10, 0};
        setsockopt(m_Socket, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        EXPECT_EQ(bind(m_Socket, reinterpret_cast<sockaddr*>(&address), size), 0);
        getsockname(m_Socket, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
        listen(m_Socket, 1);
        // The thread starts last, when the socket listens and the port is known. A client may
        // therefore connect as soon as the constructor returns.
        received = std::async(std::launch::async, [this, script, epilogue] { return Serve(script, epilogue); });
    }

    int port = 0;
    // Once it is ready, the port refuses connections.
    std::future<std::string> received;

private:
    std::string Serve(const std::vector<Turn>& script, const Epilogue& epilogue) const
    {
        const int peer = accept(m_Socket, nullptr, nullptr);
        // One client is enough. Closing the port here lets a test make a second call and see it
        // refused.
        close(m_Socket);
        std::string all;
        for (const Turn& turn : script) {
            std::string heard;
            // Reads one byte at a time to stop exactly after the awaited text. Anything read
            // beyond it would be lost to the next turn, or to a TLS handshake in the epilogue. The
            // loop also ends when the client hangs up.
            for (char c = 0; !heard.ends_with(turn.await) && read(peer, &c, 1) == 1;)
                heard += c;
            all += heard;
            // MSG_NOSIGNAL turns a client that has gone into an error. Otherwise SIGPIPE could end
            // the whole test program.
            send(peer, turn.reply.data(), turn.reply.size(), MSG_NOSIGNAL);
        }
        if (epilogue)
            all += epilogue(peer);
        close(peer);
        return all;
    }

    int m_Socket;
};

// Says nothing at all until the other side hangs up.
const std::vector<Turn> Silence{{"never said", ""}};

std::string UrlOf(const Listener& server)
{
    return "http://127.0.0.1:" + std::to_string(server.port);
}

// Answers a TLS handshake with a certificate that nobody vouches for, and hears what comes through.
std::string OfferUntrustedCertificate(int peer)
{
    const Owned<EVP_PKEY, EVP_PKEY_free> key(EVP_EC_gen("P-256"));
    const Owned<X509, X509_free> certificate(X509_new());
    // X.509 counts versions from 0, so 2 means version 3.
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
    // Valid from now on for 3600 seconds, so the dates give no reason to refuse it.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), 0);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 3600);
    X509_NAME* const name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // Issuer and subject are the same name, and the key below signs its own certificate, so no
    // known authority stands behind it.
    X509_set_issuer_name(certificate.get(), name);
    X509_set_pubkey(certificate.get(), key.get());
    // The signature covers the fields set above, so it has to come last.
    X509_sign(certificate.get(), key.get(), EVP_sha256());

    const Owned<SSL_CTX, SSL_CTX_free> context(SSL_CTX_new(TLS_server_method()));
    SSL_CTX_use_certificate(context.get(), certificate.get());
    SSL_CTX_use_PrivateKey(context.get(), key.get());
    const Owned<SSL, SSL_free> session(SSL_new(context.get()));
    // The session doesn't take over the socket. Serve still closes it.
    SSL_set_fd(session.get(), peer);
    // A client that refuses the certificate breaks off the handshake, and then there is nothing to
    // hear.
    if (SSL_accept(session.get()) != 1)
        return {};
    std::string heard(4096, 0);
    // SSL_read gives 0 or less on failure, which must become an empty text and not a huge size.
    heard.resize(static_cast<std::size_t>(std::max(0, SSL_read(session.get(), heard.data(), std::ssize(heard)))));
    return heard;
}

TEST(UploadTest, GivesUpOnASilentServerAndReportsARefusal)
{
    using namespace std::chrono;
    // The limits are far below the 5 seconds allowed further down, which leaves room for a slow
    // machine.
    Transfer::SetLimits({.connect = 1s, .total = 1s});
    const Testing::TempFolder folder;
    const std::string file = folder.Write("dump", "the dump");
    Listener silent(Silence);

    const auto started = steady_clock::now();
    EXPECT_THAT([&] { Helper::HttpUploadFile(UrlOf(silent), file); },
                testing::ThrowsMessage<std::runtime_error>(HasSubstr("timed out")));
    EXPECT_LT(steady_clock::now() - started, 5s);
    // The server took its one connection above, so this time the port refuses, and the error is
    // about connecting and not about time.
    EXPECT_THAT([&] { Helper::HttpUploadFile(UrlOf(silent), file); },
                testing::ThrowsMessage<std::runtime_error>(HasSubstr("connect")));
}

TEST(UploadTest, OnlyACarriersNetworkIsNoWifi)
{
    using enum Engine::Reachability;
    // Having no network at all counts as Wi-Fi, so a true answer doesn't mean that the device is
    // online.
    const std::vector<std::pair<Engine::Reachability, bool>> networks{
        {None, true}, {CarrierNetwork, false}, {LocalNetwork, true}};
    for (const auto& [network, isWifi] : networks) {
        Engine::Device::SetReachability(network);
        EXPECT_EQ(Helper::IsInWifi(), isWifi);
    }
}

TEST(UploadTest, SendsTheFileUnderANameThatCannotChangeTheRequest)
{
    const Testing::TempFolder folder;
    const std::string file = folder.Write("dump", "the dump");
    // The upload's closing boundary ends in "--" and a line break, so the reply waits until the
    // whole body has arrived.
    Listener server({Turn{"--\r\n", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"}});
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port);

    EXPECT_EQ(Helper::HttpUploadFile(url, file, "a\"b\r\nc"), "ok");
    // A bare quote would close the file name early, and a line break would begin a new header.
    // Both arrive as percent codes within one line.
    EXPECT_THAT(server.received.get(),
                HasSubstr("filename=\"a%22b%0D%0Ac\"\r\nContent-Type:application/octet-stream\r\n\r\nthe dump\r\n--"));
    EXPECT_THROW(Helper::HttpUploadFile(url, file), std::runtime_error);
}

class MailTest : public testing::Test {
protected:
    MailTest()
    {
        config->m_MailSender = "yard@example.test";
        config->m_MailPWD = "secret";
        config->m_MailReceiver = "team@example.test";
        config->m_MailClient = MailConfig::MailClientType::CUSTOM;
        config->m_CustomSmtp = "127.0.0.1";
        // The resource is the same object that the fixture holds, so a test can still change
        // settings after this, as SendUntilLogged does with the port.
        Engine::Resources::Provide("Config/MailConfig", config);
    }
    ~MailTest() override { Base::ResetStatics(); }

    bool SendUntilLogged(const Listener& server, std::string_view outcome)
    {
        config->m_SmtpPort = server.port;
        MailMgr::S().SendFeedbackMail("Ann", "a@b.test", "Nice");
        // Looks up to 1000 times, 10 ms apart, so it gives up after about 10 seconds. The log must
        // not hold the outcome from an earlier mail, or the wait ends at once.
        for (int waits = 0; waits < 1000 && !log.Contains(outcome); ++waits)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return log.Contains(outcome);
    }

    Testing::LogCapture log;
    const std::shared_ptr<MailConfig> config = std::make_shared<MailConfig>();
};

TEST_F(MailTest, ReachesTheServerAndReportsARefusal)
{
    config->m_EnableSSL = false;
    // The greeting comes unasked. Then the replies answer the hello, the sender, the receiver and
    // the DATA command, the mail up to its line with a single dot, and the goodbye.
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
    // The body is 41 bytes, or 56 characters of Base64. That is below the 76 of a MIME line, so it
    // can be found in one piece.
    EXPECT_THAT(dialogue, HasSubstr(EncryptUtil::Base64("Name: Ann\nEmail: a@b.test\n\nFeedback\n\nNice")));
    log.Clear();
    EXPECT_TRUE(SendUntilLogged(server, "Mail Error: "));
    EXPECT_TRUE(log.Contains("connect")) << "the port refuses now";
}

TEST_F(MailTest, GivesUpOnASilentServer)
{
    using namespace std::chrono;
    Transfer::SetLimits({.connect = 1s, .total = 1s});
    // Even the greeting never comes, so the client has nothing to answer and must stop by its time
    // limit.
    Listener silent(Silence);
    const auto started = steady_clock::now();
    EXPECT_TRUE(SendUntilLogged(silent, "Mail Error: "));
    EXPECT_TRUE(log.Contains("timed out"));
    EXPECT_LT(steady_clock::now() - started, 5s);
}

TEST_F(MailTest, AServerWithoutAValidCertificateNeverGetsThePassword)
{
    Listener server(
        {{"", "220 hi\r\n"}, {"\n", "250-ok\r\n250-STARTTLS\r\n250 AUTH PLAIN\r\n"}, {"\n", "220 go on\r\n"}},
        OfferUntrustedCertificate);
    EXPECT_TRUE(SendUntilLogged(server, "Mail Error: "));
    EXPECT_TRUE(log.Contains("certificate"));
    const std::string dialogue = server.received.get();
    EXPECT_THAT(dialogue, HasSubstr("STARTTLS"));
    // The dialogue holds both the plain lines and anything decrypted later, so a login inside TLS
    // would show up too.
    EXPECT_THAT(dialogue, testing::Not(HasSubstr("AUTH")));
}

TEST_F(MailTest, AServerWithoutTlsNeverGetsThePassword)
{
    // This server offers a login but no STARTTLS. The client has to give up with an error and not
    // log in over the open connection.
    Listener server({{"", "220 hi\r\n"}, {"\n", "250-ok\r\n250 AUTH PLAIN\r\n"}, {"\n", "221 bye\r\n"}});
    EXPECT_TRUE(SendUntilLogged(server, "Mail Error: "));
    EXPECT_THAT(server.received.get(), testing::Not(HasSubstr("AUTH")));
}

TEST(MailConfigTest, TheClassGivesTheLoadedSettingsAndUnsetOnesWithoutThem)
{
    Testing::LogCapture log;
    // Nothing has been provided yet, so the class gives its defaults and logs that there is no
    // config.
    EXPECT_EQ(MailConfig::mailSender(), "");
    EXPECT_EQ(MailConfig::mailPWD(), "");
    EXPECT_EQ(MailConfig::smtpPort(), 587);
    EXPECT_TRUE(MailConfig::enableSSL());
    EXPECT_TRUE(log.Contains("Not Find Mail Config File."));

    const auto config = std::make_shared<MailConfig>();
    config->m_MailSender = "yard@example.test";
    config->m_MailPWD = "secret";
    config->m_MailReceiver = "team@example.test";
    // The values differ from the defaults above, so a getter that ignores the settings is caught.
    config->m_SmtpPort = 2525;
    config->m_EnableSSL = false;
    config->m_MailClient = MailConfig::MailClientType::CUSTOM;
    config->m_CustomSmtp = "mail.example.test";
    // The class has already been asked once without success. It must look again and not remember
    // that there was nothing.
    Engine::Resources::Provide("Config/MailConfig", config);
    EXPECT_EQ(MailConfig::mailSender(), "yard@example.test");
    EXPECT_EQ(MailConfig::mailPWD(), "secret");
    EXPECT_EQ(MailConfig::mailReceiver(), "team@example.test");
    EXPECT_EQ(MailConfig::smtpPort(), 2525);
    EXPECT_FALSE(MailConfig::enableSSL());
    EXPECT_EQ(MailConfig::mailClient(), MailConfig::MailClientType::CUSTOM);
    EXPECT_EQ(MailConfig::customSmtp(), "mail.example.test");
    EXPECT_FALSE(log.Contains("secret"));
}

} // namespace
} // namespace Brell
