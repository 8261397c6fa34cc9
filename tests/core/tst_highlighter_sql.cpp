/*
 * Checks how the SQL highlighter splits lines into tokens and how it handles its settings, dialect
 * by dialect. Single lines go through scan, which prints each token as "kind(text)". Multi-line
 * cases go through scanLines, which carries each line's end state into the next line and prints
 * that state after "=>". Other slots pin word-list sizes, check the sample source, keyword lookup,
 * table names, change notifications, INI settings, per-dialect help files, Assign and fixed
 * identity values. Each slot builds its own highlighter, so no test depends on another.
 */
#include "highlighters/HighlighterSQL.h"
#include "highlight/TokenDump.h"
#include "settings/IniFile.h"

#include <QtTest>

#include <set>
#include <string>
#include <vector>

using namespace tarvel;
using Sql = TSQLHighlighter;

// Registers TSQLDialect as a Qt meta-type so it can be a QTest data column read back with QFETCH.
Q_DECLARE_METATYPE(TSQLDialect)

namespace {

// Turns a token kind number into the label used in the expected strings. The kind is used directly
// as the array index, so the labels must stay in kind order. Any kind outside 0 to kKindCount-1
// gives "?" instead of reading past the array, so a kind without a label shows up as "?" in a
// failing comparison.
const char *kindName(int kind)
{
    // The data tables compare against these exact spellings, so renaming a label means editing
    // every expected string that uses it.
    static const char *const names[] = {"comment", "type",  "package", "exception", "function", "ident", "key",
                                        "eol",     "number", "space",  "plsql",     "plus",     "string", "symbol",
                                        "table",   "unknown", "var",   "cond",      "delim"};
    return kind >= 0 && kind < Sql::kKindCount ? names[kind] : "?";
}

// One line as "kind(text) kind(text) ...", scanned from the given state.
std::string scan(Sql &hl, std::string_view line, TLineState state = Sql::rsUnknown)
{
    // The state is set before StartLine so the line is scanned from inside whatever open construct
    // it names. Calls that pass no state use rsUnknown.
    hl.SetLineState(state);
    hl.StartLine(line, 0);
    std::string out;
    // Tokens are joined by single spaces with none at the ends, so a line that yields no tokens
    // gives an empty string.
    while (!hl.AtLineEnd()) {
        if (!out.empty())
            out += ' ';
        out += kindName(hl.TokenKind());
        out += '(';
        // The token text is appended as it is, so spaces and line-break bytes such as "\r\n"
        // appear inside the parentheses.
        out += hl.TokenView();
        out += ')';
        hl.NextToken();
    }
    return out;
}

// Several lines, each as its tokens followed by " =>state".
std::string scanLines(Sql &hl, const std::vector<std::string> &lines)
{
    std::string out;
    // The state is reset once, before the first line. After that each line starts from the state
    // the previous line left, the way an editor carries state down a document.
    hl.ResetLineState();
    for (const std::string &line : lines) {
        // scan sets the state it is given again before StartLine, so passing the current LineState
        // continues exactly where the previous line stopped.
        out += scan(hl, line, hl.LineState());
        // The end state is printed as a decimal number. Every input line gets its own " =>state"
        // entry and newline, even an empty one.
        out += " =>" + std::to_string(hl.LineState()) + "\n";
    }
    return out;
}

// Copies both views into QByteArrays with their explicit lengths, so every byte is kept, including
// non-ASCII ones.
void row(const char *name, TSQLDialect dialect, std::string_view line, std::string_view tokens)
{
    QTest::newRow(name) << dialect << QByteArray(line.data(), qsizetype(line.size()))
                        << QByteArray(tokens.data(), qsizetype(tokens.size()));
}

// Records the sender of each change notification in call order. A test can then check both how
// many notifications fired and that each came from the highlighter itself.
struct TNotifications {
    std::vector<TPersistent *> senders;
    // Static so it can be registered as a plain function pointer; the void context is the
    // TNotifications given to AddChangeListener, cast back here.
    static void Record(void *context, TPersistent *sender)
    {
        static_cast<TNotifications *>(context)->senders.push_back(sender);
    }
};

} // namespace

