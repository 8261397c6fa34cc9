// Lexing throughput per language against a plain pass over the same bytes:
// the token protocol (what a consumer pays per token), the whole-line scan,
// and the editor's styling path (whole-line scan, then one style byte per
// text byte from a table by attribute index, as the bridge fills them).
//
//   bench_lexers [--language NAME] [--file PATH] [--repeat N]
//
// Corpora of at least 10 MB are built once under /tmp/tarvel-bench from real
// source on this machine (C headers, Perl and Python modules, XML data, INI
// and batch files, licence texts) and, for Pascal, SQL, Java, C#, Lua, the
// Visual Basic family, InstallShield, resource scripts, IDL and x86 assembly,
// from generated source. Rates are per CPU second of the bench thread.
#include "highlight/HighlighterBase.h"
#include "highlight/LineStyles.h"
#include "highlight/TokenDump.h"
#include "settings/IniFile.h"

#include "highlighters/HighlighterCatalogue.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <time.h>

namespace fs = std::filesystem;
using namespace tarvel;

namespace {

constexpr std::size_t kMinCorpus = 10u << 20;
const fs::path kCorpusDir = "/tmp/tarvel-bench";

std::string readFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Appends matching files under root, sorted for a stable corpus, and repeats
// them until the corpus is large enough.
std::string collect(const fs::path &root, const std::vector<std::string> &exts, const std::string &nameContains = {})
{
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
         it != end; it.increment(ec)) {
        if (ec)
            break;
        if (!it->is_regular_file(ec))
            continue;
        const fs::path &p = it->path();
        const std::string ext = p.extension().string();
        const bool extOk = exts.empty() || std::find(exts.begin(), exts.end(), ext) != exts.end();
        const bool nameOk = nameContains.empty() || p.filename().string().find(nameContains) != std::string::npos;
        if (extOk && nameOk)
            files.push_back(p);
    }
    std::sort(files.begin(), files.end());
    std::string corpus;
    if (files.empty())
        return corpus;
    while (corpus.size() < kMinCorpus)
        for (const fs::path &p : files) {
            corpus += readFile(p);
            if (!corpus.empty() && corpus.back() != '\n')
                corpus += '\n';
            if (corpus.size() >= kMinCorpus + (2u << 20))
                break;
        }
    return corpus;
}

std::string generatePascal()
{
    std::mt19937 rng(12345);
    const char *idents[] = {"Count", "FList", "Index", "Result", "Value", "S", "I", "J", "Item", "Owner",
                            "Buffer", "Len", "Unit1", "end_x", "Caption", "Handle"};
    const auto ident = [&] { return std::string(idents[rng() % std::size(idents)]); };
    std::string out;
    int n = 0;
    while (out.size() < kMinCorpus) {
        ++n;
        out += "{ Routine " + std::to_string(n) + ": generated for the lexing benchmark }\n";
        out += "procedure TForm" + std::to_string(n % 97) + ".Do" + ident() + "(const " + ident()
            + ": Integer; var " + ident() + ": string);\n";
        out += "var\n  " + ident() + ", " + ident() + ": Integer;\n  " + ident() + ": Double;\nbegin\n";
        for (int k = 0; k < 8; ++k) {
            switch (rng() % 8) {
            case 0: out += "  " + ident() + " := " + ident() + " + $" + std::to_string(rng() % 4096) + ";\n"; break;
            case 1: out += "  if " + ident() + " <> nil then Exit; // early out\n"; break;
            case 2: out += "  " + ident() + " := 'It''s a string ' + #13#10 + IntToStr(" + ident() + ");\n"; break;
            case 3: out += "  for " + ident() + " := 1 to 10 do " + ident() + " := " + ident() + " * 1.5e-3;\n"; break;
            case 4: out += "  (* a comment\n     over two lines *)\n"; break;
            case 5: out += "  {$IFDEF DEBUG} Writeln(" + ident() + "); {$ENDIF}\n"; break;
            case 6: out += "  asm\n    mov eax, " + std::to_string(rng() % 100) + "\n    add eax, edx\n  end;\n"; break;
            default: out += "  case " + ident() + " of 1..9: " + ident() + " := [" + ident() + "]; end;\n"; break;
            }
        }
        out += "end;\n\n";
        if (n % 50 == 0)
            out += "type\n  T" + ident() + " = class(TObject)\n  private\n    F" + ident() + ": Integer;\n"
                "  public\n    property Count: Integer read FCount write SetCount;\n  end;\n\n";
    }
    return out;
}

