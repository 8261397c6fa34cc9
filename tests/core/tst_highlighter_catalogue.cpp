/*
 * Builds a THighlighterCatalogue and checks what it sets up. The checks cover the order and names
 * of its instances, the starting colours and styles of chosen attributes, the open-dialog filters,
 * and settings it applies to the XML, SQL and plain-text instances. kLooks is the expected-look
 * table: attributeLooks() finds each entry's instance and attribute by name and compares
 * foreground, background and style exactly. Each test builds its own catalogue, so no test sees
 * changes made by another.
 */
#include "highlight/HighlighterBase.h"
#include "highlighters/HighlighterCatalogue.h"
#include "highlighters/HighlighterGeneral.h"
#include "highlighters/HighlighterXML.h"
#include "highlighters/HighlighterSQL.h"
#include "highlighters/NamedColours.h"

#include <QtTest>

#include <string>
#include <vector>

using namespace tarvel;
using namespace tarvel::colours;

namespace {

// One expected look: which attribute of which instance, and the colours and style it must report
// right after the catalogue is built.
struct Look {
    // Instance name in the form FindInstance takes.
    const char *instance;
    // Attribute display name in the form FindAttribute takes, such as "ML: Tag" for the HTML
    // instance.
    const char *attribute;
    TColor foreground;
    TColor background;
    // Bitmask of fs flags, which may be combined with |, as in the XML Comment entry.
    int style;
};

// The look each instance starts with: constructor defaults overlaid with the
// instance's own scheme.
const Look kLooks[] = {
    {"HlCpp", "Assembler", clNone, clNone, 0},
    {"HlCpp", "Comment", Green, clNone, fsItalic},
    {"HlCpp", "Identifier", clNone, clNone, 0},
    {"HlCpp", "Illegal Char", Red, clNone, 0},
    {"HlCpp", "Reserved Word", Navy, clNone, fsBold},
    {"HlCpp", "Number", Purple, clNone, 0},
    {"HlCpp", "Character", Teal, clNone, 0},
    {"HlCpp", "Float", Purple, clNone, 0},
    {"HlCpp", "Hexadecimal", Purple, clNone, 0},
    {"HlCpp", "Octal", Purple, clNone, 0},
    {"HlCpp", "Space", clWindow, clNone, 0},
    {"HlCpp", "String", Teal, clNone, 0},
    {"HlCpp", "Symbol", Teal, clNone, 0},
    {"HlCpp", "Preprocessor", Maroon, clNone, 0},
    {"HlPas", "Assembler", clNone, clNone, 0},
    {"HlPas", "Comment", Green, clNone, fsItalic},
    {"HlPas", "Preprocessor", clNone, clNone, fsItalic},
    {"HlPas", "Reserved Word", clNone, clNone, fsBold},
    {"HlPas", "Number", Blue, clNone, 0},
    {"HlPas", "Float", clNone, clNone, 0},
    {"HlPas", "Hexadecimal", clNone, clNone, 0},
    {"HlPas", "String", Teal, clNone, 0},
    {"HlPas", "Character", clNone, clNone, 0},
    {"HlPas", "Symbol", Teal, clNone, 0},
    {"HlSQL", "Comment", Green, clNone, fsItalic},
    {"HlSQL", "Identifier", Navy, clNone, 0},
    {"HlSQL", "Number", Blue, clNone, 0},
    {"HlSQL", "String", Blue, clNone, 0},
    {"HlSQL", "Reserved Word", clNone, clNone, fsBold},
    {"HlSQL", "Symbol", clNone, clNone, 0},
    {"HlCS", "Assembler", clNone, clNone, 0},
    {"HlCS", "Comment", Green, clNone, fsItalic},
    {"HlCS", "Identifier", clNone, clNone, 0},
    {"HlCS", "Illegal Char", clNone, clNone, 0},
    {"HlCS", "Reserved Word", Navy, clNone, fsBold},
    {"HlCS", "Number", Purple, clNone, 0},
    {"HlCS", "Space", clWindow, clNone, 0},
    {"HlCS", "String", Teal, clNone, 0},
    {"HlCS", "Symbol", Teal, clNone, 0},
    {"HlCS", "Preprocessor", clNone, clNone, 0},
    {"HlJava", "Comment", clNone, clNone, fsItalic},
    {"HlJava", "Documentation", clNone, clNone, fsItalic},
    {"HlJava", "Identifier", clNone, clNone, 0},
    {"HlJava", "Invalid Symbol", clNone, clNone, 0},
    {"HlJava", "Reserved Word", clNone, clNone, fsBold},
    {"HlJava", "Number", clNone, clNone, 0},
    {"HlJava", "Space", clWindow, clNone, 0},
    {"HlJava", "String", clNone, clNone, 0},
    {"HlJava", "Symbol", clNone, clNone, 0},
    {"HlXML", "Comment", Gray, Silver, fsBold | fsItalic},
    {"HlXML", "Element Name", Maroon, clNone, fsBold},
    {"HlXML", "Namespace Attribute Value", Red, clNone, fsBold},
    {"HlBat", "Comment", Navy, clNone, fsItalic},
    {"HlBat", "Number", Blue, clNone, 0},
    {"HlBat", "Variable", Green, clNone, 0},
    {"HlIni", "Comment", Green, clNone, fsItalic},
    {"HlIni", "Text", Maroon, clNone, 0},
    {"HlIni", "Section", clNone, clNone, fsBold},
    {"HlPython", "Comment", Green, clNone, fsItalic},
    {"HlPython", "Float", Purple, clNone, 0},
    {"HlPython", "String", Teal, clNone, 0},
    {"HlPython", "Documentation", Teal, clNone, 0},
    {"HlPython", "Non-reserved Keyword", Navy, clNone, fsBold},
    {"HlVB", "Comment", Green, clNone, fsItalic},
    {"HlVB", "Identifier", clNone, clNone, 0},
    {"HlVB", "Reserved Word", Navy, clNone, fsBold},
    {"HlVB", "Number", Purple, clNone, 0},
    {"HlVB", "Space", clNone, clNone, 0},
    {"HlVB", "String", Teal, clNone, 0},
    {"HlVB", "Symbol", Teal, clNone, 0},
    {"HlVBScript", "Comment", Green, clNone, fsItalic},
    {"HlVBScript", "Identifier", clNone, clNone, 0},
    {"HlVBScript", "Reserved Word", Navy, clNone, fsBold},
    {"HlVBScript", "Number", Purple, clNone, 0},
    {"HlVBScript", "Space", clNone, clNone, 0},
    {"HlVBScript", "String", Teal, clNone, 0},
    {"HlVBScript", "Symbol", Teal, clNone, 0},
    {"HlVBNET", "Comment", Green, clNone, fsItalic},
    {"HlVBNET", "Identifier", clNone, clNone, 0},
    {"HlVBNET", "Reserved Word", Navy, clNone, fsBold},
    {"HlVBNET", "Number", Purple, clNone, 0},
    {"HlVBNET", "Space", clNone, clNone, 0},
    {"HlVBNET", "String", Teal, clNone, 0},
    {"HlVBNET", "Symbol", clNone, clNone, 0},
    {"HlPerl", "Comment", Green, clNone, fsItalic},
    {"HlPerl", "Identifier", clNone, clNone, 0},
    {"HlPerl", "Illegal Char", clNone, clNone, 0},
    {"HlPerl", "Reserved Word", Navy, clNone, fsBold},
    {"HlPerl", "Number", Purple, clNone, 0},
    {"HlPerl", "Operator", clNone, clNone, 0},
    {"HlPerl", "Pragma", clNone, clNone, fsBold},
    {"HlPerl", "Space", clWindow, clNone, 0},
    {"HlPerl", "String", Teal, clNone, 0},
    {"HlPerl", "Symbol", clNone, clNone, 0},
    {"HlPerl", "Variable", clNone, clNone, fsBold},
    {"HlLua", "Comment", Green, clNone, 0},
    {"HlLua", "Function", 0xC05000, clNone, 0},
    {"HlLua", "Identifier", clWindowText, clNone, 0},
    {"HlLua", "Reserved Word", Blue, clNone, 0},
    {"HlLua", "Number", Purple, clNone, 0},
    {"HlLua", "Space", clNone, clNone, 0},
    {"HlLua", "String", Maroon, clNone, 0},
    {"HlLua", "Symbol", Navy, clNone, 0},
    {"HlJScript", "Comment", Green, clNone, fsItalic},
    {"HlJScript", "Identifier", clNone, clNone, 0},
    {"HlJScript", "Reserved Word", Navy, clNone, fsBold},
    {"HlJScript", "Non-reserved Keyword", clNone, clNone, 0},
    {"HlJScript", "Event", Maroon, clNone, 0},
    {"HlJScript", "Number", Purple, clNone, 0},
    {"HlJScript", "Space", clNone, clNone, 0},
    {"HlJScript", "String", Teal, clNone, 0},
    {"HlJScript", "Symbol", Teal, clNone, 0},
    {"HlCss", "Comment", clNone, clNone, 0},
    {"HlCss", "Property", clNone, clNone, fsBold},
    {"HlCss", "Reserved Word", 0xFF0080, clNone, fsBold},
    {"HlCss", "Undefined Property", 0xFF0080, clNone, fsBold},
    {"HlCss", "Color Value", clNone, clNone, 0},
    {"HlCss", "Text", clNone, clNone, 0},
    {"HlCss", "Value", 0xFF8000, clNone, 0},
    {"HlPHP", "Comment", Green, clNone, fsItalic},
    {"HlPHP", "Identifier", clNone, clNone, 0},
    {"HlPHP", "Reserved Word", Navy, clNone, fsBold},
    {"HlPHP", "Number", Purple, clNone, 0},
    {"HlPHP", "String", Teal, clNone, 0},
    {"HlPHP", "Symbol", clNone, clNone, 0},
    {"HlPHP", "Variable", clNone, clNone, 0},
    {"HlCobol", "Comment", Gray, clNone, fsItalic},
    {"HlCobol", "Area A Identifier", Teal, clNone, fsBold},
    {"HlCobol", "Boolean value", Green, clNone, 0},
    {"HlCobol", "Indicator Area", Red, clNone, 0},
    {"HlCobol", "Debugging Lines", Gray, clNone, 0},
    {"HlRuby", "Comment", Maroon, clNone, 0},
    {"HlRuby", "Reserved Word", Blue, clNone, 0},
    {"HlRuby", "Second Reserved Word", clNone, clNone, 0},
    {"HlRuby", "String", Purple, clNone, 0},
    {"HlRuby", "Symbol", Blue, clNone, 0},
    {"HlTclTk", "Comment", clNone, clNone, fsItalic},
    {"HlTclTk", "Reserved Word", clNone, clNone, fsBold},
    {"HlTclTk", "Second Reserved Word", clNone, clNone, fsBold},
    {"HlTclTk", "Number", clNone, clNone, 0},
    {"HlDfm", "Comment", clNone, clNone, fsItalic},
    {"HlDfm", "Key", clNone, clNone, fsBold},
    {"HlDfm", "Identifier", clNone, clNone, 0},
    {"HlTeX", "Comment", Teal, clNone, 0},
    {"HlTeX", "Text", Black, clNone, 0},
    {"HlTeX", "Math Mode", Olive, clNone, fsBold},
    {"HlTeX", "Space", clNone, White, 0},
    {"HlTeX", "TeX Command", Blue, White, fsBold},
    {"HlTeX", "Square Bracket", Purple, clNone, 0},
    {"HlTeX", "Round Bracket", Red, clNone, fsBold},
    // Comments keep the editor's text colour on green.
    {"HlFoxpro", "Comment", clNone, Green, fsItalic},
    {"HlFoxpro", "Identifier", clNone, clNone, 0},
    {"HlFoxpro", "Reserved Word", clNone, clNone, 0},
    {"HlFoxpro", "Number", Purple, clNone, 0},
    {"HlFoxpro", "String", Teal, clNone, 0},
    {"HlFoxpro", "Symbol", Teal, clNone, 0},
    // The web engine's attributes, reported by the HTML instance.
    {"HlHTML", "ML: Tag", Navy, clNone, 0},
    {"HlHTML", "ML: Undefined tag name", Blue, clNone, fsUnderline},
    {"HlHTML", "ML: Error", Red, clNone, fsBold | fsUnderline},
    {"HlHTML", "Css: Ruleset whitespace", clNone, clInfoBk, 0},
    {"HlHTML", "Es: Whitespace", clNone, 0xFFF0F0, 0},
    {"HlHTML", "Php: String special", 0xFF00FF, 0xEAEAEA, 0},
    {"HlHTML", "Php: DocComment Tag", Blue, clNone, fsBold | fsItalic},
    {"HlHTML", "Global: Inactive", clInactiveCaptionText, clNone, 0},
    {"HlAsm", "Comment", Green, clNone, fsItalic},
    {"HlAsm", "Reserved Word", Navy, clNone, fsBold},
    {"HlAsm", "Number", Purple, clNone, 0},
    {"HlAsm", "String", Teal, clNone, 0},
    {"HlAsm", "Symbol", clNone, clNone, 0},
    {"HlRC", "Comment", Green, clNone, 0},
    {"HlRC", "Preprocessor", clNone, clNone, 0},
    {"HlRC", "Reserved Word", clNone, clNone, fsBold},
    {"HlIdl", "Comment", Navy, clNone, fsItalic},
    {"HlIdl", "Data Type", Teal, clNone, fsBold},
    {"HlIdl", "Preprocessor", Red, clNone, 0},
    {"HlIdl", "String", Blue, clNone, 0},
    {"HlIss", "Definition", 0x996600, clNone, 0},
    {"HlIss", "Directive", Blue, clNone, 0},
    {"HlIss", "Function", 0xC05000, clNone, 0},
    {"HlIss", "Identifier", clWindowText, clNone, 0},
    {"HlIss", "String", Maroon, clNone, 0},
    {"HlText", "Comment", clNone, clNone, 0},
    {"HlText", "Identifier", clNone, clNone, 0},
    {"HlText", "Reserved Word", clNone, clNone, fsBold},
    {"HlText", "Number", Purple, clNone, 0},
    {"HlText", "Space", clNone, clNone, 0},
    {"HlText", "String", Navy, clNone, 0},
    {"HlText", "Symbol", clNone, clNone, 0},
    {"HlText", "Preprocessor", clNone, clNone, 0},
};

} // namespace

