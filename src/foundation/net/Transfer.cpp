#include "foundation/net/Transfer.h"

#include "base/Statics.h"

#include <curl/curl.h>

#include <stdexcept>

namespace Brell {
namespace {

constinit Base::Static<Transfer::Limits> s_Limits;

std::size_t AppendToText(char* data, std::size_t, std::size_t size, void* text)
{
    static_cast<std::string*>(text)->append(data, size);
    return size;
}

int AbortWhenCancelled(void* cancellation, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<std::stop_token*>(cancellation)->stop_requested();
}

template <typename T>
void SetOption(CURL* handle, int option, T value)
{
    if (const CURLcode code = curl_easy_setopt(handle, static_cast<CURLoption>(option), value); code != CURLE_OK)
        throw std::runtime_error(curl_easy_strerror(code));
}

} // namespace

Transfer::Transfer(const std::string& url, const char* protocols, Limits limits)
    : m_Handle(curl_easy_init(), curl_easy_cleanup), m_Error(CURL_ERROR_SIZE, 0)
{
    Set(CURLOPT_URL, url.c_str());
    Set(CURLOPT_PROTOCOLS_STR, protocols);
    Set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect.count()));
    Set(CURLOPT_TIMEOUT_MS, static_cast<long>(limits.total.count()));
    Set(CURLOPT_NOSIGNAL, 1L);
    Set(CURLOPT_ERRORBUFFER, m_Error.data());
}

void Transfer::SetLimits(Limits limits)
{
    *s_Limits = limits;
}

Transfer::Limits Transfer::limits()
{
    return *s_Limits;
}

Transfer::~Transfer()
{
    m_Handle.reset();
    curl_mime_free(m_Message);
    for (curl_slist* list : m_Lists)
        curl_slist_free_all(list);
}

void Transfer::Set(int option, long value)
{
    SetOption(m_Handle.get(), option, value);
}

void Transfer::Set(int option, const void* value)
{
    SetOption(m_Handle.get(), option, value);
}

void Transfer::SetList(int option, std::initializer_list<std::string> lines)
{
    curl_slist*& list = m_Lists.emplace_back();
    for (const std::string& line : lines)
        list = curl_slist_append(list, line.c_str());
    Set(option, list);
}

curl_mimepart* Transfer::AddPart()
{
    if (!m_Message)
        m_Message = curl_mime_init(m_Handle.get());
    return curl_mime_addpart(m_Message);
}

std::string Transfer::Perform()
{
    std::string answer;
    SetOption(m_Handle.get(), CURLOPT_XFERINFOFUNCTION, &AbortWhenCancelled);
    Set(CURLOPT_XFERINFODATA, &m_Cancellation);
    Set(CURLOPT_NOPROGRESS, 0L);
    SetOption(m_Handle.get(), CURLOPT_WRITEFUNCTION, &AppendToText);
    Set(CURLOPT_WRITEDATA, &answer);
    if (m_Message)
        Set(CURLOPT_MIMEPOST, m_Message);
    if (const CURLcode code = curl_easy_perform(m_Handle.get()); code != CURLE_OK)
        throw std::runtime_error(m_Error[0] ? m_Error.c_str() : curl_easy_strerror(code));
    return answer;
}

} // namespace Brell