// Far less than 10 MB of SQL is on a usual machine, so T-SQL is generated:
// queries, procedures, comments over lines and strings.
std::string generateSQL()
{
    std::mt19937 rng(4711);
    const char *columns[] = {"OrderID", "CustomerID", "Quantity", "UnitPrice", "ShipCity", "o.OrderDate",
                             "c.CompanyName", "Discount", "p.ProductName", "EmployeeID"};
    const char *tables[] = {"Orders o", "Customers c", "[Order Details] od", "Products p", "dbo.Employees e"};
    const auto column = [&] { return std::string(columns[rng() % std::size(columns)]); };
    const auto table = [&] { return std::string(tables[rng() % std::size(tables)]); };
    std::string out;
    int n = 0;
    while (out.size() < kMinCorpus) {
        ++n;
        out += "-- Report " + std::to_string(n) + ": generated for the lexing benchmark\n";
        out += "CREATE PROCEDURE dbo.Report" + std::to_string(n) + " @From datetime, @Count int OUTPUT\nAS\nBEGIN\n";
        for (int k = 0; k < 6; ++k) {
            switch (rng() % 6) {
            case 0:
                out += "  SELECT " + column() + ", " + column() + ", SUM(" + column() + " * 1.05) AS Total\n    FROM "
                    + table() + " JOIN " + table() + " ON " + column() + " = " + column() + "\n   WHERE "
                    + column() + " >= @From AND " + column() + " <> " + std::to_string(rng() % 1000)
                    + "\n   GROUP BY " + column() + " ORDER BY Total DESC\n";
                break;
            case 1: out += "  SET @Count = @@ROWCOUNT + ISNULL(@Count, 0)\n"; break;
            case 2:
                out += "  /* Skip the rows that an earlier run\n     has already reported */\n";
                break;
            case 3:
                out += "  UPDATE " + table() + " SET ShipCity = N'It''s " + std::to_string(rng() % 100)
                    + "', Discount = 0.25 WHERE " + column() + " IS NULL\n";
                break;
            case 4:
                out += "  INSERT INTO #Report (Name, Note) VALUES ('Report', 'a note\nover two lines')\n";
                break;
            default:
                out += "  IF EXISTS (SELECT 1 FROM " + table() + " WHERE " + column() + " LIKE 'A%')\n"
                    "    PRINT CONVERT(varchar(20), GETDATE(), 120)\n";
                break;
            }
        }
        out += "END\nGO\n\n";
    }
    return out;
}

// No Java or C# source is on a usual machine either: classes with
// documentation comments, generics, literals and operators are generated.
std::string generateJava()
{
    std::mt19937 rng(1995);
    const char *idents[] = {"count", "items", "index", "result", "value", "name", "owner", "buffer",
                            "$cache", "mapOfKeys", "listener", "size", "total", "other"};
    const auto ident = [&] { return std::string(idents[rng() % std::size(idents)]); };
    std::string out;
    int n = 0;
    while (out.size() < kMinCorpus) {
        ++n;
        out += "/**\n * Generated class " + std::to_string(n) + " for the lexing benchmark.\n"
               " * @author bench\n */\n";
        out += "public final class Sample" + std::to_string(n) + " extends Base implements Runnable {\n";
        out += "    private static final long serialVersionUID = " + std::to_string(rng()) + "L;\n";
        for (int k = 0; k < 8; ++k) {
            switch (rng() % 7) {
            case 0: out += "    private int " + ident() + " = 0x" + std::to_string(rng() % 4096) + ";\n"; break;
            case 1:
                out += "    @Override\n    public String toString() {\n        return \"Sample(\" + " + ident()
                    + " + \", \\\"\" + " + ident() + " + \"\\\")\";\n    }\n";
                break;
            case 2:
                out += "    void run" + std::to_string(k) + "(java.util.List<String> " + ident() + ") {\n"
                       "        for (int i = 0; i < " + ident() + ".size(); i++) {\n"
                       "            if (" + ident() + " >>> 2 != 0 && " + ident() + " <= 1.5e3) continue;\n"
                       "            " + ident() + " += i * 3.14f; // step\n        }\n    }\n";
                break;
            case 3: out += "    /* a comment\n       over two lines */\n"; break;
            case 4:
                out += "    synchronized char next() throws java.io.IOException { return '\\n'; }\n";
                break;
            case 5:
                out += "    protected boolean " + ident() + "Ready = " + ident() + " instanceof Object || !"
                    + ident() + ".isEmpty();\n";
                break;
            default: out += "    static { " + ident() + " = new int[] { 1, 2, 3 }; }\n"; break;
            }
        }
        out += "}\n\n";
    }
    return out;
}

