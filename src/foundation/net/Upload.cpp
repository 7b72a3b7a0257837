#include "foundation/net/Upload.h"

#include "base/Format.h"
#include "base/Text.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "foundation/files/FileHelper.h"
#include "foundation/net/Transfer.h"

#include <curl/curl.h>
#include <fmt/format.h>

namespace Brell::Helper {
namespace {

constexpr long MaxRedirects = 50;
constexpr std::string_view PartHeader =
    "Content-Disposition:form-data;name=\"file\";filename=\"{0}\"\r\nContent-Type:application/octet-stream\r\n\r\n";

// The local time in units of 100 ns since the year 1.
std::string MakeBoundary()
{
    using namespace std::chrono;
    using Ticks = duration<std::int64_t, std::ratio<1, 10'000'000>>;
    const auto localNow = time_point_cast<Ticks>(Engine::Time::now()) + Engine::Time::zoneOffset();
    return fmt::format("{:X}", (localNow - sys_days(1y / January / 1)).count());
}

// A quote or a line break would end the header that the name stands in.
std::string EscapeFileName(std::string_view name)
{
    return Base::ReplaceAll(Base::ReplaceAll(Base::ReplaceAll(name, "\"", "%22"), "\r", "%0D"), "\n", "%0A");
}

} // namespace

std::string HttpUploadFile(const std::string& url, const std::string& path, std::string_view fileName)
{
    if (fileName.empty())
        fileName = Base::Split(path, '\\').back();
    const std::string boundary = MakeBoundary();
    const std::string body = fmt::format("\r\n--{0}\r\n{1}{2}\r\n--{0}--\r\n", boundary,
                                         Base::Format(PartHeader, EscapeFileName(fileName)), AsText(ReadFile(path)));

    Transfer transfer(url, "http,https");
    transfer.SetList(CURLOPT_HTTPHEADER,
                     {"Content-Type: multipart/form-data;charset=utf-8;boundary=" + boundary, "Expect:"});
    transfer.Set(CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    transfer.Set(CURLOPT_POSTFIELDS, body.data());
    transfer.Set(CURLOPT_COOKIEFILE, ""); // An empty cookie store of its own.
    transfer.Set(CURLOPT_FOLLOWLOCATION, 1L);
    transfer.Set(CURLOPT_MAXREDIRS, MaxRedirects);
    transfer.Set(CURLOPT_FAILONERROR, 1L);
    return transfer.Perform();
}

bool IsInWifi()
{
    return Engine::Device::reachability() != Engine::Reachability::CarrierNetwork;
}

} // namespace Brell::Helper
