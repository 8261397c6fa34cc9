/*
 * Wraps PCRE2 for the search engine interface. Impl owns the compile and match contexts and the
 * JIT stack for the object's life; the compiled code, match data and the subject they last matched
 * are replaced by each Compile. SetReplacement needs a compiled pattern, since it checks group
 * numbers and names against it, and parses the replacement into Pieces. MatchFrom runs the
 * pattern; AppendReplacement then takes group text from the match data when it still describes the
 * match it was given, or matches again anchored at its start.
 */
#include "search/EditRegexSearch.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace tarvel {

namespace {

// Enough for deeply nested groups; it grows from the small size on demand.
constexpr std::size_t JitStackStart = 32 * 1024;
// The JIT stack never grows past this.
constexpr std::size_t JitStackMax = 8 * 1024 * 1024;
constexpr std::size_t ErrorBufferSize = 256;
// A dollar takes only one digit: "$12" is group 1 followed by the character 2.
constexpr int MaxShortGroup = 9;

std::string pcreMessage(int code)
{
    PCRE2_UCHAR buffer[ErrorBufferSize];
    // pcre2_get_error_message returns a negative value for an unknown code or a too small buffer;
    // the fallback then gives the bare number.
    const int n = pcre2_get_error_message(code, buffer, sizeof buffer);
    if (n < 0)
        return "error " + std::to_string(code);
    return std::string(reinterpret_cast<const char *>(buffer), std::size_t(n));
}

// Offsets shown to the user count characters, not bytes.
std::size_t charCount(std::string_view s, std::size_t bytes)
{
    std::size_t n = 0;
    // Counts bytes that do not have the 10xxxxxx pattern of a continuation byte: a two-byte letter
    // followed by a bracket, with a byte offset of 3, gives 2 characters.
    for (std::size_t i = 0; i < bytes && i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            ++n;
    return n;
}

} // namespace

struct TEditRegexSearch::Impl {
    pcre2_code *code = nullptr;
    pcre2_match_data *matchData = nullptr;
    pcre2_compile_context *compileContext = nullptr;
    pcre2_match_context *matchContext = nullptr;
    pcre2_jit_stack *jitStack = nullptr;
    bool jit = false;
    // What the match data holds: a match in this subject, or nothing.
    const char *subject = nullptr;

    Impl()
    {
        compileContext = pcre2_compile_context_create(nullptr);
        // ANYCRLF lets "^" and "$" match at LF, CR and CR LF alike.
        pcre2_set_newline(compileContext, PCRE2_NEWLINE_ANYCRLF);
        matchContext = pcre2_match_context_create(nullptr);
        jitStack = pcre2_jit_stack_create(JitStackStart, JitStackMax, nullptr);
        // Every match made with this context uses the one JIT stack.
        pcre2_jit_stack_assign(matchContext, nullptr, jitStack);
    }
    ~Impl()
    {
        // The compiled pattern and match data go first, then the objects Impl holds for its whole
        // life.
        reset();
        pcre2_jit_stack_free(jitStack);
        pcre2_match_context_free(matchContext);
        pcre2_compile_context_free(compileContext);
    }
    void reset()
    {
        pcre2_match_data_free(matchData);
        pcre2_code_free(code);
        matchData = nullptr;
        code = nullptr;
        jit = false;
        // Clearing subject keeps groupsFor from trusting match data that no longer exists.
        subject = nullptr;
    }
};

TEditRegexSearch::TEditRegexSearch() : d(std::make_unique<Impl>()) {}
TEditRegexSearch::~TEditRegexSearch() = default;

int TEditRegexSearch::GroupCount() const
{
    uint32_t n = 0;
    // Without a compiled pattern the count stays 0.
    if (d->code)
        pcre2_pattern_info(d->code, PCRE2_INFO_CAPTURECOUNT, &n);
    return static_cast<int>(n);
}

bool TEditRegexSearch::Compile(std::string_view pattern, bool matchCase, std::string &error)
{
    // Old pattern and pieces go first, so a refused pattern leaves none and run then fails with a
    // message.
    d->reset();
    fPieces.clear();
    if (pattern.empty()) {
        error = "The search text is empty.";
        return false;
    }
    // UTF with invalid sequences tolerated, Unicode properties for classes, and line-wise anchors.
    uint32_t options = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_UCP | PCRE2_MULTILINE;
    if (!matchCase)
        options |= PCRE2_CASELESS;
    int code = 0;
    PCRE2_SIZE offset = 0;
    d->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options, &code, &offset,
                            d->compileContext);
    if (!d->code) {
        error = "Error in regular expression at offset " + std::to_string(charCount(pattern, offset)) + ": " +
                pcreMessage(code) + ".";
        return false;
    }
    // Without the JIT the interpreter runs the same pattern, only slower.
    d->jit = pcre2_jit_compile(d->code, PCRE2_JIT_COMPLETE) == 0;
    // Sized from the pattern, so the ovector has a pair for every capture group.
    d->matchData = pcre2_match_data_create_from_pattern(d->code, nullptr);
    return true;
}

