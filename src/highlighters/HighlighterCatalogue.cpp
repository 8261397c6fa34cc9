/*
 * Builds and owns one highlighter per row of kInstanceTable, in the table's order. Each is created
 * and named, and given the catalogue's single shared web engine if it derives from TWebBase. Its
 * row's settings are then applied between BeginLoading and EndLoading. Owning pointers go to
 * fOwned, and name-and-pointer pairs go to fInstances. After the loop the plain-text instance is
 * kept, and fList is built from all instances; the file lookups and the open-dialog filter all
 * read fList.
 */
#include "highlighters/HighlighterCatalogue.h"

#include "highlight/HighlighterBase.h"
#include "highlighters/HighlighterAsm.h"
#include "highlighters/HighlighterBat.h"
#include "highlighters/HighlighterCS.h"
#include "highlighters/HighlighterCobol.h"
#include "highlighters/HighlighterCpp.h"
#include "highlighters/HighlighterCss.h"
#include "highlighters/HighlighterDfm.h"
#include "highlighters/HighlighterFoxpro.h"
#include "highlighters/HighlighterGeneral.h"
#include "highlighters/HighlighterIdl.h"
#include "highlighters/HighlighterIni.h"
#include "highlighters/HighlighterJScript.h"
#include "highlighters/HighlighterIss.h"
#include "highlighters/HighlighterJava.h"
#include "highlighters/HighlighterLua.h"
#include "highlighters/HighlighterPHP.h"
#include "highlighters/HighlighterPas.h"
#include "highlighters/HighlighterPerl.h"
#include "highlighters/HighlighterPython.h"
#include "highlighters/HighlighterRuby.h"
#include "highlighters/HighlighterRC.h"
#include "highlighters/HighlighterSQL.h"
#include "highlighters/HighlighterTeX.h"
#include "highlighters/HighlighterVB.h"
#include "highlighters/HighlighterWeb.h"
#include "highlighters/HighlighterXML.h"
#include "highlighters/NamedColours.h"

#include <stdexcept>

