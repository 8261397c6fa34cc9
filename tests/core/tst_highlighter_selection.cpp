/*
 * Checks how a highlighter is chosen for a file: the sorted, de-duplicated language list built
 * from components, how a filter string claims an extension, how an extension is cut from a path,
 * the choice with and without a fallback, and the filter strings built for file dialogs. Fake
 * highlighters carry the program's language names and filters, so the choice runs without real
 * lexers. The Languages fixture builds its list from the fakes in creation order, which shows
 * where sorted order rather than creation order decides. The last slot repeats key choices on the
 * program's own catalogue.
 */
#include "highlight/HighlighterBase.h"
#include "highlighters/HighlighterCatalogue.h"
#include "highlighters/HighlighterSelection.h"

#include <QtTest>

#include <memory>
#include <string>
#include <vector>

using namespace tarvel;

namespace {

// Stands for a language: only its name and filter take part in the choice.
class TFakeHighlighter : public TCustomHighlighter {
public:
    // The name stays here; the filter goes to the base class, where the selection code reads it as
    // it would from any real highlighter.
    TFakeHighlighter(std::string language, std::string filter)
        : fLanguage(std::move(language))
    {
        SetDefaultFilter(filter);
    }
    std::string LanguageName() const override { return fLanguage; }
    // These overrides do nothing: no attributes, one kind, and every line counts as already ended.
    THighlighterAttributes *DefaultAttribute(int) const override { return nullptr; }
    bool AtLineEnd() const override { return true; }
    THighlighterAttributes *TokenAttribute() const override { return nullptr; }
    int TokenKind() const override { return 0; }
    void NextToken() override {}

private:
    std::string fLanguage;
};

// Every language with the filter its program instance carries, in instance
// creation order.
const std::pair<const char *, const char *> kLanguages[] = {
    {"C/C++", "C++ files (*.cpp,*.h,*.hpp)|*.cpp;*.h;*.hpp"},
    {"Object Pascal", "Pascal Files (*.pas;*.pp;*.dpr;*.dpk;*.inc)|*.pas;*.pp;*.dpr;*.dpk;*.inc"},
    {"SQL", "SQL files (*.sql;*.prc;*.udf;*.trg;*.tab;*.viw;*.udt;*.rul;*.def)|*.sql;*.prc;*.udf;*.trg;*.tab;*.viw;*.udt;*.rul;*.def"},
    {"C#", "C# Files (*.cs)|*.cs"},
    {"Visual Basic", "Visual Basic Files (*.bas)|*.bas"},
    {"Java", "Java Files (*.java)|*.java"},
    {"JavaScript", "Javascript Files (*.js)|*.js"},
    {"Cascading Style Sheet", "Cascading Stylesheets (*.css)|*.css"},
    {"PHP", "PHP Files (*.php;*.php3;*.phtml;*.inc)|*.php;*.php3;*.phtml;*.inc"},
    {"MS VBScript", "VBScript Files (*.vbs)|*.vbs"},
    {"XML", "XML Files (*.xml;*.xsd;*.xsl;*.xslt;*.dtd;*.resx;*.config;*.manifest)|*.xml;*.xsd;*.xsl;*.xslt;*.dtd;*.resx;*.config;*.manifest"},
    {"MS-DOS Batch", "MS-DOS Batch Files (*.bat;*.cmd)|*.bat;*.cmd"},
    {"Perl", "Perl Files (*.pl;*.pm;*.cgi)|*.pl;*.pm;*.cgi"},
    {"x86 Assembly", "x86 Assembly Files (*.asm)|*.asm"},
    {"Borland Forms", "Borland Form Files (*.dfm;*.xfm)|*.dfm;*.xfm"},
    {"INI", "INI Files (*.ini;*.inf;*.url)|*.ini;*.inf;*.url"},
    {"General", "Text Files (*.txt;*.csv;*.nfo;*.diz;*.ion;*.bbs;*.)|*.txt;*.csv;*.nfo;*.diz;*.ion;*.bbs;*."},
    {"Resource", "Resource Files (*.rc)|*.rc"},
    {"CORBA IDL", "CORBA IDL Files (*.idl)|*.idl"},
    {"TeX", "TeX Files (*.tex)|*.tex"},
    {"Foxpro", "Foxpro Files (*.prg)|*.prg"},
    {"Python", "Python Files (*.py)|*.py"},
    {"Visual Basic.NET", "Visual Basic.NET Files (*.vb)|*.vb"},
    {"Web: HTML/XHTML (+CSS, +ES, +PHP)", "HTML files (*.html;*.htm;*.htt;*.hta;*.asp;*.aspx;*.ascx;*.phtml;*.jsp;*.jspx)|*.html;*.htm;*.htt;*.hta;*.asp;*.aspx;*.ascx;*.phtml;*.jsp;*.jspx"},
    {"COBOL", "COBOL Files (*.cbl;*.cob)|*.cbl;*.cob"},
    {"Ruby", "Ruby Files (*.rb;*.rbw)|*.rb;*.rbw"},
    {"Tcl/Tk", "Tcl/Tk Files (*.tcl)|*.tcl"},
    {"InstallShield Script", "InstallShield Scripts (*.rul)|*.rul"},
    {"Lua", "Lua Scripts (*.lua)|*.lua"},
};

// One fake per language in kLanguages order, built fresh in each slot that uses it.
struct Languages {
    // Owns the fakes; components and the list entries only point into them, so they stay valid
    // while this object lives.
    std::vector<std::unique_ptr<TFakeHighlighter>> owned;
    std::vector<TCustomHighlighter *> components;
    HighlighterList list;
    Languages()
    {
        for (const auto &[name, filter] : kLanguages) {
            owned.push_back(std::make_unique<TFakeHighlighter>(name, filter));
            components.push_back(owned.back().get());
        }
        // false builds the list afresh instead of adding to entries already there; listDuplicates
        // shows the difference.
        BuildHighlighterList(components, list, false);
    }
    TCustomHighlighter *Find(std::string_view language) const
    {
        // IndexOf ignores letter case and is negative when nothing matches, which Find turns into
        // null.
        const int i = list.IndexOf(language);
        return i < 0 ? nullptr : list[std::size_t(i)].Highlighter;
    }
};

QString LanguageOf(TCustomHighlighter *hl)
{
    // Null prints as (none), so a row can expect that no highlighter was chosen.
    return hl ? QString::fromStdString(hl->LanguageName()) : QStringLiteral("(none)");
}

} // namespace

