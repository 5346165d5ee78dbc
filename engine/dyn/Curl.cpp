// libcurl: picture downloads. The header's type-checking macros would rename the
// definitions below, so they are off in this file only.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <cstdarg>

#include "engine/dyn/Library.h"

// The header fixes the last named parameter's type (an enum) before the values, as in
// libcurl's own definitions; the compilers start the list from its place, not its type.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wvarargs"
#endif

ELEVENS_DYN(kCurl, void, curl_easy_cleanup, (CURL *curl), (curl))
ELEVENS_DYN(kCurl, CURL *, curl_easy_init, (void), ())
ELEVENS_DYN(kCurl, CURLcode, curl_easy_perform, (CURL *curl), (curl))
ELEVENS_DYN(kCurl, const char *, curl_easy_strerror, (CURLcode code), (code))
ELEVENS_DYN(kCurl, CURLcode, curl_global_init, (long flags), (flags))

// The option's number says the type of its one value.
extern "C" CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...) {
  static const auto real = reinterpret_cast<decltype(&curl_easy_setopt)>(dyn::Symbol(dyn::Lib::kCurl, "curl_easy_setopt"));
  va_list value;
  va_start(value, option);
  CURLcode rc;
  if (option < CURLOPTTYPE_OBJECTPOINT)
    rc = real(curl, option, va_arg(value, long));
  else if (option < CURLOPTTYPE_FUNCTIONPOINT)
    rc = real(curl, option, va_arg(value, void*));
  else if (option < CURLOPTTYPE_OFF_T)
    rc = real(curl, option, va_arg(value, void (*)()));
  else if (option < CURLOPTTYPE_BLOB)
    rc = real(curl, option, va_arg(value, curl_off_t));
  else
    rc = real(curl, option, va_arg(value, void*));
  va_end(value);
  return rc;
}

// Every piece of information is written through one pointer.
extern "C" CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...) {
  static const auto real = reinterpret_cast<decltype(&curl_easy_getinfo)>(dyn::Symbol(dyn::Lib::kCurl, "curl_easy_getinfo"));
  va_list out;
  va_start(out, info);
  const CURLcode rc = real(curl, info, va_arg(out, void*));
  va_end(out);
  return rc;
}