std::string generateCSharp()
{
    std::mt19937 rng(2002);
    const char *idents[] = {"count", "items", "Index", "result", "Value", "name", "Owner", "buffer",
                            "cache", "map", "handler", "Size", "total", "other"};
    const auto ident = [&] { return std::string(idents[rng() % std::size(idents)]); };
    std::string out;
    int n = 0;
    while (out.size() < kMinCorpus) {
        ++n;
        out += "// Generated class " + std::to_string(n) + " for the lexing benchmark\n";
        out += "#region Sample" + std::to_string(n) + "\nnamespace Bench.Generated\n{\n";
        out += "    public sealed partial class Sample" + std::to_string(n) + " : IDisposable\n    {\n";
        for (int k = 0; k < 8; ++k) {
            switch (rng() % 7) {
            case 0: out += "        private readonly int " + ident() + " = 0x" + std::to_string(rng() % 4096) + ";\n"; break;
            case 1:
                out += "        public override string ToString()\n        {\n            return \"Sample(\" + "
                    + ident() + " + \", \\\"\" + " + ident() + " + \"\\\")\";\n        }\n";
                break;
            case 2:
                out += "        void Run" + std::to_string(k) + "(List<string> " + ident() + ")\n        {\n"
                       "            foreach (var item in " + ident() + ")\n            {\n"
                       "                if (" + ident() + " >> 2 != 0 && " + ident() + " <= 1.5) continue;\n"
                       "                " + ident() + " += item.Length * 3.0f; // step\n            }\n        }\n";
                break;
            case 3: out += "        /* a comment\n           over two lines */\n"; break;
            case 4:
                out += "#if DEBUG /* checks */\n        string path = @\"C:\\Temp\";\n#endif\n";
                break;
            case 5:
                out += "        protected bool " + ident() + "Ready => " + ident() + " is object || !"
                    + ident() + ".IsEmpty;\n";
                break;
            default: out += "        static char Next() { return '\\n'; }\n"; break;
            }
        }
        out += "    }\n}\n#endregion\n\n";
    }
    return out;
}

// No Lua on a usual machine either: functions with locals, loops, library
// calls, comments and strings, one continued over two lines.
std::string generateLua()
{
    std::mt19937 rng(2718);
    const char *names[] = {"count", "items", "self", "result", "key", "value", "buf", "n", "Index", "level"};
    const auto name = [&] { return std::string(names[rng() % std::size(names)]); };
    std::string out;
    int n = 0;
    while (out.size() < kMinCorpus) {
        ++n;
        out += "-- Routine " + std::to_string(n) + ": generated for the lexing benchmark\n";
        out += "local function step" + std::to_string(n) + "(" + name() + ", " + name() + ")\n";
        out += "  local " + name() + " = {}\n";
        for (int k = 0; k < 6; ++k) {
            switch (rng() % 6) {
            case 0: out += "  for i = 1, getn(" + name() + ") do " + name() + "[i] = i * 2.5e-1 end\n"; break;
            case 1: out += "  if " + name() + " ~= nil and not " + name() + " then return " + name() + " end\n"; break;
            case 2: out += "  print(\"value: \" .. tostring(" + name() + ") .. ' of ' .. " + name() + ")  -- report\n"; break;
            case 3: out += "  " + name() + " = \"a string that goes on \\\nover two lines\"\n"; break;
            case 4: out += "  while " + name() + " <= 0xFF do " + name() + " = " + name() + " + 1 end\n"; break;
            default: out += "  " + name() + " = strsub(" + name() + ", 1, #" + name() + " - 1)\n"; break;
            }
        }
        out += "  return " + name() + "\nend\n\n";
    }
    return out;
}

