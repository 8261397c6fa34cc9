#pragma once
#include "base/FileBytes.h"
#include "encoding/TextBlocks.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tarvel {

// Text arrives in pieces so a large file never sits in memory twice.
using TTextSink = std::function<void(const char *text, std::size_t n)>;

struct TTextFileInfo {
    int Encoding = 0;
    bool HasUtf8Bom = false;
    bool TooLarge = false; // the read stopped at maxTextSize
    bool Stopped = false;  // the block sink asked to stop
};

constexpr int DetectEncodingOnRead = -1;

// Reads a file and hands its text to sink. encoding DetectEncodingOnRead
// decides it from the file's first bytes; otherwise the bytes are read in that
// encoding (a leading byte-order mark of it is skipped). False with an error
// text when the file cannot be read, or when its text would pass
// maxTextSize: the read then stops there (info.TooLarge) and sink never gets
// more than maxTextSize bytes. A pipe reads to its end like a file.
bool ReadTextFile(const std::string &path, int encoding, int ansiCodePage, const TTextSink &sink,
                  TTextFileInfo &info, std::string &error, const TSizeHint &sizeHint = {},
                  std::uint64_t maxTextSize = NoSizeLimit);
bool ReadTextFile(const std::string &path, int encoding, int ansiCodePage, std::string &text,
                  TTextFileInfo &info, std::string &error);

// Like the piece-wise ReadTextFile, but the text comes in blocks of at least
// blockSize bytes (the last may be shorter), each a string the sink may move
// away; it must leave the string empty. UTF-8 goes from the file straight
// into the blocks. A sink returning false stops the read (info.Stopped). No
// pass goes ahead of the first block: a single-byte page's exact size hint
// comes after it.
bool ReadTextFileBlocks(const std::string &path, int encoding, int ansiCodePage, std::size_t blockSize,
                        const TTextBlockSink &sink, TTextFileInfo &info, std::string &error,
                        const TSizeHint &sizeHint = {}, std::uint64_t maxTextSize = NoSizeLimit);

// Told the bytes of text written so far as the write goes on; false stops it.
using TWriteProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// Writes text in an encoding, with the byte-order mark it takes, replacing the
// file atomically: a write that fails or is stopped leaves the file as it was.
// Without replace, text the encoding cannot hold fails before the file is
// touched.
bool WriteTextFile(const std::string &path, std::string_view text, int encoding, bool hasUtf8Bom,
                   int ansiCodePage, bool replace, std::string &error, const TWriteProgress &progress = {});

} // namespace tarvel