class TestHighlighterCatalogue : public QObject {
    Q_OBJECT
private slots:
    void instancesInCreationOrder()
    {
        THighlighterCatalogue catalogue;
        std::vector<std::string> names;
        // Instances() yields the entries in creation order, and each entry's Name must equal its
        // highlighter's own Name().
        for (const THighlighterInstance &i : catalogue.Instances()) {
            names.push_back(i.Name);
            QCOMPARE(i.Highlighter->Name(), i.Name);
            // SQL adds its dialect to the name.
            QCOMPARE(i.Highlighter->SettingsName().substr(0, i.Name.size()), i.Name);
            // No instance may be left in loading mode once the catalogue's constructor has
            // returned.
            QVERIFY(!i.Highlighter->IsLoading());
        }
        // The list fixes the creation order of all 29 instances, so adding or moving an instance
        // means changing it here.
        QCOMPARE(names, (std::vector<std::string>{"HlCpp", "HlPas", "HlSQL", "HlCS", "HlVB", "HlJava", "HlJScript",
                                                   "HlCss", "HlPHP", "HlVBScript", "HlXML", "HlBat", "HlPerl", "HlAsm",
                                                   "HlDfm", "HlIni", "HlText", "HlRC", "HlIdl", "HlTeX", "HlFoxpro",
                                                   "HlPython", "HlVBNET", "HlHTML", "HlCobol", "HlRuby", "HlTclTk",
                                                   "HlIss", "HlLua"}));
        // Highlighters() and List() must each hold one element per instance, 29 in all.
        QCOMPARE(catalogue.Highlighters().size(), catalogue.Instances().size());
        QCOMPARE(catalogue.List().size(), catalogue.Instances().size());
    }