// Visual Basic in the style all three dialects read: subs and functions,
// Dim lines, loops, strings with doubled quotes, comments and dates.
std::string generateVB()
{
    std::mt19937 rng(1618);
    const char *names[] = {"Count", "Items", "Result", "strName", "lngValue", "i", "Total", "Index", "oDoc", "sText"};
    const auto name = [&] { return std::string(names[rng() % std::size(names)]); };
    std::string out;
    int n = 0;
    while (out.size() < kMinCorpus) {
        ++n;
        out += "' Routine " + std::to_string(n) + ": generated for the lexing benchmark\n";
        out += "Public Function Step" + std::to_string(n) + "(ByVal " + name() + " As Long) As String\n";
        out += "    Dim " + name() + " As Integer, " + name() + " As String\n";
        for (int k = 0; k < 6; ++k) {
            switch (rng() % 6) {
            case 0: out += "    For i = 0 To " + std::to_string(rng() % 100) + " Step 2\n        " + name() + " = " + name() + " + 1.5E3\n    Next i\n"; break;
            case 1: out += "    If " + name() + " <> 0 And " + name() + " >= 10 Then Exit Function ' early out\n"; break;
            case 2: out += "    " + name() + " = \"It said \"\"hello\"\" \" & " + name() + " & vbCrLf\n"; break;
            case 3: out += "    " + name() + " = #1/15/2024# : Rem a note\n"; break;
            case 4: out += "    Call MsgBox(Format(" + name() + ", \"0.00\"), vbOKOnly)\n"; break;
            default: out += "    Do While " + name() + " < UBound(" + name() + ")\n        " + name() + " = " + name() + " * 2\n    Loop\n"; break;
            }
        }
        out += "    Step" + std::to_string(n) + " = " + name() + "\nEnd Function\n\n";
    }
    return out;
}

// Routines in a language's shape, for languages with no source on a usual
// machine: a head, six body lines picked at random, a tail. In each line
// '@' stands for a random name and '#' for the routine's number.
struct TCorpusShape {
    unsigned Seed;
    std::vector<const char *> Names;
    const char *Head;
    std::vector<const char *> Body;
    const char *Tail;
};

std::string generateShaped(const TCorpusShape &shape)
{
    std::mt19937 rng(shape.Seed);
    std::string out;
    int n = 0;
    const auto append = [&](const char *text) {
        for (const char *c = text; *c; ++c) {
            if (*c == '@')
                out += shape.Names[rng() % shape.Names.size()];
            else if (*c == '#')
                out += std::to_string(n);
            else
                out += *c;
        }
    };
    while (out.size() < kMinCorpus) {
        ++n;
        append(shape.Head);
        for (int k = 0; k < 6; ++k)
            append(shape.Body[rng() % shape.Body.size()]);
        append(shape.Tail);
    }
    return out;
}

// InstallShield setup functions: comments, directives, library calls,
// predefined constants, strings with escapes, one continued over two lines.
const TCorpusShape kInstallShieldShape = {
    31337,
    {"szPath", "nResult", "hWnd", "svDir", "listFiles", "nvSize", "bEnable", "szKey"},
    "/* Routine #: generated for the lexing benchmark */\n#include \"ifx.h\"\nfunction Step#(@, @)\n"
    "    STRING @;\n    NUMBER @;\nbegin\n",
    {"    if (@ = \"\") then @ = TARGETDIR ^ \"bin\"; endif;\n",
     "    nResult = RegDBGetKeyValueEx(@, \"Software\\\\Tarvel\", REGDB_STRING, @, nvSize); // read back\n",
     "    @ = @ & 0x0000FFFF;\n",
     "    MessageBox(\"Could not copy \\\"\" + @ + \"\\\" to the \\\n        target folder\", SEVERE);\n",
     "    for nvSize = 1 to 10 step 2 @ = @ + 1.5; endfor;\n",
     "    ListAddString(@, @, AFTER); /* keep the order */\n"},
    "    return @;\nend;\n\n",
};