class TestHighlighterSql : public QObject {
    Q_OBJECT
private slots:
    // Each row names a dialect, one line, and the tokens expected when that line is scanned from
    // the default state.
    void singleLines_data()
    {
        QTest::addColumn<TSQLDialect>("dialect");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("tokens");
        // Keywords in any letter case, whole words only
        row("keyword cases", sqlStandard, "select SELECT Select", "key(select) space( ) key(SELECT) space( ) key(Select)");
        // Keywords match whole words only: "selected" begins with "select" but stays an
        // identifier.
        row("keyword prefix", sqlStandard, "selected", "ident(selected)");
        // The digit belongs to the word, so "float4" and "float8" match listed types while
        // "float5" is unlisted and stays an identifier.
        row("digit tells apart", sqlPostgres, "float4 float8 float5", "type(float4) space( ) type(float8) space( ) ident(float5)");
        row("hash and dollar in words", sqlStandard, "a#b$c", "ident(a#b$c)");
        // Words end at '-', so a hyphenated list entry can never match; "end-exec" comes out as
        // two keywords around a symbol.
        row("hyphenated entry never a word", sqlStandard, "end-exec", "key(end) symbol(-) key(exec)");
        // Numbers
        row("decimal", sqlStandard, "3.14", "number(3.14)");
        // A minus right after a digit continues the number, so "1-2" is one number token. The next
        // rows show that "--" still starts a comment after a number.
        row("minus inside", sqlStandard, "1-2", "number(1-2)");
        // A second dot ends the number, so "1..5" gives two numbers with two single-dot symbols
        // between them.
        row("range", sqlStandard, "1..5", "number(1) symbol(.) symbol(.) number(5)");
        row("comment after number", sqlStandard, "1--x", "number(1) comment(--x)");
        row("comment after minus", sqlStandard, "1---x", "number(1) comment(---x)");
        row("number then word", sqlStandard, "2a", "number(2) ident(a)");
        // Symbols take their longest form; <> stays two
        row("not equal", sqlStandard, "<>", "symbol(<) symbol(>)");
        // Longest match first: "<<=" is taken, then "<<<=" leaves the longest form "<<" followed
        // by "<=".
        row("shift assign", sqlStandard, "<<=<<<=", "symbol(<<=) symbol(<<) symbol(<=)");
        row("pairs", sqlStandard, "&&&=||++==>=>>!=%=*=^=/=",
            "symbol(&&) symbol(&=) symbol(||) symbol(++) symbol(==) symbol(>=) symbol(>>) symbol(!=) symbol(%=) "
            "symbol(*=) symbol(^=) symbol(/=)");
        row("arrow", sqlStandard, "=>", "symbol(=>)");
        row("lone minus", sqlStandard, "a-b", "ident(a) symbol(-) ident(b)");
        // Strings: outside MySQL a doubled quote splits the string
        row("doubled quote", sqlStandard, "'It''s'", "string('It') string('s')");
        // A backslash has no escaping role here, so the quote right after it closes the string.
        row("backslash plain", sqlStandard, "'a\\' x", "string('a\\') space( ) ident(x)");
        // Double quotes give a delimited name, and inside it a doubled double quote stays in one
        // token, unlike single-quoted strings.
        row("double quoted", sqlStandard, "\"a\"\"b\" x", "delim(\"a\"\"b\") space( ) ident(x)");
        // A delimited name left open runs to the end of the line.
        row("double quoted open", sqlStandard, "\"a b", "delim(\"a b)");
        // Unrecognised characters, one whole UTF-8 character each
        row("hash", sqlStandard, "#", "unknown(#)");
        row("dollar backslash", sqlStandard, "$\\", "unknown($) unknown(\\)");
        // Each multi-byte UTF-8 character becomes one unknown token and is never split into single
        // bytes.
        row("utf8", sqlStandard, "\xd0\xb6\xe2\x82\xac", "unknown(\xd0\xb6) unknown(\xe2\x82\xac)");
        row("word before utf8", sqlStandard, "ab\xc3\xa9", "ident(ab) unknown(\xc3\xa9)");
        // A cut-short sequence is not a whole character, so each of its bytes becomes its own
        // unknown token.
        row("cut sequence", sqlStandard, "\xe2\x82", "unknown(\xe2) unknown(\x82)");
        row("backquote", sqlStandard, "`x`", "unknown(`) ident(x) unknown(`)");
        row("bracket", sqlStandard, "[x]", "symbol([) ident(x) symbol(])");
        row("brace", sqlStandard, "{x}", "symbol({) ident(x) symbol(})");
        // Variables
        row("colon symbol", sqlStandard, ":x", "symbol(:) ident(x)");
        // In the standard dialect '@' starts a variable while ":x" is a symbol and a name; Ingres,
        // like Oracle further down, reads ":x" as a variable.
        row("at variable", sqlStandard, "@x", "var(@x)");
        row("ingres colon", sqlIngres, ":x", "var(:x)");
        // MS SQL
        row("global", sqlMSSQL2K, "@@ROWCOUNT", "function(@@ROWCOUNT)");
        row("unknown global", sqlMSSQL2K, "@@NOSUCH", "ident(@@NOSUCH)");
        row("local", sqlMSSQL2K, "@Name", "var(@Name)");
        row("brackets", sqlMSSQL2K, "[Order Details]", "delim([Order Details])");
        // Inside MS SQL brackets, "]]" stands for one bracket and does not close the name.
        row("doubled bracket", sqlMSSQL2K, "[a]]b] x", "delim([a]]b]) space( ) ident(x)");
        row("open bracket", sqlMSSQL2K, "[a b", "delim([a b)");
        row("mssql hash", sqlMSSQL2K, "#", "unknown(#)");
        // Type lookup ignores letter case, so the upper-case spelling still matches.
        row("lower-case type", sqlMSSQL2K, "NVARCHAR", "type(NVARCHAR)");
        row("2005 xml", sqlMSSQL2005, "xml", "type(xml)");
        // "xml" is a type in MS SQL 2005 but not in MS SQL 7.
        row("7 has no xml", sqlMSSQL7, "xml", "ident(xml)");
        // MySQL
        row("hash comment", sqlMySQL, "a # b", "ident(a) space( ) comment(# b)");
        row("backquoted", sqlMySQL, "`a``b` x", "delim(`a``b`) space( ) ident(x)");
        // MySQL treats a backslash as an escape, so "\'" does not end the string.
        row("escaped quote", sqlMySQL, "'It\\'s' x", "string('It\\'s') space( ) ident(x)");
        row("escaped backslash", sqlMySQL, "'a\\\\' x", "string('a\\\\') space( ) ident(x)");
        // Three backslashes before the quote: the first two escape each other and the third
        // escapes the quote, so the string goes on. With an even run, as in the row above, the
        // quote closes the string.
        row("odd run", sqlMySQL, "'a\\\\\\'b' x", "string('a\\\\\\'b') space( ) ident(x)");
        // Even in MySQL a doubled quote splits the string into two tokens.
        row("doubled quote mysql", sqlMySQL, "'It''s'", "string('It') string('s')");
        row("conditional", sqlMySQL, "/*!40101 SET x */;", "cond(/*!40101 SET x */) symbol(;)");
        row("plain comment", sqlMySQL, "/* x */", "comment(/* x */)");
        // MySQL gives '@' no variable meaning, so it is a symbol followed by an identifier.
        row("mysql at", sqlMySQL, "@x", "symbol(@) ident(x)");
        // Oracle
        row("remark", sqlOracle, "REMARK text; select", "comment(REMARK text; select)");
        // Shortened forms starting from "rem" also count, but the next row shows that a longer
        // word such as "REMARKS" does not.
        row("rem abbreviation", sqlOracle, "rema x", "comment(rema x)");
        row("rem prefix only", sqlOracle, "REMARKS", "ident(REMARKS)");
        row("bind", sqlOracle, ":x", "var(:x)");
        row("oracle at", sqlOracle, "@", "symbol(@)");
        // Oracle keeps separate lists for the plus, package, exception and plsql kinds, and each
        // word is reported with its own list's kind.
        row("sqlplus", sqlOracle, "AQ$_AGENT", "plus(AQ$_AGENT)");
        row("package", sqlOracle, "DBMS_OUTPUT", "package(DBMS_OUTPUT)");
        row("exception", sqlOracle, "ZERO_DIVIDE", "exception(ZERO_DIVIDE)");
        row("plsql", sqlOracle, "elsif", "plsql(elsif)");
        // Informix
        row("brace comment", sqlInformix, "{ a } b", "cond({ a }) space( ) ident(b)");
        row("empty braces", sqlInformix, "{}", "cond({})");
        row("no block comment", sqlInformix, "/*", "symbol(/) symbol(*)");
        row("informix plsql", sqlInformix, "FOREACH", "plsql(FOREACH)");
    }
    // Scans the row's line with a fresh highlighter set to the row's dialect, using the
    // QByteArray's size so every byte is kept.
    void singleLines()
    {
        QFETCH(TSQLDialect, dialect);
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, tokens);
        Sql hl;
        hl.SetSQLDialect(dialect);
        QCOMPARE(QByteArray::fromStdString(scan(hl, std::string_view(line.constData(), std::size_t(line.size())))),
                 tokens);
    }

    // Each row lists lines scanned in order with the state carried between them. The expected text
    // holds every line's tokens followed by its end state.
    void lineStates_data()
    {
        QTest::addColumn<TSQLDialect>("dialect");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("expected");
        QTest::newRow("block comment") << sqlStandard << QStringList{"a /* b", "", "c */ d", "/*/ x */"}
                                       << "ident(a) space( ) comment(/* b) =>1\n =>1\ncomment(c */) space( ) ident(d) =>0\n"
                                          "comment(/*/ x */) =>0\n";
        // A string left open carries over, and the next line is all string until a quote closes
        // it.
        QTest::newRow("string") << sqlStandard << QStringList{"x 'a", "b", "'c"}
                                << "ident(x) space( ) string('a) =>2\nstring(b) =>2\nstring(') ident(c) =>0\n";
        // In MySQL the backslash escape still works at the start of a continued string line.
        QTest::newRow("mysql escape on the next line") << sqlMySQL << QStringList{"'a", "\\'b' c"}
                                                       << "string('a) =>2\nstring(\\'b') space( ) ident(c) =>0\n";
        QTest::newRow("mysql conditional") << sqlMySQL << QStringList{"/*! a", "b */ c"}
                                           << "cond(/*! a) =>3\ncond(b */) space( ) ident(c) =>0\n";
        QTest::newRow("informix braces") << sqlInformix << QStringList{"{ a", "*/ b } c"}
                                         << "cond({ a) =>3\ncond(*/ b }) space( ) ident(c) =>0\n";
        // Delimited names never carry over: the line ends in state 0, and on the next line the
        // backquote opens a new name.
        QTest::newRow("delimited ends with the line") << sqlMySQL << QStringList{"`a", "b`"}
                                                      << "delim(`a) =>0\nident(b) delim(`) =>0\n";
    }
    // Converts the QStringList into std::string lines and compares the whole dump at once, so a
    // mismatch shows every line's tokens and states together.
    void lineStates()
    {
        QFETCH(TSQLDialect, dialect);
        QFETCH(QStringList, lines);
        QFETCH(QString, expected);
        Sql hl;
        hl.SetSQLDialect(dialect);
        std::vector<std::string> text;
        for (const QString &l : lines)
            text.push_back(l.toStdString());
        QCOMPARE(QString::fromStdString(scanLines(hl, text)), expected);
    }

    // An open comment or string goes on across line-break bytes embedded in one line. The break
    // bytes come out as space tokens, and an empty line leaves the carried state as it was.
    void lineBreaksInsideOpenConstructs()
    {
        Sql hl;
        QCOMPARE(scan(hl, "a\r\nb", Sql::rsComment), std::string("comment(a) space(\r\n) comment(b)"));
        QCOMPARE(scan(hl, "a\rb", Sql::rsString), std::string("string(a) space(\r) string(b)"));
        QCOMPARE(hl.LineState(), TLineState(Sql::rsString));
        QCOMPARE(scan(hl, "", Sql::rsString), std::string());
        QCOMPARE(hl.LineState(), TLineState(Sql::rsString));
    }

    // Pins the number of words in each dialect's list for each kind, so adding or dropping a word
    // shows up as a changed count.
    void dialectListSizes_data()
    {
        QTest::addColumn<TSQLDialect>("dialect");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("words");
        const struct {
            TSQLDialect dialect;
            int kind;
            int words;
        } sizes[] = {
            {sqlStandard, Sql::tkKey, 306},
            {sqlInterbase6, Sql::tkDatatype, 13}, {sqlInterbase6, Sql::tkFunction, 8}, {sqlInterbase6, Sql::tkKey, 251},
            {sqlMSSQL7, Sql::tkKey, 196}, {sqlMSSQL7, Sql::tkDatatype, 24}, {sqlMSSQL7, Sql::tkFunction, 140},
            {sqlMySQL, Sql::tkKey, 196}, {sqlMySQL, Sql::tkDatatype, 29}, {sqlMySQL, Sql::tkFunction, 150},
            {sqlOracle, Sql::tkKey, 617}, {sqlOracle, Sql::tkDatatype, 46}, {sqlOracle, Sql::tkException, 20},
            {sqlOracle, Sql::tkFunction, 371}, {sqlOracle, Sql::tkComment, 4}, {sqlOracle, Sql::tkDefaultPackage, 181},
            {sqlOracle, Sql::tkPLSQL, 163}, {sqlOracle, Sql::tkSQLPlus, 184},
            {sqlSybase, Sql::tkKey, 373},
            {sqlIngres, Sql::tkDatatype, 23}, {sqlIngres, Sql::tkKey, 315}, {sqlIngres, Sql::tkFunction, 102},
            {sqlMSSQL2K, Sql::tkKey, 169}, {sqlMSSQL2K, Sql::tkDatatype, 30}, {sqlMSSQL2K, Sql::tkFunction, 162},
            {sqlPostgres, Sql::tkKey, 467}, {sqlPostgres, Sql::tkFunction, 172}, {sqlPostgres, Sql::tkException, 178},
            {sqlPostgres, Sql::tkDatatype, 58},
            {sqlInformix, Sql::tkKey, 422}, {sqlInformix, Sql::tkDatatype, 34}, {sqlInformix, Sql::tkFunction, 73},
            {sqlInformix, Sql::tkPLSQL, 17},
            {sqlMSSQL2005, Sql::tkKey, 198}, {sqlMSSQL2005, Sql::tkDatatype, 31}, {sqlMSSQL2005, Sql::tkFunction, 173},
        };
        // Each row name joins the dialect caption and the kind label.
        for (const auto &s : sizes)
            QTest::addRow("%s %s", Sql::DialectCaption(s.dialect), kindName(s.kind)) << s.dialect << s.kind << s.words;
    }
    void dialectListSizes()
    {
        // Building a dialect also proves no word is in two of its lists.
        QFETCH(TSQLDialect, dialect);
        QFETCH(int, kind);
        QFETCH(int, words);
        Sql hl;
        hl.SetSQLDialect(dialect);
        // KeywordCount is cast to int to match the data column's type.
        QCOMPARE(int(hl.KeywordCount(kind)), words);
    }

    // For every dialect, scans its sample source with the state carried from line to line, and
    // records each token kind and each end state seen.
    void everyDialectSampleShowsItsKinds()
    {
        Sql hl;
        for (int d = 0; d < kSQLDialectCount; ++d) {
            hl.SetSQLDialect(TSQLDialect(d));
            std::set<int> seen;
            std::set<TLineState> states;
            hl.ResetLineState();
            ForEachLine(hl.SampleSource(), [&](std::string_view line, std::int64_t index) {
                // Sets the carried state again before StartLine, just as scan does.
                hl.SetLineState(hl.LineState());
                for (hl.StartLine(line, index); !hl.AtLineEnd(); hl.NextToken())
                    seen.insert(hl.TokenKind());
                states.insert(hl.LineState());
            });
            const QByteArray name = Sql::DialectCaption(TSQLDialect(d));
            // A kind that has an attribute must appear in the sample, and a kind with none must
            // never be produced, so the samples and attribute tables stay in step.
            for (int kind = 0; kind < Sql::kKindCount; ++kind) {
                if (hl.KindAttribute(kind))
                    QVERIFY2(seen.count(kind), name + ": no token of kind " + kindName(kind));
                else
                    QVERIFY2(!seen.count(kind), name + ": a token of hidden kind " + kindName(kind));
            }
            // Each dialect's sample must leave at least one line ending inside an open string.
            QVERIFY2(states.count(Sql::rsString), name);
        }
        // Table names exist only once they are given.
        QVERIFY(!hl.KindAttribute(Sql::tkTableName));
        // Giving a single table name is enough for tkTableName to get the table-name attribute.
        hl.SetTableNames({"t"});
        QCOMPARE(hl.KindAttribute(Sql::tkTableName), hl.TableNameAttri);
    }

    void isKeywordByKind()
    {
        Sql hl;
        hl.SetSQLDialect(sqlOracle);
        // Words from several Oracle lists count as keywords, in any letter case.
        for (const char *word : {"select", "NUMBER", "ZERO_DIVIDE", "NVL", "DBMS_OUTPUT", "ELSIF"})
            QVERIFY2(hl.IsKeyword(word), word);
        // REMARK, SERVEROUTPUT, an unlisted name and the empty word are all rejected.
        for (const char *word : {"REMARK", "SERVEROUTPUT", "emp", ""})
            QVERIFY2(!hl.IsKeyword(word), word);
    }

    // SetTableNames sends exactly one notification, with the highlighter as sender. Table names
    // match in any letter case, and a name that is also a keyword still scans as the keyword.
    void tableNames()
    {
        Sql hl;
        TNotifications seen;
        hl.AddChangeListener(&TNotifications::Record, &seen);
        hl.SetTableNames({"Customers", "SELECT", "order_lines"});
        QCOMPARE(seen.senders, std::vector<TPersistent *>{&hl});
        // A table name never takes a keyword's place.
        QCOMPARE(scan(hl, "customers select ORDER_LINES"),
                 std::string("table(customers) space( ) key(select) space( ) table(ORDER_LINES)"));
        // The names survive a change of dialect.
        hl.SetSQLDialect(sqlMySQL);
        // The table names are kept after the dialect changes.
        QCOMPARE(scan(hl, "Customers"), std::string("table(Customers)"));
    }

    // Setting the dialect it already has notifies nobody. A real change notifies once with the
    // highlighter as sender. An out-of-range value is ignored and Oracle stays selected.
    void dialectChangeNotifiesWithTheHighlighter()
    {
        Sql hl;
        TNotifications seen;
        hl.AddChangeListener(&TNotifications::Record, &seen);
        hl.SetSQLDialect(sqlStandard); // no change
        QVERIFY(seen.senders.empty());
        hl.SetSQLDialect(sqlOracle);
        QCOMPARE(seen.senders, std::vector<TPersistent *>{&hl});
        hl.SetSQLDialect(TSQLDialect(11));
        QCOMPARE(hl.SQLDialect(), sqlOracle);
    }

    // The slot sets Oracle before reading, so rows that expect Oracle show the bad value was
    // ignored rather than applied. A file with no SQL section gives the standard dialect instead.
    void settingsFiles_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<TSQLDialect>("dialect");
        QTest::newRow("mysql") << "[SQL]\nDialect=3\n" << sqlMySQL;
        QTest::newRow("last") << "[SQL]\nDialect=10\n" << sqlMSSQL2005;
        QTest::newRow("missing is standard") << "[General]\nFilter=x|*.x\n" << sqlStandard;
        QTest::newRow("too large is ignored") << "[SQL]\nDialect=11\n" << sqlOracle;
        QTest::newRow("negative is ignored") << "[SQL]\nDialect=-1\n" << sqlOracle;
        QTest::newRow("text is ignored") << "[SQL]\nDialect=MySQL\n" << sqlOracle;
    }
    void settingsFiles()
    {
        QFETCH(QString, text);
        QFETCH(TSQLDialect, dialect);
        Sql hl;
        hl.SetSQLDialect(sqlOracle);
        TIniFile ini;
        ini.LoadFromString(text.toStdString());
        hl.ReadSettings(ini);
        QCOMPARE(hl.SQLDialect(), dialect);
    }

    // Help files are kept per dialect: after switching to Oracle there is no help file until one
    // is set. SettingsName joins the name and the dialect caption with '_'.
    void helpFilesPerDialect()
    {
        Sql hl;
        hl.SetName("HlSQL");
        hl.SetSQLDialect(sqlMySQL);
        hl.SetHelpFile("mysql.chm");
        hl.SetSQLDialect(sqlOracle);
        QCOMPARE(hl.HelpFile(), std::string());
        hl.SetHelpFile("oracle.chm");
        QCOMPARE(hl.SettingsName(), std::string("HlSQL_Oracle"));

        TIniFile ini;
        // WriteSettings stores the dialect under SQL and each dialect's help file under HelpFiles,
        // keyed by caption; no General HelpFile is written.
        hl.WriteSettings(ini);
        QCOMPARE(ini.ReadInteger("SQL", "Dialect", -1), int(sqlOracle));
        QCOMPARE(ini.ReadString("HelpFiles", "MySQL", ""), std::string("mysql.chm"));
        QCOMPARE(ini.ReadString("HelpFiles", "Oracle", ""), std::string("oracle.chm"));
        QVERIFY(!ini.ValueExists("General", "HelpFile"));

        // A fresh highlighter reading the same INI restores the dialect, and each dialect's own
        // help file comes back when that dialect is selected.
        Sql back;
        back.ReadSettings(ini);
        QCOMPARE(back.SQLDialect(), sqlOracle);
        QCOMPARE(back.HelpFile(), std::string("oracle.chm"));
        back.SetSQLDialect(sqlMySQL);
        QCOMPARE(back.HelpFile(), std::string("mysql.chm"));
    }

    // Assign copies the dialect along with the attribute colours.
    void assignTakesTheDialect()
    {
        Sql source, target;
        source.SetSQLDialect(sqlInformix);
        source.CommentAttri->SetForeground(0x123456);
        target.Assign(source);
        QCOMPARE(target.SQLDialect(), sqlInformix);
        QCOMPARE(target.CommentAttri->Foreground(), TColor(0x123456));
    }

    // A new highlighter starts as standard SQL with 17 attributes. The identifier characters
    // depend on the dialect: '@' only in MS SQL 2005 among those checked here, and '#' and '$' in
    // Oracle.
    void identity()
    {
        Sql hl;
        QCOMPARE(hl.SQLDialect(), sqlStandard);
        QCOMPARE(hl.LanguageName(), std::string("SQL"));
        QCOMPARE(hl.DefaultFilter(), std::string("SQL Files (*.sql)|*.sql"));
        QCOMPARE(hl.AttributeCount(), 17);
        // Unknown tokens share the identifier attribute.
        QCOMPARE(hl.KindAttribute(Sql::tkUnknown), hl.IdentifierAttri);
        QCOMPARE(hl.DefaultAttribute(dakSymbol), hl.SymbolAttri);
        QVERIFY(!hl.IdentifierCharacters().Contains('@'));
        hl.SetSQLDialect(sqlMSSQL2005);
        QVERIFY(hl.IdentifierCharacters().Contains('@'));
        hl.SetSQLDialect(sqlOracle);
        QVERIFY(hl.IdentifierCharacters().Contains('#') && hl.IdentifierCharacters().Contains('$'));
    }
};

QTEST_GUILESS_MAIN(TestHighlighterSql)
#include "tst_highlighter_sql.moc"