class TestHighlighterSelection : public QObject {
    Q_OBJECT
private slots:
    void listOrder()
    {
        Languages langs;
        QStringList names;
        for (const THighlighterListEntry &e : langs.list)
            names << QString::fromStdString(e.LanguageName);
        // Sorted by name with case ignored: COBOL follows Cascading Style Sheet, MS VBScript
        // precedes MS-DOS Batch because a space sorts before a hyphen, and x86 Assembly precedes
        // XML because 8 sorts before M.
        const QStringList expected = {
            "Borland Forms", "C#", "C/C++", "Cascading Style Sheet", "COBOL", "CORBA IDL", "Foxpro", "General",
            "INI", "InstallShield Script", "Java", "JavaScript", "Lua", "MS VBScript", "MS-DOS Batch",
            "Object Pascal", "Perl", "PHP", "Python", "Resource", "Ruby", "SQL", "Tcl/Tk", "TeX", "Visual Basic",
            "Visual Basic.NET", "Web: HTML/XHTML (+CSS, +ES, +PHP)", "x86 Assembly", "XML"};
        QCOMPARE(names, expected);
    }

    // Names that differ only in letter case are one language; the later
    // component wins because the components are walked from the last.
    void listDuplicates()
    {
        TFakeHighlighter first("Text", "A|*.a"), second("TEXT", "B|*.b"), other("Abc", "C|*.c");
        HighlighterList list;
        BuildHighlighterList({&first, &second, &other}, list, false);
        // Two entries remain, Abc then TEXT.
        QCOMPARE(list.size(), std::size_t(2));
        QCOMPARE(list[0].Highlighter, &other);
        QCOMPARE(list[1].Highlighter, &second);
        // Add refuses a name that differs only in case from a listed one, and IndexOf finds that
        // entry in any case.
        QVERIFY(!list.Add("text", &first));
        QCOMPARE(list.IndexOf("tExT"), 1);

        // With true the old entries stay and the clashing first isn't added, so the size holds at
        // two; with false the list is rebuilt from first alone.
        BuildHighlighterList({&first}, list, true);
        QCOMPARE(list.size(), std::size_t(2));
        BuildHighlighterList({&first}, list, false);
        QCOMPARE(list.size(), std::size_t(1));
        QCOMPARE(list[0].Highlighter, &first);
    }