// Resource scripts: menus and dialogs with captions, identifiers, styles
// and preprocessor lines with remarks.
const TCorpusShape kResourceShape = {
    4711,
    {"IDM_OPEN", "IDM_SAVE", "IDC_EDIT", "IDOK", "IDCANCEL", "IDS_TITLE", "IDC_LIST", "IDM_EXIT"},
    "// Block #: generated for the lexing benchmark\n#define IDD_PAGE# 0x7F00 /* page # */\n"
    "IDD_PAGE# DIALOGEX 0, 0, 240, 120\nSTYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION\n"
    "CAPTION \"Page #\"\nFONT 8, \"MS Shell Dlg\"\nBEGIN\n",
    {"    DEFPUSHBUTTON \"OK\", @, 180, 10, 50, 14\n",
     "    LTEXT \"&Name:\", -1, 7, 10, 40, 8\n",
     "    EDITTEXT @, 50, 8, 120, 14, ES_AUTOHSCROLL | WS_TABSTOP\n",
     "    CONTROL \"\", @, \"SysListView32\", LVS_REPORT | WS_BORDER, 7, 30, 160, 80\n",
     "    MENUITEM \"&Open...\\tCtrl+O\", @, GRAYED\n",
     "    PUSHBUTTON \"Cancel\", @, 180, 28, 50, 14 // closes\n"},
    "END\n\n",
};

// IDL modules: interfaces with attributes, operations and constants.
const TCorpusShape kIdlShape = {
    2024,
    {"account", "owner", "amount", "receipt", "Balance", "item", "Index", "name"},
    "/* Module #: generated for the lexing benchmark */\n#include <orb.idl>\nmodule Bank# {\n"
    "    interface Account# : Object {\n",
    {"        readonly attribute wstring @;\n",
     "        void deposit(in unsigned long @, out string @) raises (Closed);\n",
     "        const double Rate = 2.5e-2; // yearly\n",
     "        typedef sequence<octet> @;\n",
     "        boolean transfer(inout long long @, in any @);\n",
     "        const string Note = \"say \\\"hi\\\"\";\n"},
    "    };\n};\n\n",
};

// x86 assembly procedures: mnemonics with register, memory and immediate
// operands, labels, comments and data with strings.
const TCorpusShape kAsmShape = {
    8086,
    {"eax", "ebx", "ecx", "edx", "esi", "edi", "ax", "al"},
    "; Procedure #: generated for the lexing benchmark\nproc# proc near\n",
    {"        mov     @, [@+4]            ; load the next entry\n",
     "        add     @, 0FFh\n",
     "        cmp     @, @\n        jne     done#\n",
     "        push    @\n        call    helper\n        pop     @\n",
     "msg#    db      \"it's here\", 'it''s', 13, 10, '$'\n",
     "        shl     @, 2                // times four\n"},
    "done#:  ret\nproc# endp\n\n",
};

