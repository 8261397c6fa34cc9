// Keyword help: environment references, splitting a help command into
// arguments, and where the keyword lands, hostile keywords included.

#include "settings/KeywordHelp.h"

#include <QtTest>

#include <map>

using namespace tarvel;

namespace {

// The only variables Lookup can resolve; SPACED holds a blank so the expanded-program row can
// check that the blank stays inside one quoted argument.
const std::map<std::string, std::string> Environment = {
    {"HOME", "/home/ann"},
    {"DOCS", "/usr/share/doc"},
    {"SPACED", "/opt/my help"},
};

// Resolves a name against Environment only; for an unknown name it returns false and leaves value
// as it was, and the rows expect such a reference to stay as written.
bool Lookup(const std::string &name, std::string &value)
{
    const auto it = Environment.find(name);
    if (it == Environment.end())
        return false;
    value = it->second;
    return true;
}

// The one path IsFile accepts; otherOutcomes reaches it only through the %DOCS% reference.
const std::string ExistingFile = "/usr/share/doc/lang/index.html";

// Exact comparison, so ExistingFile is the only path any plan in these tests can see as a file.
bool IsFile(const std::string &path)
{
    return path == ExistingFile;
}

using Args = std::vector<std::string>;

} // namespace

// Registers the argument vector with Qt's metatype system so it can serve as a QTest data column.
Q_DECLARE_METATYPE(Args)

