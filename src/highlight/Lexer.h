#pragma once
// The lexer kit: what every language lexer shares, so a language writes only
// its scanners, its word lists and its line-state encoding.
//
//   class TFooHighlighter : public TLexer<TFooHighlighter> {
//       enum : int { tkComment, ..., tkNull, tkSpace, tkUnknown, kKindCount };
//       static constexpr TLineState kInitialState = ...;
//       static constexpr TCharSet kBlanks = ...;        // optional: space runs
//       static TDispatch BuildDispatch();              // scanner per first byte
//       void ScanToken();                              // one token from fRun
//   };
//
// The constructor registers its attributes, calls BindAttributes(), then
// BindKinds() and BindDefaults() with attribute names (never positions), and
// UseDispatch(). ScanToken() continues whatever the line state says is open
// and otherwise calls Dispatch(). A derived class may define ReportedKind()
// when the kind it reports depends on more than the scanner's result.
//
// A language may instead set kScansByPosition and build a TScanDispatch of
// scanners `TScan FooScan(std::size_t pos) const` that return the token's
// end and kind; ScanToken() then calls DispatchScan(). A whole-line scan
// keeps the position in a register. Its kind is reported as scanned. A
// scanner that leaves the line state other than initial does so only where
// ScanToken() is to go on with what it opened.
#include "highlight/HighlighterBase.h"
#include "highlight/KeywordTable.h"
#include "highlight/Scanners.h"

#include <array>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace tarvel {

template <class Derived>
class TLexer : public TCustomHighlighter {
public:
    // Scanner for each byte value at the scan position, filled through Set().
    // Entries are plain functions that call the scanner directly, so a
    // dispatch is one indirect call with nothing to adjust. Table gives the
    // entry for a scanner as Table::Entry<Scanner>().
    template <class Table, class TEntry>
    class TScannerTable {
    public:
        template <auto Scanner>
        Table &Set(unsigned char c)
        {
            fScanners[c] = Table::template Entry<Scanner>();
            return static_cast<Table &>(*this);
        }
        template <auto Scanner>
        Table &Set(std::string_view chars)
        {
            for (char c : chars)
                Set<Scanner>(static_cast<unsigned char>(c));
            return static_cast<Table &>(*this);
        }
        template <auto Scanner>
        Table &Set(const TCharSet &set)
        {
            for (unsigned c = 1; c < 256; ++c)
                if (set.Contains(static_cast<unsigned char>(c)))
                    Set<Scanner>(static_cast<unsigned char>(c));
            return static_cast<Table &>(*this);
        }

    protected:
        // NUL, LF and CR end the line; the blanks make space tokens;
        // everything else starts as one unknown character.
        template <auto Unknown, auto Blank, auto LineBreak>
        void SetDefaults()
        {
            fScanners.fill(Table::template Entry<Unknown>());
            Set<Blank>(Derived::kBlanks);
            Set<LineBreak>("\n\r");
            Set<LineBreak>(static_cast<unsigned char>(0));
        }
        std::array<TEntry, 256> fScanners;
    };

    // Scanners that move fRun and set fTokenKind.
    class TDispatch : public TScannerTable<TDispatch, void (*)(Derived &)> {
    public:
        TDispatch() { this->template SetDefaults<&Derived::UnknownProc, &Derived::BlankProc, &Derived::LineBreakProc>(); }
        void Run(Derived &lexer, unsigned char c) const { this->fScanners[c](lexer); }
        template <auto Scanner>
        static auto Entry()
        {
            return &Call<Scanner>;
        }

    private:
        template <auto Scanner>
        static void Call(Derived &lexer)
        {
            (lexer.*Scanner)();
        }
    };

    // What a position scanner returns: its token's end and kind, kept in
    // registers, where member state would be stored and loaded again at
    // every token.
    struct TScan {
        std::size_t End;
        int Kind;
    };

    // The dispatch of a language whose scanners take the token's start and
    // return a TScan instead of moving fRun. A scanner of the member form
    // may stand in it too, for a token too rare to be worth rewriting.
    class TScanDispatch : public TScannerTable<TScanDispatch, TScan (*)(Derived &, std::size_t)> {
    public:
        TScanDispatch()
        {
            this->template SetDefaults<&Derived::UnknownScan, &Derived::BlankScan, &Derived::LineBreakScan>();
        }
        TScan Run(Derived &lexer, std::size_t pos, unsigned char c) const { return this->fScanners[c](lexer, pos); }
        // Whether a space goes to the shared blank scanner.
        bool SpaceIsBlank() const { return this->fScanners[' '] == Entry<&Derived::BlankScan>(); }
        template <auto Scanner>
        static auto Entry()
        {
            return &Call<Scanner>;
        }

