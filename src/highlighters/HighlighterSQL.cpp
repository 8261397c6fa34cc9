/*
 * Highlights SQL for eleven dialects. The dialect decides the keyword lists, the bytes that
 * continue a word, and the bytes that open comments, strings, variables and delimited identifiers.
 * RebuildKeywords refills the keyword table whenever the dialect or the table names change. It
 * also records in fKindsInUse which kinds can occur, so KindAttribute hides the rest, and it
 * notifies listeners. ScanToken resumes a block comment or string that the previous line left open
 * in fRange, and otherwise dispatches on the token's first byte. The dialect and one help file per
 * dialect are read from and written to ini settings.
 */
#include "highlighters/HighlighterSQL.h"
#include "highlighters/HighlighterSQLWords.h"

#include "highlight/Scanners.h"
#include "settings/IniFile.h"

#include <iterator>
#include <stdexcept>

namespace tarvel {

namespace {

using TSQL = TSQLHighlighter;

// Ini section and key for the dialect number; help files go in their own section, keyed by
// dialect.
constexpr const char *kSectionSQL = "SQL";
constexpr const char *kKeyDialect = "Dialect";
constexpr const char *kSectionHelpFiles = "HelpFiles";

// Caption is for display; Key names the dialect in ini keys and in SettingsName.
struct TDialectName {
    const char *Caption;
    const char *Key;
};

// By dialect value.
constexpr TDialectName kDialectNames[kSQLDialectCount] = {
    {"Standard", "Standard"},   {"Interbase 6", "Interbase"}, {"MSSQL 7", "MSSQL7"},
    {"MySQL", "MySQL"},         {"Oracle", "Oracle"},         {"Sybase", "Sybase"},
    {"Ingres", "Ingres"},       {"MSSQL 2000", "MSSQL2000"},  {"PostgreSQL", "Postgres"},
    {"Informix", "Informix"},   {"MSSQL 2005", "MSSQL2005"},
};

// '#' and '$' continue a word in every dialect, as in a$b, though only letters and '_' start one.
constexpr TCharSet kWordCharsPlain = TCharSet::FromPattern("#$0-9A-Z_a-z");
// The MS SQL dialects: @ continues a word, so @@ROWCOUNT and @a@b are whole.
constexpr TCharSet kWordCharsMSSQL = kWordCharsPlain | TCharSet::FromPattern("@");
// Byte tables for the two sets; fWordChars points at one of them, chosen in RebuildKeywords.
constexpr TCharTable kWordTablePlain(kWordCharsPlain);
constexpr TCharTable kWordTableMSSQL(kWordCharsMSSQL);

constexpr TCharSet kDigits = TCharSet::FromPattern("0-9");

} // namespace

const char *TSQLHighlighter::DialectCaption(TSQLDialect dialect)
{
    // The dialect must be below kSQLDialectCount, as it indexes the table directly.
    return kDialectNames[dialect].Caption;
}

const char *TSQLHighlighter::DialectKey(TSQLDialect dialect)
{
    return kDialectNames[dialect].Key;
}

TSQLHighlighter::TDispatch TSQLHighlighter::BuildDispatch()
{
    // The broad symbol row comes first, so the later and more specific rows replace it for their
    // bytes, letters and digits included.
    TDispatch d;
    // Printable ASCII that no other row names is a one-character symbol;
    // $ \ DEL and every non-ASCII character stay unrecognised.
    d.Set<&TSQL::SymbolProc>(TCharSet::Range(33, 126) - TCharSet::FromPattern("$\\"))
        .Set<&TSQL::StringProc>('\'')
        .Set<&TSQL::DoubleQuoteProc>('"')
        .Set<&TSQL::HashProc>('#')
        .Set<&TSQL::MinusProc>('-')
        .Set<&TSQL::SlashProc>('/')
        .Set<&TSQL::NumberProc>(kDigits)
        .Set<&TSQL::VariableProc>(":@")
        .Set<&TSQL::BracketProc>('[')
        .Set<&TSQL::BackquoteProc>('`')
        .Set<&TSQL::IdentProc>(TCharSet::FromPattern("A-Z_a-z"))
        .Set<&TSQL::SymbolOrAssignProc>("!%*^")
        .Set<&TSQL::AndProc>('&')
        .Set<&TSQL::PlusProc>('+')
        .Set<&TSQL::OrProc>('|')
        .Set<&TSQL::LowerProc>('<')
        .Set<&TSQL::EqualProc>('=')
        .Set<&TSQL::GreaterProc>('>')
        .Set<&TSQL::BraceOpenProc>('{');
    return d;
}

TSQLHighlighter::TSQLHighlighter()
{
    CommentAttri = AddAttribute("Comment", clNone, clNone, fsItalic);
    ConditionalCommentAttri = AddAttribute("Conditional Comment", clNone, clNone, fsItalic);
    DataTypeAttri = AddAttribute("Data Type", clNone, clNone, fsBold);
    DefaultPackageAttri = AddAttribute("Default Packages", clNone, clNone, fsBold);
    DelimitedIdentifierAttri = AddAttribute("Delimited Identifier");
    ExceptionAttri = AddAttribute("Exception", clNone, clNone, fsItalic);
    FunctionAttri = AddAttribute("Function", clNone, clNone, fsBold);
    IdentifierAttri = AddAttribute("Identifier");
    KeyAttri = AddAttribute("Reserved Word", clNone, clNone, fsBold);
    NumberAttri = AddAttribute("Number");
    PLSQLAttri = AddAttribute("PL/SQL Reserved Word", clNone, clNone, fsBold);
    SpaceAttri = AddAttribute("Space");
    SQLPlusAttri = AddAttribute("SQL*Plus Command", clNone, clNone, fsBold);
    StringAttri = AddAttribute("String");
    SymbolAttri = AddAttribute("Symbol");
    TableNameAttri = AddAttribute("Table Name");
    VariableAttri = AddAttribute("Variable");
    BindAttributes();
    // tkUnknown is shown with the Identifier attribute.
    BindKinds({{tkComment, "Comment"},
               {tkDatatype, "Data Type"},
               {tkDefaultPackage, "Default Packages"},
               {tkException, "Exception"},
               {tkFunction, "Function"},
               {tkIdentifier, "Identifier"},
               {tkKey, "Reserved Word"},
               {tkNumber, "Number"},
               {tkSpace, "Space"},
               {tkPLSQL, "PL/SQL Reserved Word"},
               {tkSQLPlus, "SQL*Plus Command"},
               {tkString, "String"},
               {tkSymbol, "Symbol"},
               {tkTableName, "Table Name"},
               {tkUnknown, "Identifier"},
               {tkVariable, "Variable"},
               {tkConditionalComment, "Conditional Comment"},
               {tkDelimitedIdentifier, "Delimited Identifier"}});
    BindDefaults({{dakComment, "Comment"}, {dakIdentifier, "Identifier"}, {dakKeyword, "Reserved Word"},
                  {dakString, "String"}, {dakWhitespace, "Space"}, {dakSymbol, "Symbol"}});
    // Built by the first construction and shared by later instances.
    static const TDispatch dispatch = BuildDispatch();
    UseDispatch(dispatch);
    // Fills the keyword table and sets fWordChars, which ScanWord dereferences, so this must run
    // before any scan.
    RebuildKeywords();
    // rsUnknown means no comment or string is open.
    fRange = rsUnknown;
    SetDefaultFilter(kBuiltInFilter);
}

bool TSQLHighlighter::FilterIsCustom() const
{
    return DefaultFilter() != kBuiltInFilter;
}

bool TSQLHighlighter::IsMSSQL() const
{
    // Only these three dialects read '@' as a word byte and '[' as the opener of a delimited
    // identifier.
    return fDialect == sqlMSSQL7 || fDialect == sqlMSSQL2K || fDialect == sqlMSSQL2005;
}

// RebuildKeywords splits the word lists with this set, so it decides which bytes a keyword may
// hold: Oracle adds '#' and '$', and the MS SQL dialects add '@'.
TCharSet TSQLHighlighter::IdentifierCharacters() const
{
    // Every non-ASCII byte belongs to a word, so a word never ends inside a
    // UTF-8 character.
    TCharSet set = TCharSet::FromPattern("0-9A-Z_a-z") | TCharSet::Range(128, 255);
    if (IsMSSQL())
        set.Add('@');
    if (fDialect == sqlOracle)
        set.AddChars("#$");
    return set;
}

void TSQLHighlighter::SetSQLDialect(TSQLDialect value)
{
    // An out-of-range value, or the current dialect, is ignored, so no rebuild and no change
    // notice follow.
    if (value == fDialect || value < sqlStandard || value >= kSQLDialectCount)
        return;
    fDialect = value;
    RebuildKeywords();
}

void TSQLHighlighter::SetTableNames(std::vector<std::string> names)
{
    fTableNames = std::move(names);
    // Always rebuilds; a name gets the Table Name kind unless a dialect list already holds it.
    RebuildKeywords();
}

void TSQLHighlighter::RebuildKeywords()
{
    fKeywords.Clear();
    fWordChars = IsMSSQL() ? &kWordTableMSSQL : &kWordTablePlain;
    TCharSet cutAt = IdentifierCharacters();
    // So that "end-exec" stays one word.
    if (fDialect == sqlStandard)
        cutAt.Add('-');
    const TSQLDialectLists &lists = kSQLDialectLists[fDialect];
    for (std::size_t i = 0; i < lists.Count; ++i) {
        const TSQLWordList &list = lists.Lists[i];
        std::string_view text = list.Words;
        std::size_t pos = 0;
        // Each list is cut into runs of cutAt bytes, and any other byte separates words, so
        // outside the standard dialect "end-exec" is two words, end and exec.
        while (pos < text.size()) {
            while (pos < text.size() && !cutAt.Contains(static_cast<unsigned char>(text[pos])))
                ++pos;
            std::size_t end = pos;
            while (end < text.size() && cutAt.Contains(static_cast<unsigned char>(text[end])))
                ++end;
            // A word listed twice within one dialect's lists throws, unlike a table name that
            // repeats a keyword.
            if (end > pos && !fKeywords.Add(text.substr(pos, end - pos), list.Kind))
                throw std::logic_error("Keyword \"" + std::string(text.substr(pos, end - pos))
                                       + "\" already in list");
            pos = end;
        }
    }
    for (const std::string &name : fTableNames)
        fKeywords.Add(name, tkTableName); // a name already known keeps its kind

    // One bit for each kind that can occur: the kinds of listed words, the kinds any scan can
    // give, and one kind that depends on the dialect. 1u << kind requires every kind to stay below
    // 32.
    fKindsInUse = 0;
    for (std::string_view word : fKeywords.Words())
        fKindsInUse |= 1u << fKeywords.Find(word);
    for (int kind : {tkComment, tkIdentifier, tkNumber, tkSpace, tkString, tkSymbol, tkUnknown,
                     tkDelimitedIdentifier})
        fKindsInUse |= 1u << kind;
    if (fDialect == sqlMySQL || fDialect == sqlInformix)
        fKindsInUse |= 1u << tkConditionalComment;
    else
        fKindsInUse |= 1u << tkVariable; // MySQL and Informix read : and @ as symbols
    // Sent from the constructor too, and after every change of dialect or table names.
    NotifyChange(this);
}

THighlighterAttributes *TSQLHighlighter::KindAttribute(int kind) const
{
    // A kind outside 0 to kKindCount - 1, or one never produced, gets nullptr; with no table names
    // and no list word of that kind, Table Name is hidden.
    return kind >= 0 && kind < kKindCount && (fKindsInUse >> kind & 1u) ? TLexer::KindAttribute(kind) : nullptr;
}

std::size_t TSQLHighlighter::KeywordCount(int kind) const
{
    // Linear in the table size: each word is looked up again to count its kind.
    std::size_t n = 0;
    for (std::string_view word : fKeywords.Words())
        n += fKeywords.Find(word) == kind;
    return n;
}

bool TSQLHighlighter::IsKeyword(std::string_view word) const
{
    // Table names, comment words and identifiers do not count as keywords.
    switch (fKeywords.Find(word)) {
    case tkDatatype:
    case tkDefaultPackage:
    case tkException:
    case tkFunction:
    case tkKey:
    case tkPLSQL: return true;
    default: return false;
    }
}

// --- settings ---------------------------------------------------------------

void TSQLHighlighter::ReadExtraSettings(const TIniFile &ini)
{
    // A missing key means the standard dialect; a value that names no
    // dialect (out of range, or no number at all) is ignored.
    int dialect = sqlStandard;
    // Example: Dialect=4 selects Oracle. Dialect=abc sets -1, and Dialect=99 fails the range test,
    // so both leave the dialect as it was. A missing key resets it to standard.
    if (ini.ValueExists(kSectionSQL, kKeyDialect)
        && !TIniFile::ParseInteger(ini.ReadString(kSectionSQL, kKeyDialect, ""), dialect))
        dialect = -1;
    if (dialect >= 0 && dialect < kSQLDialectCount)
        SetSQLDialect(static_cast<TSQLDialect>(dialect));
    // Every dialect's help file is read again, and a missing key gives an empty path.
    for (int d = 0; d < kSQLDialectCount; ++d)
        fHelpFiles[std::size_t(d)] = ini.ReadString(kSectionHelpFiles, kDialectNames[d].Key, "");
}

void TSQLHighlighter::WriteExtraSettings(TIniFile &ini) const
{
    // Written as its number, in kDialectNames order, which ReadExtraSettings expects.
    ini.WriteInteger(kSectionSQL, kKeyDialect, fDialect);
    for (int d = 0; d < kSQLDialectCount; ++d)
        ini.WriteString(kSectionHelpFiles, kDialectNames[d].Key, fHelpFiles[std::size_t(d)]);
}

std::string TSQLHighlighter::SettingsName() const
{
    // The dialect key is appended, so with Oracle the name ends in _Oracle.
    return Name() + "_" + kDialectNames[fDialect].Key;
}

std::string TSQLHighlighter::HelpFile() const
{
    // Each dialect has its own help file, so switching the dialect switches the file returned.
    return fHelpFiles[std::size_t(fDialect)];
}

void TSQLHighlighter::SetHelpFile(const std::string &value)
{
    fHelpFiles[std::size_t(fDialect)] = value;
}

void TSQLHighlighter::Assign(const TCustomHighlighter &source)
{
    TCustomHighlighter::Assign(source);
    // Base settings first, then the dialect when the source is an SQL highlighter; SetSQLDialect
    // rebuilds the keywords only if that dialect differs.
    if (const auto *sql = dynamic_cast<const TSQLHighlighter *>(&source))
        SetSQLDialect(sql->SQLDialect());
}

std::string TSQLHighlighter::SampleSource() const
{
    std::string sample = "-- Syntax highlighting\n"
                         "/* a block comment\n"
                         "   over two lines */\n"
                         "SELECT e.name AS \"Full Name\", CAST(e.salary AS DECIMAL(10, 2)), LENGTH(e.name),\n"
                         "       COUNT(*), 'It''s a string ' || 'over\n"
                         "two lines'\n"
                         "  FROM employees e\n"
                         " WHERE e.salary >= 1000.50 AND e.dept_id <> $1\n"
                         " GROUP BY e.name;\n";
    // Shared SQL first, then lines for the dialect's own syntax; the MS SQL dialects share theirs,
    // and the default branch covers the other dialects.
    switch (fDialect) {
    case sqlMSSQL7:
    case sqlMSSQL2K:
    case sqlMSSQL2005:
        sample += "DECLARE @Count int\n"
                  "SELECT @Count = @@ROWCOUNT FROM [Order Details]\n";
        break;
    case sqlMySQL:
        sample += "# a hash comment\n"
                  "/*!40101 SET NAMES utf8\n"
                  "   for servers from 4.1 on */;\n"
                  "SELECT `key`, 'It\\'s' FROM t;\n";
        break;
    case sqlOracle:
        sample += "REM a remark\n"
                  "SET SERVEROUTPUT ON\n"
                  "BEGIN\n"
                  "  SELECT ename INTO :name FROM emp WHERE deptno = 10;\n"
                  "EXCEPTION WHEN NO_DATA_FOUND THEN DBMS_OUTPUT.PUT_LINE('none');\n"
                  "END;\n";
        break;
    case sqlPostgres:
        sample += "EXCEPTION WHEN division_by_zero THEN RETURN @b;\n";
        break;
    case sqlInformix:
        sample += "{ a comment in braces\n"
                  "  over two lines }\n"
                  "LET total = total / 2;\n";
        break;
    default:
        sample += "UPDATE t SET a = :a WHERE b = @b;\n";
        break;
    }
    return sample;
}

// --- token protocol ---------------------------------------------------------

void TSQLHighlighter::ScanToken()
{
    // rsComment and rsConditionalComment continue a block comment, and rsString a quoted string,
    // from fRun, the line's start when the state came from the line before.
    switch (fRange) {
    case rsComment:
    case rsConditionalComment: CommentBodyProc(); break;
    case rsString: StringBodyProc(fRun); break;
    default: Dispatch(); break;
    }
}

// --- scanners ---------------------------------------------------------------

void TSQLHighlighter::IdentProc()
{
    // Reached only for letters and '_'; ScanWord is shared with the @@ names of MS SQL.
    ScanWord(fRun);
}

void TSQLHighlighter::ScanWord(std::size_t start)
{
    const TCharTable &wordChars = *fWordChars;
    // Letters, digits and _ sixteen at a time; # $ @ are rare.
    std::size_t end = lex::SkipWordChars(LineView(), start);
    // Example in MS SQL: @@ROWCOUNT starts at '@', where SkipWordChars stops. Each '@' is stepped
    // over here, and the letters after it are skipped in bulk.
    while (wordChars.Contains(At(end)))
        end = lex::SkipWordChars(LineView(), end + 1);
    // A word not in the table is an identifier.
    fTokenKind = fKeywords.FindIn(LineView(), start, end, tkIdentifier);
    fRun = end;
    // REM and its abbreviations make the rest of the line a remark.
    if (fTokenKind == tkComment)
        fRun = lex::ToLineBreak(LineView(), fRun);
}

void TSQLHighlighter::NumberProc()
{
    fTokenKind = tkNumber;
    std::size_t run = fRun + 1;
    // Trace: in 1.5 the '.' is followed by 5, so the scan continues. In 1..5 it is followed by
    // '.', so the token is 1. 3-4 is one token, but in 1--x the number ends before the comment.
    for (;; ++run) {
        const unsigned char c = At(run);
        if (kDigits.Contains(c))
            continue;
        // 1..5 is a range, and 1--x a number before a comment.
        if ((c == '.' || c == '-') && At(run + 1) != c)
            continue;
        break;
    }
    fRun = run;
}

void TSQLHighlighter::MinusProc()
{
    // Two hyphens open a comment to the line end; a single one is a symbol.
    if (At(fRun + 1) == '-') {
        fTokenKind = tkComment;
        fRun = lex::ToLineBreak(LineView(), fRun + 2);
        return;
    }
    SymbolProc();
}

void TSQLHighlighter::SlashProc()
{
    // Informix comments use braces, so '/' is always a symbol there.
    if (fDialect == sqlInformix) {
        SymbolProc();
        return;
    }
    switch (At(fRun + 1)) {
    case '*':
        if (fDialect == sqlMySQL && At(fRun + 2) == '!') {
            fRange = rsConditionalComment;
            fTokenKind = tkConditionalComment;
        } else {
            fRange = rsComment;
            fTokenKind = tkComment;
        }
        {
            const lex::TScanEnd end = lex::ScanBlockComment(LineView(), fRun + 2, "*/");
            fRun = end.End;
            if (end.Stop == lex::TStop::Closed)
                fRange = rsUnknown;
        }
        break;
    case '=':
        fTokenKind = tkSymbol;
        // /= is one two-byte symbol.
        fRun += 2;
        break;
    default: SymbolProc(); break;
    }
}

void TSQLHighlighter::CommentBodyProc()
{
    // At a line break the open state is kept and only the break is returned, so the next line
    // resumes the comment.
    if (LineBreakAt(fRun)) {
        LineBreakProc();
        return;
    }
    fTokenKind = fRange == rsConditionalComment ? tkConditionalComment : tkComment;
    const lex::TScanEnd end = lex::ScanBlockComment(LineView(), fRun, fDialect == sqlInformix ? "}" : "*/");
    fRun = end.End;
    if (end.Stop == lex::TStop::Closed)
        fRange = rsUnknown;
}

void TSQLHighlighter::HashProc()
{
    // In MySQL '#' starts a comment that includes the '#' itself; elsewhere it is one unknown
    // byte.
    if (fDialect == sqlMySQL) {
        fTokenKind = tkComment;
        fRun = lex::ToLineBreak(LineView(), fRun);
        return;
    }
    UnknownProc();
}

void TSQLHighlighter::StringProc()
{
    // Starts past the opening quote, so that quote is not taken as the closing one.
    StringBodyProc(fRun + 1);
}

// From `from` (past the opening quote, or the line's start when the string
// goes on from the line before) to the closing quote or the line's end.
void TSQLHighlighter::StringBodyProc(std::size_t from)
{
    if (LineBreakAt(fRun)) {
        LineBreakProc();
        return;
    }
    fTokenKind = tkString;
    // Set before scanning so a string still open at the line end carries to the next line; a
    // closing quote resets it.
    fRange = rsString;
    // In MySQL a quote after an odd run of backslashes is text; the run is
    // counted within the line, so 'a\\' ends at its second quote.
    const bool escapes = fDialect == sqlMySQL;
    std::size_t backslashes = 0;
    for (std::size_t i = from;; ++i) {
        const unsigned char c = At(i);
        if (lex::IsLineBreak(c)) {
            fRun = i;
            return;
        }
        // Example: 'It''s' closes at its second quote, and the third quote opens a new string
        // token, so the two look like one string. In MySQL, 'It\'s' has one backslash before its
        // quote, so the string stays open there.
        if (c == '\'' && !(escapes && backslashes % 2)) {
            fRun = i + 1;
            fRange = rsUnknown;
            return;
        }
        // Any other byte resets the run, so only backslashes directly before a quote count.
        backslashes = c == '\\' ? backslashes + 1 : 0;
    }
}

void TSQLHighlighter::DoubleQuoteProc()
{
    fTokenKind = tkDelimitedIdentifier;
    // A doubled quote stays inside, so "a""b" is one token; it never spans lines, since no line
    // state is set.
    fRun = lex::ScanQuoted(LineView(), fRun, '"', lex::TEscape::Doubled).End;
}

void TSQLHighlighter::BracketProc()
{
    if (!IsMSSQL()) {
        SymbolProc();
        return;
    }
    fTokenKind = tkDelimitedIdentifier;
    // [Order Details] is one token, and ]] stands for a literal bracket.
    fRun = lex::ScanQuoted(LineView(), fRun, ']', lex::TEscape::Doubled).End;
}

void TSQLHighlighter::BackquoteProc()
{
    if (fDialect != sqlMySQL) {
        // Outside MySQL a backquote is one unknown byte.
        UnknownProc();
        return;
    }
    fTokenKind = tkDelimitedIdentifier;
    fRun = lex::ScanQuoted(LineView(), fRun, '`', lex::TEscape::Doubled).End;
}

void TSQLHighlighter::VariableProc()
{
    const unsigned char c = At(fRun);
    if (c == '@' && At(fRun + 1) == '@' && IsMSSQL()) {
        // The global variables are in the function lists.
        ScanWord(fRun);
        return;
    }
    // '@' is a symbol in MySQL, Oracle and Informix and a variable elsewhere. ':' is a variable
    // only in Oracle and Ingres, so :name in Oracle is one Variable token.
    const bool symbol = c == '@'
        ? fDialect == sqlMySQL || fDialect == sqlOracle || fDialect == sqlInformix
        : fDialect != sqlOracle && fDialect != sqlIngres;
    if (symbol) {
        SymbolProc();
        return;
    }
    fTokenKind = tkVariable;
    // The name runs over the dialect's word bytes; a bare @ or : is a one-byte variable.
    fRun = SkipWhile(fRun + 1, *fWordChars);
}

void TSQLHighlighter::BraceOpenProc()
{
    if (fDialect != sqlInformix) {
        SymbolProc();
        return;
    }
    // An Informix comment in braces; its body is the same token.
    fRange = rsConditionalComment;
    fTokenKind = tkConditionalComment;
    ++fRun;
    // If '{' ends the line, the token is just the brace and the next line resumes the comment;
    // otherwise the body is scanned into the same token.
    if (!LineBreakAt(fRun))
        CommentBodyProc();
}

void TSQLHighlighter::SymbolProc()
{
    fTokenKind = tkSymbol;
    ++fRun;
}

void TSQLHighlighter::SymbolOrAssignProc()
{
    fTokenKind = tkSymbol;
    // !=, %=, *= and ^= are two-byte symbols.
    fRun += At(fRun + 1) == '=' ? 2 : 1;
}

void TSQLHighlighter::AndProc()
{
    fTokenKind = tkSymbol;
    const unsigned char next = At(fRun + 1);
    // && and &= are two-byte symbols.
    fRun += next == '&' || next == '=' ? 2 : 1;
}

void TSQLHighlighter::PlusProc()
{
    fTokenKind = tkSymbol;
    const unsigned char next = At(fRun + 1);
    fRun += next == '+' || next == '=' ? 2 : 1;
}

void TSQLHighlighter::OrProc()
{
    fTokenKind = tkSymbol;
    const unsigned char next = At(fRun + 1);
    fRun += next == '|' || next == '=' ? 2 : 1;
}

void TSQLHighlighter::LowerProc()
{
    fTokenKind = tkSymbol;
    const unsigned char next = At(fRun + 1);
    // Trace: <= and << take two bytes and <<= three. <> is '<' and then '>', two one-byte symbols.
    if (next == '=')
        fRun += 2;
    else if (next == '<')
        fRun += At(fRun + 2) == '=' ? 3 : 2;
    else
        ++fRun;
}

void TSQLHighlighter::EqualProc()
{
    fTokenKind = tkSymbol;
    const unsigned char next = At(fRun + 1);
    // == and => are two-byte symbols.
    fRun += next == '=' || next == '>' ? 2 : 1;
}

void TSQLHighlighter::GreaterProc()
{
    fTokenKind = tkSymbol;
    const unsigned char next = At(fRun + 1);
    // >= and >> are two bytes; >>= is >> followed by a separate =.
    fRun += next == '=' || next == '>' ? 2 : 1;
}

} // namespace tarvel