bool TEditRegexSearch::SetReplacement(std::string_view replacement, std::string &error)
{
    fPieces.clear();
    const int groups = GroupCount();
    // Consecutive literal text joins one piece: "a\tb" becomes a single literal holding a tab.
    auto literal = [this](std::string_view s) {
        if (fPieces.empty() || fPieces.back().Group >= 0)
            fPieces.push_back({});
        fPieces.back().Literal += s;
    };
    // Accepts 0 (the whole match) up to GroupCount; a higher number sets the error and stops
    // parsing.
    auto group = [&](int n, std::string_view name) {
        if (n > groups) {
            error = "The replacement refers to group " + std::string(name) +
                    ", which the regular expression does not have.";
            return false;
        }
        fPieces.push_back({{}, n});
        return true;
    };
    for (std::size_t i = 0; i < replacement.size(); ++i) {
        const char c = replacement[i];
        const char next = i + 1 < replacement.size() ? replacement[i + 1] : '\0';
        if (c == '\\' && (next == 'n' || next == 't' || next == '\\')) {
            literal(next == 'n' ? "\n" : next == 't' ? "\t" : "\\");
            ++i;
        } else if (c == '$' && next == '$') {
            literal("$");
            ++i;
        } else if (c == '$' && next >= '0' && next <= '0' + MaxShortGroup) {
            if (!group(next - '0', replacement.substr(i, 2)))
                return false;
            ++i;
        } else if (c == '$' && next == '{') {
            // Without a closing brace the dollar is kept as typed and the brace is copied on the
            // next pass.
            const std::size_t close = replacement.find('}', i + 2);
            if (close == std::string_view::npos) {
                literal("$");
                continue;
            }
            const std::string name(replacement.substr(i + 2, close - i - 2));
            int n = -1;
            if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos) {
                // More than six digits is treated as out of range, so the conversion never sees a
                // huge number: "${1234567}" reports a missing group.
                n = name.size() > 6 ? groups + 1 : std::stoi(name);
            } else if (!name.empty()) {
                // A negative result means the pattern has no such name.
                n = pcre2_substring_number_from_name(d->code, reinterpret_cast<PCRE2_SPTR>(name.c_str()));
                if (n < 0) {
                    error = "The regular expression has no group named \"" + name + "\".";
                    return false;
                }
            }
            // Only an empty "${}" leaves n negative, and it is copied as typed.
            if (n < 0) {
                literal(replacement.substr(i, close - i + 1));
            } else if (!group(n, "${" + name + "}")) {
                return false;
            }
            // The loop's increment then steps past the closing brace.
            i = close;
        } else {
            literal(std::string_view(&replacement[i], 1));
        }
    }
    return true;
}