    void attributeLooks()
    {
        THighlighterCatalogue catalogue;
        for (const Look &l : kLooks) {
            // A null result fails at once with the instance name as the message, before any
            // attribute is read.
            TCustomHighlighter *hl = catalogue.FindInstance(l.instance);
            QVERIFY2(hl, l.instance);
            THighlighterAttributes *a = hl->FindAttribute(l.attribute);
            // Message naming the failing entry, for example "HlCpp Comment", so a failure points
            // at its table row.
            const QByteArray where = QByteArray(l.instance) + " " + l.attribute;
            QVERIFY2(a, where);
            // Values are compared exactly, so a clNone in the table requires the attribute to
            // report clNone itself.
            QVERIFY2(a->Foreground() == l.foreground, where);
            QVERIFY2(a->Background() == l.background, where);
            QVERIFY2(a->Style() == l.style, where);
        }
    }

    void filters()
    {
        THighlighterCatalogue catalogue;
        // Compared character for character: the description, a |, then the patterns.
        QCOMPARE(catalogue.FindInstance("HlCpp")->DefaultFilter(),
                 std::string("C++ files (*.cpp,*.h,*.hpp)|*.cpp;*.h;*.hpp"));
        QCOMPARE(catalogue.FindInstance("HlPas")->DefaultFilter(),
                 std::string("Pascal Files (*.pas;*.pp;*.dpr;*.dpk;*.inc)|*.pas;*.pp;*.dpr;*.dpk;*.inc"));
        // Every entry is joined with | in the order shown, which is neither creation order nor
        // alphabetical by description (Text Files sits between Foxpro and INI). The 29 entries are
        // followed by All files and a trailing |. Patterns may repeat across entries: *.inc in
        // Pascal and PHP, *.rul in InstallShield and SQL, *.phtml in PHP and HTML.
        QCOMPARE(catalogue.OpenDialogFilter(),
                 std::string("Borland Form Files (*.dfm;*.xfm)|*.dfm;*.xfm|"
                             "C# Files (*.cs)|*.cs|"
                             "C++ files (*.cpp,*.h,*.hpp)|*.cpp;*.h;*.hpp|"
                             "Cascading Stylesheets (*.css)|*.css|"
                             "COBOL Files (*.cbl;*.cob)|*.cbl;*.cob|"
                             "CORBA IDL Files (*.idl)|*.idl|"
                             "Foxpro Files (*.prg)|*.prg|"
                             "Text Files (*.txt;*.csv;*.nfo;*.diz;*.ion;*.bbs;*.)|*.txt;*.csv;*.nfo;*.diz;*.ion;*.bbs;*.|"
                             "INI Files (*.ini;*.inf;*.url)|*.ini;*.inf;*.url|"
                             "InstallShield Scripts (*.rul)|*.rul|"
                             "Java Files (*.java)|*.java|"
                             "Javascript Files (*.js)|*.js|"
                             "Lua Scripts (*.lua)|*.lua|"
                             "VBScript Files (*.vbs)|*.vbs|"
                             "MS-DOS Batch Files (*.bat;*.cmd)|*.bat;*.cmd|"
                             "Pascal Files (*.pas;*.pp;*.dpr;*.dpk;*.inc)|*.pas;*.pp;*.dpr;*.dpk;*.inc|"
                             "Perl Files (*.pl;*.pm;*.cgi)|*.pl;*.pm;*.cgi|"
                             "PHP Files (*.php;*.php3;*.phtml;*.inc)|*.php;*.php3;*.phtml;*.inc|"
                             "Python Files (*.py)|*.py|"
                             "Resource Files (*.rc)|*.rc|"
                             "Ruby Files (*.rb;*.rbw)|*.rb;*.rbw|"
                             "SQL files (*.sql;*.prc;*.udf;*.trg;*.tab;*.viw;*.udt;*.rul;*.def)"
                             "|*.sql;*.prc;*.udf;*.trg;*.tab;*.viw;*.udt;*.rul;*.def|"
                             "Tcl/Tk Files (*.tcl)|*.tcl|"
                             "TeX Files (*.tex)|*.tex|"
                             "Visual Basic Files (*.bas)|*.bas|"
                             "Visual Basic.NET Files (*.vb)|*.vb|"
                             "HTML files (*.html;*.htm;*.htt;*.hta;*.asp;*.aspx;*.ascx;*.phtml;*.jsp;*.jspx)"
                             "|*.html;*.htm;*.htt;*.hta;*.asp;*.aspx;*.ascx;*.phtml;*.jsp;*.jspx|"
                             "x86 Assembly Files (*.asm)|*.asm|"
                             "XML Files (*.xml;*.xsd;*.xsl;*.xslt;*.dtd;*.resx;*.config;*.manifest)|"
                             "*.xml;*.xsd;*.xsl;*.xslt;*.dtd;*.resx;*.config;*.manifest|"
                             "All files|*.*|"));
    }

