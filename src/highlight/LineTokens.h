#pragma once
#include <algorithm>
#include <cstddef>
#include <memory>

namespace tarvel {

// One token of a line scanned whole: bytes [Start, Start + Length) of the
// line, in the look of AttributeAt(Attribute), or of no attribute when -1.
struct TLineToken {
    std::size_t Start;
    std::size_t Length;
    int Attribute;
};

// The tokens of one line. A caller keeps one and hands it to every
// ScanLine: it grows to the longest line's needs and then allocates no more.
class TLineTokens {
public:
    TLineTokens() = default;
    TLineTokens(TLineTokens &&) = default;
    TLineTokens &operator=(TLineTokens &&) = default;
    TLineTokens(const TLineTokens &other) { *this = other; }
    TLineTokens &operator=(const TLineTokens &other)
    {
        if (this != &other) {
            fSize = 0;
            reserve(other.fSize);
            std::copy(other.begin(), other.end(), fData.get());
            fSize = other.fSize;
        }
        return *this;
    }

    std::size_t size() const { return fSize; }
    bool empty() const { return fSize == 0; }
    std::size_t capacity() const { return fCapacity; }
    const TLineToken &operator[](std::size_t i) const { return fData[i]; }
    const TLineToken *begin() const { return fData.get(); }
    const TLineToken *end() const { return fData.get() + fSize; }

    void clear() { fSize = 0; }
    void reserve(std::size_t n)
    {
        if (n <= fCapacity)
            return;
        std::unique_ptr<TLineToken[]> grown(new TLineToken[n]);
        std::copy(begin(), end(), grown.get());
        fData = std::move(grown);
        fCapacity = n;
    }
    void push_back(const TLineToken &token)
    {
        if (fSize == fCapacity)
            reserve(fCapacity < kMinCapacity ? kMinCapacity : fCapacity * 2);
        fData[fSize++] = token;
    }

    // For a lexer that writes its tokens in place: room for at least one
    // more, then the count it wrote.
    TLineToken *Room(std::size_t used)
    {
        fSize = used;
        if (used == fCapacity)
            reserve(fCapacity < kMinCapacity ? kMinCapacity : fCapacity * 2);
        return fData.get();
    }
    void SetSize(std::size_t size) { fSize = size; }

private:
    static constexpr std::size_t kMinCapacity = 256;
    std::unique_ptr<TLineToken[]> fData;
    std::size_t fSize = 0;
    std::size_t fCapacity = 0;
};

} // namespace tarvel