    private:
        template <auto Scanner>
        static TScan Call(Derived &lexer, std::size_t pos)
        {
            if constexpr (std::is_invocable_r_v<TScan, decltype(Scanner), Derived &, std::size_t>) {
                return (lexer.*Scanner)(pos);
            } else {
                TLexer &self = lexer;
                self.fTokenPos = self.fRun = pos;
                (lexer.*Scanner)();
                return {self.fRun, self.fTokenKind};
            }
        }
    };

    struct TKindName {
        int Kind;
        const char *Attribute;
    };

    THighlighterAttributes *DefaultAttribute(int kind) const final
    {
        return kind >= 0 && kind < int(fDefaults.size()) ? fDefaults[std::size_t(kind)] : nullptr;
    }

    int TokenKindCount() const final { return Derived::kKindCount; }
    // A language whose settings decide which kinds occur may hide the others.
    THighlighterAttributes *KindAttribute(int kind) const override
    {
        return kind >= 0 && kind < Derived::kKindCount ? fKinds[std::size_t(kind)].Attribute : nullptr;
    }

    bool AtLineEnd() const final { return fTokenKind == Derived::tkNull; }
    TLineState LineState() const final { return fRange; }
    void SetLineState(TLineState value) final { fRange = value; }
    void ResetLineState() final { fRange = Derived::kInitialState; }
    int TokenKind() const final { return Self().ReportedKind(); }
    THighlighterAttributes *TokenAttribute() const final { return fKinds[std::size_t(Self().ReportedKind())].Attribute; }

    void NextToken() final
    {
        fTokenPos = fRun;
        Self().ScanToken();
    }

    void StartLine(std::string_view text, TLineIndex index) override
    {
        BeginLine(text, index);
        NextToken();
    }

    void ScanLine(std::string_view text, TLineIndex index, TLineTokens &tokens) override
    {
        BeginLine(text, index);
        Derived &self = Self();
        if constexpr (Derived::kScansByPosition) {
            ScanLineByPosition(text, tokens);
            return;
        }
        // Written through locals: the array's own fields would be reloaded
        // after every scanner call.
        std::size_t count = 0;
        // Every token but the line end covers a byte; a lexer that stalls
        // must not hang the editor.
        const std::size_t most = text.size();
        TLineToken *out = tokens.Room(0);
        std::size_t room = tokens.capacity();
        for (;;) {
            fTokenPos = fRun;
            if constexpr (Derived::kLinesStandAlone) {
                if (fRun >= fLineLen) {
                    fRange = Derived::kInitialState;
                    fTokenKind = Derived::tkNull;
                    break;
                }
            }
            self.ScanToken();
            if (fTokenKind == Derived::tkNull || count > most)
                break;
            if (count == room) {
                out = tokens.Room(count);
                room = tokens.capacity();
            }
            out[count++] = {fTokenPos, fRun - fTokenPos, fKinds[std::size_t(self.ReportedKind())].Index};
        }
        tokens.SetSize(count);
    }

protected:
    // Control characters and space, but not the line breaks: one run of them
    // is one space token. A language may name other blanks.
    static constexpr TCharSet kBlanks = lex::kBlankBytes;
    // A language whose every token starts from kInitialState, so that nothing
    // carries over from one line to the next, may say so: the end of a line
    // then takes no scan.
    static constexpr bool kLinesStandAlone = false;
    // A language may scan by position (a TScanDispatch of scanners that
    // return a TScan), whether or not its lines stand alone.
    static constexpr bool kScansByPosition = false;

    TLexer() { static_assert(Derived::kKindCount <= int(kMaxKinds)); }

    // Token kind of the scanner's result, for a derived ReportedKind().
    int ScannedKind() const { return fTokenKind; }
    int ReportedKind() const { return fTokenKind; }

    // Looks every kind's attribute up by its name; a name the language does
    // not register is a programming error. A kind left out is one that no
    // scanner produces.
    void BindKinds(std::initializer_list<TKindName> names)
    {
        for (const TKindName &n : names) {
            THighlighterAttributes *attribute = Attribute(n.Attribute);
            fKinds.at(std::size_t(n.Kind)) = {attribute, AttributeIndex(attribute)};
        }
    }

    // The attribute DefaultAttribute() answers for each default kind named.
    void BindDefaults(std::initializer_list<TKindName> names)
    {
        for (const TKindName &n : names)
            fDefaults.at(std::size_t(n.Kind)) = Attribute(n.Attribute);
    }

    void UseDispatch(const TDispatch &dispatch) { fDispatch = &dispatch; }
    void UseDispatch(const TScanDispatch &dispatch) { fScanDispatch = &dispatch; }
    // The token at the scan position, through the position scanners.
    void DispatchScan()
    {
        const TScan scan = fScanDispatch->Run(Self(), fRun, At(fRun));
        fTokenKind = scan.Kind;
        fRun = scan.End;
    }

