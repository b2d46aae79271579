#pragma once
// rv38-cli write with --port given more than once: the same document (or image) into every
// radio at once, each on its own port and thread, with its own identity check, retries and
// backup, and a table of how each ended.

#include <optional>
#include <string>
#include <vector>

#include "core/codec/radio_image.h"

namespace rv38::cli {

struct CliSession;

struct SeveralRadios {
    std::vector<std::string> ports;
    int retries = 0;  // "Check Connection" answered Retry this often, per radio
    bool verify = false;
    std::optional<RadioImage> image;  // sent byte for byte in place of the session's document
};

// Writes into every radio and prints the table on stdout; the exit status: 0 only when
// every radio succeeded (and was verified, with verify), otherwise 1.
int WriteSeveralRadios(CliSession& session, const SeveralRadios& job);

}  // namespace rv38::cli