class TKeywordHelpTest : public QObject {
    Q_OBJECT
private slots:
    // A reference is a known name between two percents; anything else keeps its percents as plain
    // text.
    void expansion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "help.html" << "help.html";
        QTest::newRow("one") << "%HOME%/x" << "/home/ann/x";
        QTest::newRow("two") << "%DOCS%:%HOME%" << "/usr/share/doc:/home/ann";
        QTest::newRow("unset stays") << "%NOPE%/x" << "%NOPE%/x";
        // NOPE is unknown, so only its opening percent stays as text; the closing percent then
        // opens %HOME%, giving %NOPE followed by HOME's value.
        QTest::newRow("unset then set") << "%NOPE%HOME%" << "%NOPE/home/ann";
        QTest::newRow("lone percent") << "50% of %HOME" << "50% of %HOME";
        // An empty name between two percents is not a reference, so both percents remain.
        QTest::newRow("double percent") << "a%%b" << "a%%b";
        // The first percent is kept and the second opens %HOME%, so the result is 50% followed by
        // HOME's value.
        QTest::newRow("percent before reference") << "50%%HOME%" << "50%/home/ann";
        // %K is the keyword mark that PlanKeywordHelp fills later; expansion must pass it through.
        QTest::newRow("keyword mark untouched") << "w3m %K" << "w3m %K";
    }
    void expansion()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(ExpandEnvironmentReferences(text.toStdString(), Lookup)), expected);
    }

    // Blanks and tabs separate arguments, quotes group, and quoted and unquoted pieces that touch
    // join into one argument.
    void splitting_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<Args>("expected");
        QTest::newRow("blanks") << "  a\tb   c " << Args{"a", "b", "c"};
        QTest::newRow("double quotes") << "prog \"two words\" x" << Args{"prog", "two words", "x"};
        // Inside single quotes, double quotes and backslashes are kept literally.
        QTest::newRow("single quotes") << "prog 'a \"b\" \\c'" << Args{"prog", "a \"b\" \\c"};
        QTest::newRow("joined pieces") << "a\"b c\"'d'" << Args{"ab cd"};
        // An empty quoted pair still yields an argument, an empty one.
        QTest::newRow("empty quoted") << "prog \"\" x" << Args{"prog", "", "x"};
        QTest::newRow("backslash") << "prog a\\ b \\\"q\\\"" << Args{"prog", "a b", "\"q\""};
        // A line of blanks splits successfully into zero arguments.
        QTest::newRow("nothing") << "   " << Args{};
    }
    void splitting()
    {
        QFETCH(QString, line);
        QFETCH(Args, expected);
        Args got;
        std::string error;
        QVERIFY(SplitCommandLine(line.toStdString(), got, error));
        QCOMPARE(got, expected);
    }

    // Each line ends inside a quote or on a lone backslash; each must fail with a non-empty
    // message, and got is shared because only the result and error are checked.
    void splittingRefusesBrokenLines()
    {
        Args got;
        for (const char *line : {"prog \"open", "prog 'open", "prog end\\"}) {
            std::string error;
            QVERIFY2(!SplitCommandLine(line, got, error), line);
            QVERIFY(!error.empty());
        }
    }

    // The keyword is only ever one piece of one argument, whatever it holds.
    void commands_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("program");
        QTest::addColumn<Args>("arguments");
        QTest::newRow("browser")
            << "firefox https://example.org/?q=%K" << "printf" << "firefox" << Args{"https://example.org/?q=printf"};
        // Only the first mark among the arguments takes the keyword; the second stays literal.
        QTest::newRow("only the first mark")
            << "man %K %K" << "ls" << "man" << Args{"ls", "%K"};
        // Lower-case %k is not a mark and is passed as it is.
        QTest::newRow("mark case is exact") << "man %k" << "ls" << "man" << Args{"%k"};
        QTest::newRow("no mark") << "devhelp" << "ls" << "devhelp" << Args{};
        // Shell characters in the keyword come out verbatim in a single argument.
        QTest::newRow("shell text") << "man %K" << "\"; rm -rf ~" << "man" << Args{"\"; rm -rf ~"};
        QTest::newRow("command substitution") << "man %K" << "$(reboot)" << "man" << Args{"$(reboot)"};
        QTest::newRow("backticks and pipes") << "man %K" << "`id` | sh; x" << "man" << Args{"`id` | sh; x"};
        // The keyword's quotes and blank do not change where the entry's own quotes split it, so
        // the whole URL stays one argument.
        QTest::newRow("quotes inside quotes")
            << "xdg-open \"https://x/%K y\"" << "a\" b 'c" << "xdg-open" << Args{"https://x/a\" b 'c y"};
        // A keyword holding a mark and a reference is inserted as is, neither filled nor expanded
        // again.
        QTest::newRow("keyword holding a mark") << "man %K" << "%K%HOME%" << "man" << Args{"%K%HOME%"};
        QTest::newRow("multi-line selection") << "grep -n %K f" << "a\nb" << "grep" << Args{"-n", "a\nb", "f"};
        // The first word is taken as the program and left as written; the mark after --help takes
        // the keyword.
        QTest::newRow("program never replaced") << "%K --help %K" << "rm" << "%K" << Args{"--help", "rm"};
        // The reference inside quotes expands to a path with a blank, which still ends up as one
        // program path.
        QTest::newRow("expanded program")
            << "\"%SPACED%/viewer\" %K" << "x" << "/opt/my help/viewer" << Args{"x"};
    }
    // Every row must plan StartProgram; the program and arguments are compared exactly.
    void commands()
    {
        QFETCH(QString, entry);
        QFETCH(QString, keyword);
        QFETCH(QString, program);
        QFETCH(Args, arguments);
        const TKeywordHelpAction action = PlanKeywordHelp(entry.toStdString(), keyword.toStdString(), Lookup, IsFile);
        QCOMPARE(int(action.What), int(TKeywordHelpAction::Kind::StartProgram));
        QCOMPARE(QString::fromStdString(action.Program), program);
        QCOMPARE(action.Arguments, arguments);
    }

    void otherOutcomes()
    {
        using Kind = TKeywordHelpAction::Kind;
        // An empty entry plans nothing at all, not an error.
        QCOMPARE(int(PlanKeywordHelp("", "x", Lookup, IsFile).What), int(Kind::None));

        // An entry given with a variable is found as a file after expansion.
        const TKeywordHelpAction file = PlanKeywordHelp("%DOCS%/lang/index.html", "x", Lookup, IsFile);
        QCOMPARE(int(file.What), int(Kind::OpenFile));
        QCOMPARE(file.File, ExistingFile);

        // An unclosed quote is an error, and its message names the entry's program word.
        const TKeywordHelpAction broken = PlanKeywordHelp("viewer \"%K", "x", Lookup, IsFile);
        QCOMPARE(int(broken.What), int(Kind::Error));
        QVERIFY(broken.Message.find("viewer") != std::string::npos);

        // An empty quoted program is refused as an error.
        QCOMPARE(int(PlanKeywordHelp("\"\" %K", "x", Lookup, IsFile).What), int(Kind::Error));

        // Too long to be a path or a command: refused rather than cut short.
        const std::string longEntry(kMaxHelpEntryLength + 1, 'a');
        QCOMPARE(int(PlanKeywordHelp(longEntry, "x", Lookup, IsFile).What), int(Kind::Error));
    }
};

// Generates main without creating any Qt application object.
QTEST_APPLESS_MAIN(TKeywordHelpTest)
#include "tst_keywordhelp.moc"