    void filterMatches_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<bool>("match");
        // Only the pattern list right after the first bar counts, split at ';' with blanks
        // trimmed; a pattern must start with * and its rest equal the extension, case ignored.
        QTest::newRow("first") << "INI Files (*.ini;*.inf)|*.ini;*.inf" << ".ini" << true;
        QTest::newRow("second") << "INI Files (*.ini;*.inf)|*.ini;*.inf" << ".inf" << true;
        QTest::newRow("prefix only") << "INI Files|*.ini" << ".in" << false;
        QTest::newRow("longer") << "INI Files|*.ini" << ".inix" << false;
        QTest::newRow("upper filter") << "INI Files|*.INI" << ".ini" << true;
        QTest::newRow("upper extension") << "INI Files|*.ini" << ".INI" << true;
        // Case is ignored beyond ASCII too, as this Cyrillic row shows.
        QTest::newRow("cyrillic case") << "Д|*.тест" << ".ТЕСТ" << true;
        QTest::newRow("no bar") << "*.ini" << ".ini" << false;
        // Without a bar there is no pattern list, and a pattern in the description is ignored.
        QTest::newRow("description ignored") << "*.ini|*.txt" << ".ini" << false;
        QTest::newRow("trailing bar keeps last") << "Text|*.txt;*.csv|" << ".csv" << true;
        QTest::newRow("trailing bar keeps first") << "T|*.txt;*.log|" << ".txt" << true;
        QTest::newRow("list ends at next bar") << "C|*.c|Headers|*.h" << ".c" << true;
        // The list ends at the next bar, so a second description-and-patterns pair never matches.
        QTest::newRow("second pair never") << "C|*.c|Headers|*.h" << ".h" << false;
        QTest::newRow("first character is the star") << "T|x.txt" << ".txt" << false;
        // A pattern not starting with * never matches, even ..txt, whose tail equals the
        // extension.
        QTest::newRow("any first character") << "T|?.txt;..txt" << ".txt" << false;
        QTest::newRow("blanks around patterns") << "T|*.txt; *.log " << ".log" << true;
        // An empty extension matches nothing, not even an empty piece or a bare *.
        QTest::newRow("empty extension") << "T|*.txt;;*" << "" << false;
        QTest::newRow("empty pieces") << "T|;;*.txt" << ".txt" << true;
        // A bare dot is an extension like any other, and *. claims it.
        QTest::newRow("bare dot pattern") << "T|*.txt;*." << "." << true;
        QTest::newRow("empty filter") << "" << ".txt" << false;
    }
    void filterMatches()
    {
        QFETCH(QString, filter);
        QFETCH(QString, ext);
        QFETCH(bool, match);
        QCOMPARE(FilterMatchesExtension(filter.toStdString(), ext.toStdString()), match);
    }

    void extractExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("ext");
        QTest::newRow("plain") << "notes.txt" << ".txt";
        // The extension runs from the last dot to the end, but only within the last path
        // component.
        QTest::newRow("two dots") << "a.tar.gz" << ".gz";
        QTest::newRow("none") << "notes" << "";
        QTest::newRow("dot in folder") << "/home/x.y/notes" << "";
        QTest::newRow("path") << "/home/x.y/main.cpp" << ".cpp";
        // A dot file's whole name is its extension.
        QTest::newRow("dot file") << "/home/u/.bashrc" << ".bashrc";
        QTest::newRow("trailing dot") << "notes." << ".";
        QTest::newRow("empty") << "" << "";
    }
    void extractExtension()
    {
        QFETCH(QString, name);
        QFETCH(QString, ext);
        QCOMPARE(QString::fromStdString(std::string(ExtractFileExt(name.toStdString()))), ext);
    }

    void choiceByFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("language");
        // PickHighlighterByName returns the first entry of the sorted list whose filter claims the
        // extension, else the fallback; an empty name gives null even with a fallback.
        QTest::newRow("txt") << "/tmp/notes.txt" << "General";
        QTest::newRow("no extension falls back") << "/tmp/notes" << "General";
        // .inc is claimed by both Object Pascal and PHP, and Object Pascal sorts first.
        QTest::newRow("inc: Pascal before PHP") << "unit.inc" << "Object Pascal";
        // SQL was created third and InstallShield Script twenty-eighth, yet InstallShield sorts
        // first and wins, so sorted order decides, not creation order.
        QTest::newRow("rul: InstallShield before SQL") << "setup.rul" << "InstallShield Script";
        QTest::newRow("phtml: PHP before HTML") << "page.phtml" << "PHP";
        // The C/C++ filter lists *.cpp, *.h and *.hpp but not *.c, so main.c falls back.
        QTest::newRow("c is not C++") << "main.c" << "General";
        QTest::newRow("upper case") << "README.TXT" << "General";
        QTest::newRow("upper cpp") << "X.HPP" << "C/C++";
        QTest::newRow("unknown") << "photo.jpeg" << "General";
        QTest::newRow("dfm") << "Form1.dfm" << "Borland Forms";
        QTest::newRow("url") << "link.url" << "INI";
        QTest::newRow("manifest") << "app.manifest" << "XML";
        QTest::newRow("untitled") << "" << "(none)";
    }
    void choiceByFile()
    {
        QFETCH(QString, file);
        QFETCH(QString, language);
        Languages langs;
        // General is both a list member and the fallback handed to the pick.
        TCustomHighlighter *general = langs.Find("General");
        QCOMPARE(LanguageOf(PickHighlighterByName(langs.list, general, file.toStdString())), language);
    }

    void noClaimGivesNone()
    {
        Languages langs;
        // Unlike the pick, HighlighterForFile has no fallback: an unclaimed, missing or empty
        // extension gives null.
        QCOMPARE(HighlighterForFile(langs.list, "main.c"), nullptr);
        QCOMPARE(HighlighterForFile(langs.list, "notes"), nullptr);
        QCOMPARE(HighlighterForFile(langs.list, ""), nullptr);
        // HighlighterForExtension takes the extension itself and matches it with case ignored.
        QCOMPARE(HighlighterForExtension(langs.list, ".TXT"), langs.Find("General"));
    }

    // The filter is read at every choice, so an edited filter counts at once.
    void editedFilterTakesEffect()
    {
        Languages langs;
        TCustomHighlighter *cpp = langs.Find("C/C++");
        QCOMPARE(HighlighterForFile(langs.list, "main.c"), nullptr);
        cpp->SetDefaultFilter("C/C++ Files (*.c;*.cpp)|*.c;*.cpp");
        // The same list now hands main.c to C/C++, with no rebuild.
        QCOMPARE(HighlighterForFile(langs.list, "main.c"), cpp);
    }

    void fileFilter()
    {
        Languages langs;
        // Filters are joined in list order, each closed with a bar: the 29 filters hold one bar
        // apiece and each gains one, 58 in all.
        const std::string filter = BuildFileFilter(langs.list);
        QVERIFY(filter.starts_with("Borland Form Files (*.dfm;*.xfm)|*.dfm;*.xfm|C# Files (*.cs)|*.cs|"));
        QVERIFY(filter.ends_with("|*.xml;*.xsd;*.xsl;*.xslt;*.dtd;*.resx;*.config;*.manifest|"));
        QCOMPARE(std::count(filter.begin(), filter.end(), '|'), std::ptrdiff_t(2 * 29));

        // A filter already ending in a bar isn't given a second one, and an empty filter is left
        // out.
        TFakeHighlighter a("A", "A|*.a|"), b("B", ""), c("C", "C|*.c");
        HighlighterList list;
        BuildHighlighterList({&a, &b, &c}, list, false);
        QCOMPARE(BuildFileFilter(list), std::string("A|*.a|C|*.c|"));
        // An empty list gives an empty string.
        QCOMPARE(BuildFileFilter(HighlighterList()), std::string());
    }

    void qtFilter_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("qt");
        // Each pair becomes "description (patterns)", with the patterns separated by spaces and
        // pairs joined by ";;"; a pattern list in the description's parentheses is replaced by the
        // one after the bar, whatever separators it used.
        QTest::newRow("description with patterns")
            << "Text Files (*.txt;*.csv;*.)|*.txt;*.csv;*." << "Text Files (*.txt *.csv *.)";
        QTest::newRow("commas in description") << "C++ files (*.cpp,*.h,*.hpp)|*.cpp;*.h;*.hpp"
                                               << "C++ files (*.cpp *.h *.hpp)";
        // *.* becomes a bare *.
        QTest::newRow("all files") << "All files|*.*|" << "All files (*)";
        QTest::newRow("several pairs") << "A (*.a)|*.a|B|*.b;*.bb|" << "A (*.a);;B (*.b *.bb)";
        // This name's parenthesised part stays, and the patterns are appended after it.
        QTest::newRow("parentheses in name kept")
            << "Web: HTML/XHTML (+CSS, +ES, +PHP)|*.html" << "Web: HTML/XHTML (+CSS, +ES, +PHP) (*.html)";
        QTest::newRow("spaces trimmed") << "X | *.x ; *.y " << "X (*.x *.y)";
        // A pair without patterns is dropped, and a pair without a description is called Files.
        QTest::newRow("no patterns dropped") << "A|;|B|*.b" << "B (*.b)";
        QTest::newRow("no description") << "|*.x" << "Files (*.x)";
        QTest::newRow("empty") << "" << "";
    }
    void qtFilter()
    {
        QFETCH(QString, filter);
        QFETCH(QString, qt);
        QCOMPARE(QString::fromStdString(FilterToQtFilter(filter.toStdString())), qt);
    }

    // On the program's catalogue, HlText is both the plain-text instance and the pick's fallback,
    // while HighlighterForFile still gives null for an unclaimed extension.
    void catalogueChoice()
    {
        THighlighterCatalogue catalogue;
        TCustomHighlighter *text = catalogue.FindInstance("HlText");
        QVERIFY(text);
        QCOMPARE(catalogue.PlainText(), text);
        QCOMPARE(catalogue.PickHighlighterByName("a.txt"), text);
        QCOMPARE(catalogue.PickHighlighterByName("a.nosuchext"), text);
        QCOMPARE(catalogue.PickHighlighterByName(""), nullptr);
        QCOMPARE(catalogue.HighlighterForFile("a.nosuchext"), nullptr);
        // A.CSV is claimed by the text filter itself, not through the fallback.
        QCOMPARE(catalogue.HighlighterForFile("A.CSV"), text);
        // The open-dialog filter ends with an all-files pair after the languages.
        QVERIFY(catalogue.OpenDialogFilter().ends_with("|All files|*.*|"));
        QCOMPARE(catalogue.FindInstance("HlNothing"), nullptr);
        // Folders and case are handled as with the fakes: Unit1.PAS and x.inc go to the Pascal
        // instance, and .Hpp, .c and .rul resolve as in choiceByFile.
        QCOMPARE(catalogue.PickHighlighterByName("/src/Unit1.PAS"), catalogue.FindInstance("HlPas"));
        QCOMPARE(catalogue.PickHighlighterByName("x.inc"), catalogue.FindInstance("HlPas"));
        QCOMPARE(catalogue.PickHighlighterByName("x.Hpp"), catalogue.FindInstance("HlCpp"));
        QCOMPARE(catalogue.PickHighlighterByName("main.c"), text);
        QCOMPARE(catalogue.PickHighlighterByName("setup.rul"), catalogue.FindInstance("HlIss"));
    }
};

QTEST_GUILESS_MAIN(TestHighlighterSelection)
#include "tst_highlighter_selection.moc"