std::string corpusFor(const std::string &language)
{
    std::string key;
    std::string (*build)() = nullptr;
    if (TIniFile::SameName(language, "C/C++")) {
        key = "cpp";
        build = [] { return collect("/usr/include", {".h", ".hpp", ".c", ".cpp"}); };
    } else if (TIniFile::SameName(language, "Object Pascal")) {
        key = "pas";
        build = generatePascal;
    } else if (TIniFile::SameName(language, "SQL")) {
        key = "sql";
        build = generateSQL;
    } else if (TIniFile::SameName(language, "Lua")) {
        key = "lua";
        build = generateLua;
    } else if (TIniFile::SameName(language, "InstallShield Script")) {
        key = "iss";
        build = [] { return generateShaped(kInstallShieldShape); };
    } else if (TIniFile::SameName(language, "Resource")) {
        key = "rc";
        build = [] { return generateShaped(kResourceShape); };
    } else if (TIniFile::SameName(language, "CORBA IDL")) {
        key = "idl";
        build = [] { return generateShaped(kIdlShape); };
    } else if (TIniFile::SameName(language, "x86 Assembly")) {
        key = "asm";
        build = [] { return generateShaped(kAsmShape); };
    } else if (TIniFile::SameName(language, "Visual Basic") || TIniFile::SameName(language, "MS VBScript")
               || TIniFile::SameName(language, "Visual Basic.NET")) {
        key = "vb";
        build = generateVB;
    } else if (TIniFile::SameName(language, "Java")) {
        key = "java";
        build = generateJava;
    } else if (TIniFile::SameName(language, "C#")) {
        key = "cs";
        build = generateCSharp;
    } else if (TIniFile::SameName(language, "Python")) {
        key = "py";
        build = [] { return collect("/usr/lib/python3", {".py"}); };
    } else if (TIniFile::SameName(language, "Perl")) {
        key = "pl";
        build = [] {
            std::string s = collect("/usr/share/perl", {".pl", ".pm"});
            if (s.empty())
                s = collect("/usr/share/perl5", {".pl", ".pm"});
            return s;
        };
    } else if (TIniFile::SameName(language, "XML")) {
        key = "xml";
        build = [] { return collect("/usr/share", {".xml", ".xsd", ".xsl", ".xslt", ".dtd"}); };
    } else if (TIniFile::SameName(language, "INI")) {
        key = "ini";
        build = [] { return collect("/usr", {".ini", ".inf", ".desktop"}); };
    } else if (TIniFile::SameName(language, "MS-DOS Batch")) {
        key = "bat";
        build = [] { return collect("/usr", {".bat", ".cmd"}); };
    } else {
        key = "text";
        build = [] {
            std::string s = collect("/usr/share/common-licenses", {});
            if (s.empty())
                s = collect("/usr/share/doc", {}, "copyright");
            return s;
        };
    }
    const fs::path path = kCorpusDir / (key + ".txt");
    std::error_code ec;
    if (fs::exists(path, ec) && fs::file_size(path, ec) >= kMinCorpus)
        return readFile(path);
    std::string corpus = build();
    if (corpus.size() >= kMinCorpus) {
        fs::create_directories(kCorpusDir, ec);
        std::ofstream(path, std::ios::binary) << corpus;
    }
    return corpus;
}

// CPU time of this thread: on a shared machine, wall time mostly measures the
// other processes, and a short peer pass gets a cleaner slice than a long lexing
// pass, which skews the ratio.
double cpuNow()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The baseline every editor pays anyway: finding the line ends.
double timeBaseline(const std::string &text, std::size_t &lines)
{
    const double t0 = cpuNow();
    std::size_t n = 0;
    const char *p = text.data();
    const char *end = p + text.size();
    while ((p = static_cast<const char *>(std::memchr(p, '\n', std::size_t(end - p))))) {
        ++n;
        ++p;
    }
    lines = n;
    return cpuNow() - t0;
}

double timeLexer(TCustomHighlighter &hl, const std::vector<std::string_view> &lines, std::size_t &checksum)
{
    const double t0 = cpuNow();
    std::size_t sum = 0;
    TLineState state = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == 0)
            hl.ResetLineState();
        else
            hl.SetLineState(state);
        hl.StartLine(lines[i], TLineIndex(i));
        while (!hl.AtLineEnd()) {
            // What a painter reads per token.
            sum += hl.TokenStart() + std::size_t(hl.TokenKind())
                + reinterpret_cast<std::uintptr_t>(hl.TokenAttribute());
            hl.NextToken();
        }
        state = hl.LineState();
    }
    checksum = sum;
    return cpuNow() - t0;
}