    void xmlSettings()
    {
        THighlighterCatalogue catalogue;
        // dynamic_cast gives null if the instance is not an XML highlighter, which the next check
        // reports.
        auto *xml = dynamic_cast<TXMLHighlighter *>(catalogue.FindInstance("HlXML"));
        QVERIFY(xml);
        // A freshly constructed XML highlighter parses braces, so turning it off comes from the
        // catalogue's setup, not the class default.
        QVERIFY(!xml->WantBracesParsed());
        QVERIFY(TXMLHighlighter().WantBracesParsed());
    }

    void sqlInstance()
    {
        THighlighterCatalogue catalogue;
        auto *sql = dynamic_cast<TSQLHighlighter *>(catalogue.FindInstance("HlSQL"));
        QVERIFY(sql);
        // The catalogue sets the sqlMSSQL2K dialect, which appears in the settings name as the
        // _MSSQL2000 suffix after HlSQL.
        QCOMPARE(sql->SQLDialect(), sqlMSSQL2K);
        QCOMPARE(sql->SettingsName(), std::string("HlSQL_MSSQL2000"));
        // The directory is ignored and the extension matches in any case: /x/proc.PRC matches
        // *.prc in the SQL filter and returns this same instance pointer.
        QCOMPARE(catalogue.PickHighlighterByName("/x/proc.PRC"), sql);
    }

    void plainTextSettings()
    {
        THighlighterCatalogue catalogue;
        auto *text = dynamic_cast<TGeneralHighlighter *>(catalogue.FindInstance("HlText"));
        QVERIFY(text);
        QCOMPARE(text->DefaultFilter(),
                 std::string("Text Files (*.txt;*.csv;*.nfo;*.diz;*.ion;*.bbs;*.)|*.txt;*.csv;*.nfo;*.diz;*.ion;*.bbs;*."));
        // The plain-text instance has no comment styles, no preprocessor detection, double quotes
        // as its string delimiter and an empty keyword list.
        QCOMPARE(text->Comments(), TCommentStyles(0));
        QVERIFY(!text->DetectPreprocessor());
        QCOMPARE(text->StringDelim(), sdDoubleQuote);
        QVERIFY(text->KeyWords().empty());
        // The scheme overrides the look, not the defaults the options dialog
        // compares against.
        QCOMPARE(text->CommentAttri->StyleDefault(), int(fsItalic));
    }
};

// Runs the tests without a GUI application. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp.
QTEST_GUILESS_MAIN(TestHighlighterCatalogue)
#include "tst_highlighter_catalogue.moc"