namespace tarvel {
namespace {

using namespace colours;

// Throws std::logic_error naming both the highlighter and the attribute when the name is absent.
// Since it runs inside the catalogue's constructor, that throw ends construction, so every name
// used below must be one its class registers.
THighlighterAttributes &Attr(TCustomHighlighter &hl, std::string_view name)
{
    THighlighterAttributes *a = hl.FindAttribute(name);
    if (!a)
        throw std::logic_error("highlighter " + hl.Name() + " has no attribute " + std::string(name));
    return *a;
}

// Applies one colour to each named attribute in turn. A missing name throws and leaves the names
// after it untouched.
void Fg(TCustomHighlighter &hl, std::initializer_list<std::string_view> names, TColor colour)
{
    for (std::string_view n : names)
        Attr(hl, n).SetForeground(colour);
}

void ConfigureCpp(TCppHighlighter &hl)
{
    hl.SetDefaultFilter("C++ files (*.cpp,*.h,*.hpp)|*.cpp;*.h;*.hpp");
    Fg(hl, {"Comment"}, Green);
    Fg(hl, {"Preprocessor"}, Maroon);
    Fg(hl, {"Illegal Char"}, Red);
    Fg(hl, {"Reserved Word"}, Navy);
    Fg(hl, {"Number", "Float", "Hexadecimal", "Octal"}, Purple);
    Fg(hl, {"String", "Character", "Symbol"}, Teal);
}

void ConfigurePas(TPasHighlighter &hl)
{
    Fg(hl, {"Comment"}, Green);
    Fg(hl, {"Number"}, Blue);
    Fg(hl, {"String", "Symbol"}, Teal);
}

void ConfigureSQL(TSQLHighlighter &hl)
{
    hl.SetDefaultFilter("SQL files (*.sql;*.prc;*.udf;*.trg;*.tab;*.viw;*.udt;*.rul;*.def)"
                        "|*.sql;*.prc;*.udf;*.trg;*.tab;*.viw;*.udt;*.rul;*.def");
    Fg(hl, {"Comment"}, Green);
    Fg(hl, {"Identifier"}, Navy);
    Fg(hl, {"Number", "String"}, Blue);
    hl.SetSQLDialect(sqlMSSQL2K);
}

void ConfigureText(TGeneralHighlighter &hl)
{
    // The trailing "*." pattern stands for file names without an extension.
    hl.SetDefaultFilter("Text Files (*.txt;*.csv;*.nfo;*.diz;*.ion;*.bbs;*.)|*.txt;*.csv;*.nfo;*.diz;*.ion;*.bbs;*.");
    // Style 0 clears the comment attribute's font style.
    hl.CommentAttri->SetStyle(0);
    hl.SetComments(0);
    hl.SetDetectPreprocessor(false);
    // Euro, ellipsis, bullet, trade mark, copyright, registered.
    hl.SetIdentifierChars("0123456789@ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz"
                          "\u20AC\u2026\u2022\u2122\u00A9\u00AE");
    Fg(hl, {"Number"}, Purple);
    Fg(hl, {"String"}, Navy);
    // Strings are delimited by double quotes only.
    hl.SetStringDelim(sdDoubleQuote);
}

void ConfigureCS(TCSHighlighter &hl)
{
    Fg(hl, {"Comment"}, Green);
    Fg(hl, {"Reserved Word"}, Navy);
    Fg(hl, {"Number"}, Purple);
    Fg(hl, {"String", "Symbol"}, Teal);
}

void ConfigureXML(TXMLHighlighter &hl)
{
    hl.SetDefaultFilter("XML Files (*.xml;*.xsd;*.xsl;*.xslt;*.dtd;*.resx;*.config;*.manifest)|"
                        "*.xml;*.xsd;*.xsl;*.xslt;*.dtd;*.resx;*.config;*.manifest");
    hl.SetWantBracesParsed(false);
}

void ConfigureIni(TIniHighlighter &hl)
{
    hl.SetDefaultFilter("INI Files (*.ini;*.inf;*.url)|*.ini;*.inf;*.url");
    Fg(hl, {"Text"}, Maroon);
}

void ConfigurePython(TPythonHighlighter &hl)
{
    Fg(hl, {"Comment"}, Green);
    Fg(hl, {"Number", "Hexadecimal", "Octal", "Float"}, Purple);
    Fg(hl, {"String"}, Teal);
}

// Visual Basic and VBScript; Visual Basic .NET leaves its symbols plain.
void ConfigureVBFamily(TVBHighlighter &hl)
{
    Fg(hl, {"Comment"}, Green);
    Fg(hl, {"Reserved Word"}, Navy);
    Fg(hl, {"Number"}, Purple);
    Fg(hl, {"String", "Symbol"}, Teal);
}

void ConfigureVBNET(TVBHighlighter &hl)
{
    Fg(hl, {"Comment"}, Green);
    Fg(hl, {"Reserved Word"}, Navy);
    Fg(hl, {"Number"}, Purple);
    Fg(hl, {"String"}, Teal);
}

// Perl and x86 assembly.
void ConfigurePerl(TCustomHighlighter &hl)
{
    // Used for both Perl and x86 assembly, so each name must exist in both; the assembly
    // constructor registers Comment, Reserved Word, Number and String.
    Fg(hl, {"Comment"}, Green);
    Fg(hl, {"Reserved Word"}, Navy);
    Fg(hl, {"Number"}, Purple);
    Fg(hl, {"String"}, Teal);
}

void ConfigureCobol(TCobolHighlighter &hl)
{
    // Sets the three column positions to the class's own default constants.
    hl.SetAreaAStartPos(TCobolHighlighter::kDefaultAreaAStartPos);
    hl.SetAreaBStartPos(TCobolHighlighter::kDefaultAreaBStartPos);
    hl.SetCodeEndPos(TCobolHighlighter::kDefaultCodeEndPos);
}

// One empty entry, which matches no word: no Tcl/Tk word is reserved.
void ConfigureTclTk(TTclTkHighlighter &hl) { hl.SetKeyWords({""}); }

void ConfigureFoxpro(TFoxproHighlighter &hl)
{
    // Reached through the public pointer rather than by name, and green goes to the background,
    // not the foreground.
    hl.CommentAttri->SetBackground(Green);
    hl.CommentAttri->SetStyle(fsItalic);
    Fg(hl, {"Number"}, Purple);
    Fg(hl, {"String", "Symbol"}, Teal);
}

void ConfigureJScript(TJScriptHighlighter &hl)
{
    Fg(hl, {"Comment"}, Green);
    Fg(hl, {"Reserved Word"}, Navy);
    Fg(hl, {"Event"}, Maroon);
    Fg(hl, {"Number"}, Purple);
    Fg(hl, {"String", "Symbol"}, Teal);
}

void ConfigurePHP(TPHPHighlighter &hl)
{
    Fg(hl, {"Comment"}, Green);
    Fg(hl, {"Reserved Word"}, Navy);
    Fg(hl, {"Number"}, Purple);
    Fg(hl, {"String"}, Teal);
}

void ConfigureHTML(TWebHtmlHighlighter &hl)
{
    hl.SetDefaultFilter("HTML files (*.html;*.htm;*.htt;*.hta;*.asp;*.aspx;*.ascx;*.phtml;*.jsp;*.jspx)"
                        "|*.html;*.htm;*.htt;*.hta;*.asp;*.aspx;*.ascx;*.phtml;*.jsp;*.jspx");
    TWebHtmlOptions &o = hl.Options();
    o.SetHtmlVersion(web::shvXHtml10Transitional);
    o.SetCssVersion(web::scvCss21);
    o.SetPhpVersion(web::spvPhp5);
    o.SetPhpShortOpenTag(true);
    o.SetPhpAspTags(true);
    o.SetUseEngineOptions(false);
}

void ConfigureRC(TRCHighlighter &hl) { Fg(hl, {"Comment"}, Green); }

// A factory that fits a recipe's Create slot, one instantiation per highlighter class.
template <class T>
std::unique_ptr<TCustomHighlighter> New()
{
    return std::make_unique<T>();
}

// Adapts a function taking T & to the Configure slot. The static_cast is unchecked, so each row's
// created class must be T or derive from it. HlVBScript and HlVBNET pair their own classes with
// TVBHighlighter settings, and HlAsm passes through TCustomHighlighter.
template <class T, void (*F)(T &)>
void Configure(TCustomHighlighter &hl)
{
    F(static_cast<T &>(hl));
}

// One catalogue entry. The instance name is also the key FindInstance matches, and Create and
// Configure are plain function pointers, so the table is a constant array.
struct TInstanceRecipe {
    const char *Name;
    std::unique_ptr<TCustomHighlighter> (*Create)();
    void (*Configure)(TCustomHighlighter &); // nullptr: constructor defaults
};

// Creation order; a language joins with its line here once its lexer exists.
const TInstanceRecipe kInstanceTable[] = {
    {"HlCpp", &New<TCppHighlighter>, &Configure<TCppHighlighter, ConfigureCpp>},
    {"HlPas", &New<TPasHighlighter>, &Configure<TPasHighlighter, ConfigurePas>},
    {"HlSQL", &New<TSQLHighlighter>, &Configure<TSQLHighlighter, ConfigureSQL>},
    {"HlCS", &New<TCSHighlighter>, &Configure<TCSHighlighter, ConfigureCS>},
    {"HlVB", &New<TVBHighlighter>, &Configure<TVBHighlighter, ConfigureVBFamily>},
    {"HlJava", &New<TJavaHighlighter>, nullptr},
    {"HlJScript", &New<TJScriptHighlighter>, &Configure<TJScriptHighlighter, ConfigureJScript>},
    {"HlCss", &New<TCssHighlighter>, nullptr},
    {"HlPHP", &New<TPHPHighlighter>, &Configure<TPHPHighlighter, ConfigurePHP>},
    {"HlVBScript", &New<TVBScriptHighlighter>, &Configure<TVBHighlighter, ConfigureVBFamily>},
    {"HlXML", &New<TXMLHighlighter>, &Configure<TXMLHighlighter, ConfigureXML>},
    {"HlBat", &New<TBatHighlighter>, nullptr},
    {"HlPerl", &New<TPerlHighlighter>, &Configure<TCustomHighlighter, ConfigurePerl>},
    {"HlAsm", &New<TAsmHighlighter>, &Configure<TCustomHighlighter, ConfigurePerl>},
    {"HlDfm", &New<TDfmHighlighter>, nullptr},
    {"HlIni", &New<TIniHighlighter>, &Configure<TIniHighlighter, ConfigureIni>},
    {"HlText", &New<TGeneralHighlighter>, &Configure<TGeneralHighlighter, ConfigureText>},
    {"HlRC", &New<TRCHighlighter>, &Configure<TRCHighlighter, ConfigureRC>},
    {"HlIdl", &New<TIdlHighlighter>, nullptr},
    {"HlTeX", &New<TTeXHighlighter>, nullptr},
    {"HlFoxpro", &New<TFoxproHighlighter>, &Configure<TFoxproHighlighter, ConfigureFoxpro>},
    {"HlPython", &New<TPythonHighlighter>, &Configure<TPythonHighlighter, ConfigurePython>},
    {"HlVBNET", &New<TVBNETHighlighter>, &Configure<TVBHighlighter, ConfigureVBNET>},
    {"HlHTML", &New<TWebHtmlHighlighter>, &Configure<TWebHtmlHighlighter, ConfigureHTML>},
    {"HlCobol", &New<TCobolHighlighter>, &Configure<TCobolHighlighter, ConfigureCobol>},
    {"HlRuby", &New<TRubyHighlighter>, nullptr},
    {"HlTclTk", &New<TTclTkHighlighter>, &Configure<TTclTkHighlighter, ConfigureTclTk>},
    {"HlIss", &New<TIssHighlighter>, nullptr},
    {"HlLua", &New<TLuaHighlighter>, nullptr},
};

} // namespace

// fWebEngine is made in the initializer list, so it exists before the loop hands it to the first
// web highlighter.
THighlighterCatalogue::THighlighterCatalogue() : fWebEngine(std::make_unique<TWebEngine>())
{
    for (const TInstanceRecipe &r : kInstanceTable) {
        std::unique_ptr<TCustomHighlighter> hl = r.Create();
        hl->SetName(r.Name);
        // Configuration runs between BeginLoading and EndLoading, after the name and engine are
        // set.
        hl->BeginLoading();
        // Every web-derived highlighter shares this one engine; the others never see it.
        if (auto *web = dynamic_cast<TWebBase *>(hl.get()))
            web->SetEngine(fWebEngine.get());
        if (r.Configure)
            r.Configure(*hl);
        hl->EndLoading();
        // The raw pointer is taken before the move. Moving the unique_ptr leaves the highlighter
        // where it is, so the pointer stays valid while fOwned holds it.
        fInstances.push_back({r.Name, hl.get()});
        fOwned.push_back(std::move(hl));
    }
    // nullptr if no row is named HlText, since FindInstance returns nullptr when nothing matches.
    fPlainText = FindInstance("HlText");
    BuildHighlighterList(Highlighters(), fList, false);
}

THighlighterCatalogue::~THighlighterCatalogue() = default;

// A fresh vector of non-owning pointers in creation order; the catalogue keeps ownership.
std::vector<TCustomHighlighter *> THighlighterCatalogue::Highlighters() const
{
    std::vector<TCustomHighlighter *> out;
    out.reserve(fInstances.size());
    for (const THighlighterInstance &i : fInstances)
        out.push_back(i.Highlighter);
    return out;
}

// A linear scan with an exact, case-sensitive comparison; returns the first match or nullptr.
TCustomHighlighter *THighlighterCatalogue::FindInstance(std::string_view instanceName) const
{
    for (const THighlighterInstance &i : fInstances)
        if (i.Name == instanceName)
            return i.Highlighter;
    return nullptr;
}

TCustomHighlighter *THighlighterCatalogue::HighlighterForFile(std::string_view fileName) const
{
    return tarvel::HighlighterForFile(fList, fileName);
}

TCustomHighlighter *THighlighterCatalogue::PickHighlighterByName(std::string_view fileName) const
{
    // Unlike HighlighterForFile, this passes the plain-text instance along with the list.
    return tarvel::PickHighlighterByName(fList, fPlainText, fileName);
}

std::string THighlighterCatalogue::OpenDialogFilter() const
{
    // The catch-all entry goes last, and the result ends with '|'.
    return BuildFileFilter(fList) + "All files|*.*|";
}

} // namespace tarvel