TMatchResult TEditRegexSearch::run(std::string_view text, std::size_t from, bool anchored)
{
    if (!d->code)
        return fail("No regular expression is compiled.");
    const auto *subject = reinterpret_cast<PCRE2_SPTR>(text.data());
    const uint32_t options = anchored ? PCRE2_ANCHORED : 0;
    // The JIT fast path takes no anchoring option that was not compiled in.
    const int rc = d->jit && !anchored
                       ? pcre2_jit_match(d->code, subject, text.size(), from, options, d->matchData, d->matchContext)
                       : pcre2_match(d->code, subject, text.size(), from, options, d->matchData, d->matchContext);
    if (rc == PCRE2_ERROR_NOMATCH) {
        d->subject = nullptr;
        return TMatchResult::NotFound;
    }
    if (rc < 0) {
        d->subject = nullptr;
        return fail("The regular expression could not be matched: " + pcreMessage(rc) + ".");
    }
    // The text's address is remembered so groupsFor can tell whether the match data belongs to
    // this text.
    d->subject = text.data();
    return TMatchResult::Found;
}

TMatchResult TEditRegexSearch::MatchFrom(std::string_view text, std::size_t from, TSearchMatch &m)
{
    // from may equal the size, so a pattern that matches empty can match at the very end.
    if (from > text.size())
        return TMatchResult::NotFound;
    const TMatchResult r = run(text, from, false);
    if (r == TMatchResult::Found) {
        const PCRE2_SIZE *ov = pcre2_get_ovector_pointer(d->matchData);
        m.Start = ov[0];
        // \K can put the start after the end; such a match is taken as empty.
        m.End = ov[1] < ov[0] ? ov[0] : ov[1];
    }
    return r;
}

bool TEditRegexSearch::groupsFor(std::string_view text, const TSearchMatch &m)
{
    // The match data is reused when it came from this same buffer and covers exactly m.
    if (d->subject == text.data()) {
        const PCRE2_SIZE *ov = pcre2_get_ovector_pointer(d->matchData);
        if (ov[0] == m.Start && ov[1] == m.End)
            return true;
    }
    // Otherwise, as after a whole-word search that passed over later matches, the pattern runs
    // again anchored at m's start and counts only when it ends where m ends.
    if (run(text, m.Start, true) != TMatchResult::Found)
        return false;
    const PCRE2_SIZE *ov = pcre2_get_ovector_pointer(d->matchData);
    return ov[0] == m.Start && ov[1] == m.End;
}

void TEditRegexSearch::AppendReplacement(std::string_view text, const TSearchMatch &m, std::string &out)
{
    // Without groups only literals and group 0 are written; group 0 is taken from m itself.
    const bool haveGroups = groupsFor(text, m);
    const PCRE2_SIZE *ov = pcre2_get_ovector_pointer(d->matchData);
    const uint32_t pairs = pcre2_get_ovector_count(d->matchData);
    for (const Piece &piece : fPieces) {
        if (piece.Group < 0) {
            out += piece.Literal;
        } else if (piece.Group == 0) {
            out.append(text.substr(m.Start, m.End - m.Start));
        } else if (haveGroups && static_cast<uint32_t>(piece.Group) < pairs) {
            const PCRE2_SIZE start = ov[2 * piece.Group], end = ov[2 * piece.Group + 1];
            // An unset group adds nothing, as does a pair whose end lies before its start.
            if (start != PCRE2_UNSET && end >= start)
                out.append(text.substr(start, end - start));
        }
    }
}

bool TEditRegexSearch::ReplacementKeepsMatch(std::string_view text, const TSearchMatch &m)
{
    // True when the built text equals the matched text: pattern "(a)" with replacement "$1" keeps
    // "a".
    std::string replaced;
    AppendReplacement(text, m, replaced);
    return replaced == text.substr(m.Start, m.End - m.Start);
}

} // namespace tarvel