    // Shared position scanners.
    TScan LineBreakScan(std::size_t pos) const
    {
        switch (At(pos)) {
        case '\n': return {pos + 1, Derived::tkSpace};
        case '\r': return {pos + (At(pos + 1) == '\n' ? 2 : 1), Derived::tkSpace};
        default: return {pos, Derived::tkNull}; // NUL or the end: stay here
        }
    }
    TScan BlankScan(std::size_t pos) const
    {
        // With the single spaces taken by the line's scan, the runs left
        // here are mostly indentation: sixteen bytes are looked at at once.
        if constexpr (Derived::kBlanks == lex::kBlankBytes) {
            return {lex::SkipBlanks(LineView(), pos + 1), Derived::tkSpace};
        } else {
            static constexpr TCharTable blanks(Derived::kBlanks);
            return {SkipWhile(pos + 1, blanks), Derived::tkSpace};
        }
    }
    TScan UnknownScan(std::size_t pos) const { return {lex::SkipUnknownChar(LineView(), pos), Derived::tkUnknown}; }
    TScan SymbolScan(std::size_t pos) const { return {pos + 1, Derived::tkSymbol}; }

    // Runs the scanner of the byte at the scan position.
    void Dispatch() { fDispatch->Run(Self(), At(fRun)); }

    bool LineBreakAt(std::size_t pos) const { return lex::IsLineBreak(At(pos)); }
    std::string_view LineView() const { return {fLine, fLineLen}; }

    // Shared scanners.
    void LineBreakProc()
    {
        switch (At(fRun)) {
        case '\n':
            fTokenKind = Derived::tkSpace;
            ++fRun;
            break;
        case '\r':
            fTokenKind = Derived::tkSpace;
            fRun += At(fRun + 1) == '\n' ? 2 : 1;
            break;
        default: fTokenKind = Derived::tkNull; // NUL or the end: stay here
        }
    }
    void BlankProc()
    {
        fTokenKind = Derived::tkSpace;
        static constexpr TCharTable blanks(Derived::kBlanks);
        fRun = SkipWhile(fRun + 1, blanks);
    }
    void SymbolProc()
    {
        fTokenKind = Derived::tkSymbol;
        ++fRun;
    }
    void UnknownProc()
    {
        fTokenKind = Derived::tkUnknown;
        fRun = lex::SkipUnknownChar(LineView(), fRun);
    }

    // A run of ASCII letters, digits and underscores from the scan position,
    // of the kind table lists it with, or notFound.
    void ListedWord(const TKeywordTable &table, int notFound)
    {
        const std::string_view line = LineView();
        const std::size_t end = lex::SkipWordChars(line, fRun + 1);
        fTokenKind = table.FindIn(line, fRun, end, notFound);
        fRun = end;
    }

    // A symbol: the operator byte, and the next one too when it is in follow.
    void Operator(std::string_view follow)
    {
        fTokenKind = Derived::tkSymbol;
        const unsigned char next = At(fRun + 1);
        fRun += next != 0 && follow.find(char(next)) != std::string_view::npos ? 2 : 1;
    }

    // C comments: from a '/', "/*" opens a block comment and "//" takes the
    // rest of the line; any other '/' is the operator "/" or "/=". While a
    // block comment runs on to later lines the state is openState, and
    // closedState once it closes.
    void SlashCommentProc(TLineState openState, TLineState closedState)
    {
        switch (At(fRun + 1)) {
        case '*': BlockCommentBody(fRun + 2, "*/", openState, closedState); break;
        case '/':
            fTokenKind = Derived::tkComment;
            fRun = lex::ToLineBreak(LineView(), fRun + 2);
            break;
        default: Operator("=");
        }
    }
    // A block comment continued from an earlier line. A line break inside
    // the line is a space token, so the comment never yields an empty token.
    void BlockCommentProc(TLineState openState, TLineState closedState = Derived::kInitialState)
    {
        if (!TakeLineBreak())
            BlockCommentBody(fRun, "*/", openState, closedState);
    }

    // The tag of the word from the scan position to end in words, or
    // notFound; a word longer than every listed one is not looked up.
    int WordKind(const TKeywordTable &words, std::size_t end, int notFound) const
    {
        return words.FindIn(LineView(), fRun, end, notFound);
    }

    // The word from the scan position to end: its tag in words, or an
    // identifier.
    void WordToken(const TKeywordTable &words, std::size_t end)
    {
        fTokenKind = WordKind(words, end, Derived::tkIdentifier);
        fRun = end;
    }

