#include "engine/services/WebDownload.h"

#include <cctype>

namespace web {
bool AllowedUrl(const std::string& url) {
  std::string l = url.substr(0, 8);
  for (char& c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return l.rfind("http://", 0) == 0 || l.rfind("https://", 0) == 0;
}
}  // namespace web
