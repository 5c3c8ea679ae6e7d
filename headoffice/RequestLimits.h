#pragma once
// How large a request to /BIN may be: a bound for every request, read before
// the body (from Content-Length), and a smaller one per kind of request once
// the body says what it asks for; a finished sale may hold a bounded number of
// records (lines, payments, memos, ...), so that one huge sale cannot hold
// the database for long.
#include "BinProtocol.h"

#include <cstddef>
#include <optional>

inline constexpr size_t kMaxBinBody = 4 * 1024 * 1024;
inline constexpr size_t kMaxQueryBody = 64 * 1024;
inline constexpr size_t kMaxCallBody = 256 * 1024;
inline constexpr size_t kMaxSaleBody = kMaxBinBody;
inline constexpr int kMaxSaleRecords = 3000;

// The body limit of a parsed request.
size_t BodyLimit(const BinRequest& request);
// Why the request is too large (a message for the terminal), or nullopt.
std::optional<QString> OversizedRequest(const BinRequest& request, size_t bodyBytes);