    // Where the line state carries a construct on, a line break (or an empty
    // line) is still a token of its own and keeps the state. True when it
    // was one.
    bool TakeLineBreak()
    {
        if (!LineBreakAt(fRun))
            return false;
        LineBreakProc();
        return true;
    }

    // A comment token from pos (past its opener) to the end of closer, then
    // in closedState, or to the line end in openState.
    void BlockCommentBody(std::size_t pos, std::string_view closer, TLineState openState,
                          TLineState closedState = Derived::kInitialState)
    {
        fTokenKind = Derived::tkComment;
        const lex::TScanEnd end = lex::ScanBlockComment(LineView(), pos, closer);
        fRun = end.End;
        fRange = end.Stop == lex::TStop::Closed ? closedState : openState;
    }

    // A string token from pos (past its opener, or where a continued one
    // resumes) that a trailing backslash carries on in continuedState.
    void ContinuedStringBody(std::size_t pos, unsigned char delim, TLineState continuedState)
    {
        fTokenKind = Derived::tkString;
        const lex::TScanEnd end = lex::ScanContinuedString(LineView(), pos, delim);
        fRun = end.End;
        fRange = end.Stop == lex::TStop::Continued ? continuedState : Derived::kInitialState;
    }

    int fTokenKind = Derived::tkNull;
    TLineState fRange = Derived::kInitialState;

private:
    friend class TDispatch;
    static constexpr std::size_t kMaxKinds = 32;
    static constexpr std::size_t kDefaultKinds = dakSymbol + 1;

    struct TKindAttribute {
        THighlighterAttributes *Attribute = nullptr;
        int Index = -1;
    };

    Derived &Self() { return static_cast<Derived &>(*this); }
    const Derived &Self() const { return static_cast<const Derived &>(*this); }

    THighlighterAttributes *Attribute(const char *name) const
    {
        THighlighterAttributes *attribute = FindAttribute(name);
        if (!attribute)
            throw std::logic_error(LanguageName() + ": no attribute named " + name);
        return attribute;
    }

    void ScanLineByPosition(std::string_view text, TLineTokens &tokens)
    {
        Derived &self = Self();
        const TScanDispatch &dispatch = *fScanDispatch;
        std::size_t count = 0;
        TLineToken *out = tokens.Room(0);
        std::size_t room = tokens.capacity();
        std::size_t pos = 0;
        const std::size_t size = text.size();
        static constexpr TCharTable blanks(Derived::kBlanks);
        const int space = fKinds[std::size_t(Derived::tkSpace)].Index;
        const bool inlineSpace = dispatch.SpaceIsBlank();
        const auto add = [&](std::size_t start, std::size_t end, int kind) {
            if (count == room) {
                out = tokens.Room(count);
                room = tokens.capacity();
            }
            out[count++] = {start, end - start, fKinds[std::size_t(kind)].Index};
        };
        for (;;) {
            // What the line state keeps open, and the end of a line inside
            // it, go through ScanToken() a token at a time, as the token walk
            // takes them.
            if constexpr (!Derived::kLinesStandAlone) {
                while (fRange != Derived::kInitialState) {
                    fTokenPos = fRun = pos;
                    self.ScanToken();
                    if (fTokenKind == Derived::tkNull || fRun <= pos)
                        goto done;
                    add(pos, fRun, self.ReportedKind());
                    pos = fRun;
                }
            }
            // Every token covers a byte, so the loop ends; a NUL ends the line.
            for (;;) {
                if (pos >= size)
                    goto done;
                const TScan scan = dispatch.Run(self, pos, static_cast<unsigned char>(text[pos]));
                if (scan.Kind == Derived::tkNull || scan.End <= pos)
                    goto done;
                add(pos, scan.End, scan.Kind);
                pos = scan.End;
                if constexpr (!Derived::kLinesStandAlone) {
                    if (fRange != Derived::kInitialState)
                        break;
                }
                // One space between two tokens, the commonest token there is,
                // is taken here without a dispatch.
                if (pos + 1 < size && text[pos] == ' ' && inlineSpace &&
                    !blanks.Contains(static_cast<unsigned char>(text[pos + 1])) && count < room) {
                    out[count++] = {pos, 1, space};
                    ++pos;
                }
            }
        }
    done:
        tokens.SetSize(count);
        fTokenPos = fRun = pos;
        fTokenKind = Derived::tkNull;
        if constexpr (Derived::kLinesStandAlone)
            fRange = Derived::kInitialState;
    }

    const TDispatch *fDispatch = nullptr;
    const TScanDispatch *fScanDispatch = nullptr;
    std::array<TKindAttribute, kMaxKinds> fKinds{};
    std::array<THighlighterAttributes *, kDefaultKinds> fDefaults{};
};

} // namespace tarvel