double timeScanLine(TCustomHighlighter &hl, const std::vector<std::string_view> &lines, std::size_t &checksum)
{
    TLineTokens tokens;
    const double t0 = cpuNow();
    std::size_t sum = 0;
    TLineState state = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == 0)
            hl.ResetLineState();
        else
            hl.SetLineState(state);
        hl.ScanLine(lines[i], TLineIndex(i), tokens);
        for (const TLineToken &t : tokens)
            sum += t.Start + std::size_t(t.Attribute);
        state = hl.LineState();
    }
    checksum = sum;
    return cpuNow() - t0;
}

// The bridge's work per line without the control: scan, then styles.
double timeStyling(TCustomHighlighter &hl, const std::vector<std::string_view> &lines, std::size_t &checksum)
{
    std::vector<char> styleOfIndex;
    for (int i = 0, n = hl.AttributeCount(); i < n; ++i)
        styleOfIndex.push_back(char(i + 1));
    TLineTokens tokens;
    std::vector<char> styles;
    const double t0 = cpuNow();
    std::size_t sum = 0;
    TLineState state = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == 0)
            hl.ResetLineState();
        else
            hl.SetLineState(state);
        const std::string_view line = lines[i];
        hl.ScanLine(line, TLineIndex(i), tokens);
        if (styles.size() <= line.size())
            styles.resize(line.size() + 1);
        const std::size_t pos = FillLineStyles(tokens, styleOfIndex.data(), styleOfIndex.size(), 0, line.size(),
                                               styles.data()).End;
        std::memset(styles.data() + pos, 0, line.size() - pos);
        sum += line.empty() ? 0 : std::size_t(styles[line.size() / 2]);
        state = hl.LineState();
    }
    checksum = sum;
    return cpuNow() - t0;
}

} // namespace

int main(int argc, char **argv)
{
    std::string onlyLanguage, file;
    int repeat = 5;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--language" && i + 1 < argc)
            onlyLanguage = argv[++i];
        else if (a == "--file" && i + 1 < argc)
            file = argv[++i];
        else if (a == "--repeat" && i + 1 < argc)
            repeat = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: bench_lexers [--language NAME] [--file PATH] [--repeat N]\n");
            return 2;
        }
    }
    THighlighterCatalogue catalogue;
    std::printf("%-14s %7s %12s %12s %12s %12s %8s\n", "language", "MB", "tokens MB/s", "lines MB/s", "styling MB/s",
                "memchr MB/s", "ratio");
    for (const auto &entry : catalogue.List()) {
        if (!onlyLanguage.empty() && !TIniFile::SameName(entry.LanguageName, onlyLanguage))
            continue;
        const std::string text = file.empty() ? corpusFor(entry.LanguageName) : readFile(file);
        if (text.empty()) {
            std::printf("%-36s no corpus\n", entry.LanguageName.c_str());
            continue;
        }
        std::vector<std::string_view> lines;
        ForEachLine(text, [&](std::string_view l, std::int64_t) { lines.push_back(l); });

        double bestLex = 1e30, bestLines = 1e30, bestStyle = 1e30, bestBase = 1e30;
        std::size_t checksum = 0, lineChecksum = 0, styleChecksum = 0, newlines = 0;
        for (int r = 0; r < repeat; ++r) {
            bestBase = std::min(bestBase, timeBaseline(text, newlines));
            bestLex = std::min(bestLex, timeLexer(*entry.Highlighter, lines, checksum));
            bestLines = std::min(bestLines, timeScanLine(*entry.Highlighter, lines, lineChecksum));
            bestStyle = std::min(bestStyle, timeStyling(*entry.Highlighter, lines, styleChecksum));
        }
        const double mb = double(text.size()) / (1024.0 * 1024.0);
        const double lineRate = mb / bestLines, baseRate = mb / bestBase;
        std::printf("%-14s %7.1f %12.1f %12.1f %12.1f %12.1f %8.4f   (lines %zu, checksums %zx %zx %zx)\n",
                    entry.LanguageName.c_str(), mb, mb / bestLex, lineRate, mb / bestStyle, baseRate,
                    lineRate / baseRate, newlines, checksum, lineChecksum, styleChecksum);
    }
    return 0;
}
