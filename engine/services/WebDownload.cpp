/*
 * String checks on web addresses, with no state and no network. UrlProblem relies on the other two
 * functions and stops at the first rule broken: scheme, length, control characters, then a user
 * part. An empty answer means that the address passed all four.
 */
#include "engine/services/WebDownload.h"

#include <algorithm>
#include <cctype>

namespace web {
bool AllowedUrl(const std::string& url) {
  std::string l = url.substr(0, 8);
  for (char& c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return l.rfind("http://", 0) == 0 || l.rfind("https://", 0) == 0;
}

std::string WithoutUserInfo(const std::string& url) {
  const size_t scheme = url.find("://");
  const size_t start = scheme == std::string::npos ? 0 : scheme + 3;
  const size_t end = std::min(url.find_first_of("/?#", start), url.size());
  const std::string_view authority(url.data() + start, end - start);
  size_t at = authority.rfind('@');
  if (at != std::string_view::npos) {
    at += start;
  } else {
    // "user:pa/ss@host": a colon not followed by a port means a password cut short by
    // one of those characters; its user part ends at the address's last '@'.
    const size_t colon = authority.find(':');
    const bool port = colon == std::string_view::npos ||
                      authority.find_first_not_of("0123456789", colon + 1) == std::string_view::npos;
    at = port ? std::string::npos : url.rfind('@');
    if (at != std::string::npos && at < start) at = std::string::npos;
  }
  if (at == std::string::npos) return url;
  return url.substr(0, start) + url.substr(at + 1);
}

std::string UrlProblem(const std::string& url) {
  if (!AllowedUrl(url)) return "only http and https addresses are fetched";
  if (url.size() > kMaxUrlLength) return "the address is longer than " + std::to_string(kMaxUrlLength) + " characters";
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f) return "the address holds a control character (a line break?)";
  if (WithoutUserInfo(url) != url) return "the address holds a user name or password, which are never kept";
  return {};
}
}  // namespace web
