/*
 * Runs one curl transfer through the multi interface, so that each poll does only the work that is
 * ready. The constructor sets up the transfer, isDone() drives it, and Receive appends what
 * arrives to the body. Finish releases the curl handles, and a null m_Transfer is from then on the
 * mark of a finished download.
 */
#include "engine/platform/Download.h"

#include <curl/curl.h>

namespace Engine {
namespace {

constexpr long PatienceSeconds = 30;
constexpr long MaxRedirects = 8;
constexpr std::size_t MaxBytes = std::size_t{512} * 1024 * 1024;

std::size_t Receive(char* data, std::size_t, std::size_t count, void* target)
{
    Bytes& bytes = *static_cast<Bytes*>(target);
    // Returning fewer bytes than were offered makes curl abort with a write error, so an oversized
    // body ends as a failed download.
    if (bytes.size() + count > MaxBytes)
        return 0;
    bytes.insert(bytes.end(), data, data + count);
    return count;
}

} // namespace

struct Download::Transfer {
    ~Transfer()
    {
        // curl wants the easy handle detached from the multi handle before either is cleaned up.
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        curl_multi_cleanup(multi);
    }

    CURL* easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
};

Download::Download(const std::string& url) : m_Transfer(std::make_unique<Transfer>())
{
    CURL* easy = m_Transfer->easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A file URL may be asked for directly, but a redirect cannot lead to one.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, MaxRedirects);
    // Turns an HTTP status of 400 or above into a failure instead of delivering the error page as
    // the body.
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, PatienceSeconds);
    // There is no limit on the total time; a transfer fails only after staying below 1 byte a
    // second for 30 seconds.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, PatienceSeconds);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Receive);
    // curl keeps this address for the whole transfer, which works because a Download can be
    // neither copied nor moved.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &m_Bytes);
    if (const CURLMcode code = curl_multi_add_handle(m_Transfer->multi, easy); code != CURLM_OK)
        Finish(curl_multi_strerror(code));
}

Download::~Download() = default;

bool Download::isDone()
{
    if (!m_Transfer)
        return true;
    int count = 0;
    if (const CURLMcode code = curl_multi_perform(m_Transfer->multi, &count); code != CURLM_OK)
        Finish(curl_multi_strerror(code));
    else if (const CURLMsg* outcome = curl_multi_info_read(m_Transfer->multi, &count))
        Finish(outcome->data.result == CURLE_OK ? "" : curl_easy_strerror(outcome->data.result));
    return !m_Transfer;
}

float Download::progress()
{
    // Polls as well, and has to come first: finishing releases the handle that is asked for the
    // length below.
    if (isDone())
        return 1;
    curl_off_t length = 0;
    curl_easy_getinfo(m_Transfer->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    // An unknown length is reported as -1 and gives 0; 256 bytes of 1024 give 0.25.
    return length > 0 ? Clamp01(static_cast<float>(m_Bytes.size()) / static_cast<float>(length)) : 0.0f;
}

void Download::Finish(std::string error)
{
    m_Transfer.reset();
    m_Error = std::move(error);
    // A partial body is dropped, so bytes() never shows a truncated download.
    if (!m_Error.empty())
        m_Bytes = {};
}

} // namespace Engine
