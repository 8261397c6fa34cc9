// Lexing throughput per language against a plain pass over the same bytes:
// the token protocol (what a consumer pays per token), the whole-line scan,
// and the editor's styling path (whole-line scan, then one style byte per
// text byte from a table by attribute index, as the bridge fills them).
//
//   bench_lexers [--language NAME] [--file PATH] [--repeat N]
//
// Corpora of at least 10 MB are built once under /tmp/tarvel-bench from real
// source on this machine (C headers, Perl and Python modules, XML data, INI
// and batch files, licence texts) and, for Pascal, SQL, Java, C#, Lua, Ruby,
// Tcl/Tk, COBOL, the Visual Basic family, form files, TeX, Foxpro, style
// sheets, JavaScript, PHP, HTML with its embedded languages, InstallShield,
// resource scripts, IDL and x86 assembly, from generated source.
// Rates are per CPU second of the bench thread.
#include "highlight/HighlighterBase.h"
#include "highlight/LineStyles.h"
#include "highlight/TokenDump.h"
#include "settings/IniFile.h"

#include "highlighters/HighlighterCatalogue.h"
#include "highlighters/HighlighterSelection.h"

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

// 10 MiB, that is 10485760 bytes. Every generator runs until its output reaches this size, and
// corpusFor caches only corpora at least this large.
constexpr std::size_t kMinCorpus = 10u << 20;
// Built corpora are stored here as KEY.txt and reused by later runs.
const fs::path kCorpusDir = "/tmp/tarvel-bench";

std::string readFile(const fs::path &path)
{
    // Binary mode keeps line ends byte for byte, so CR LF files reach the lexers unchanged.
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
    // The error_code overloads never throw. A missing root leaves the iterator equal to end, the
    // loop never runs, and the result is an empty corpus.
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
         it != end; it.increment(ec)) {
        // A failed step ends the walk but keeps the files found so far.
        if (ec)
            break;
        if (!it->is_regular_file(ec))
            continue;
        const fs::path &p = it->path();
        const std::string ext = p.extension().string();
        // An empty extension list accepts every file. Otherwise the extension, dot included, must
        // equal one entry exactly.
        const bool extOk = exts.empty() || std::find(exts.begin(), exts.end(), ext) != exts.end();
        const bool nameOk = nameContains.empty() || p.filename().string().find(nameContains) != std::string::npos;
        if (extOk && nameOk)
            files.push_back(p);
    }
    // Directory order is unspecified, so sorting makes the file order, and hence the corpus, the
    // same on every run.
    std::sort(files.begin(), files.end());
    std::string corpus;
    // Without matching files the loop below could never grow the corpus, so an empty result is
    // returned at once.
    if (files.empty())
        return corpus;
    // The whole sorted list is appended again and again until the corpus reaches kMinCorpus.
    while (corpus.size() < kMinCorpus)
        for (const fs::path &p : files) {
            corpus += readFile(p);
            // A file without a final newline would join its last line to the next file's first
            // line. The empty check avoids a leading blank line when the first file is empty.
            if (!corpus.empty() && corpus.back() != '\n')
                corpus += '\n';
            // This ends a pass early once the corpus reaches 12 MiB. Example: with 7 MiB of files,
            // the first pass gives 7 MiB and the second stops partway, just past 12 MiB.
            if (corpus.size() >= kMinCorpus + (2u << 20))
                break;
        }
    return corpus;
}

std::string generatePascal()
{
    // A fixed seed makes the generated corpus the same on every run of the program. The other
    // generators also use seeds of their own.
    std::mt19937 rng(12345);
    const char *idents[] = {"Count", "FList", "Index", "Result", "Value", "S", "I", "J", "Item", "Owner",
                            "Buffer", "Len", "Unit1", "end_x", "Caption", "Handle"};
    // Each call draws from rng, so the names in one line depend on every draw made before them.
    const auto ident = [&] { return std::string(idents[rng() % std::size(idents)]); };
    std::string out;
    int n = 0;
    // The size is checked only between routines, so the corpus overshoots kMinCorpus by up to one
    // routine.
    while (out.size() < kMinCorpus) {
        ++n;
        out += "{ Routine " + std::to_string(n) + ": generated for the lexing benchmark }\n";
        // n % 97 keeps the form class numbers in 0 to 96, so class names repeat across the corpus.
        out += "procedure TForm" + std::to_string(n % 97) + ".Do" + ident() + "(const " + ident()
            + ": Integer; var " + ident() + ": string);\n";
        out += "var\n  " + ident() + ", " + ident() + ": Integer;\n  " + ident() + ": Double;\nbegin\n";
        for (int k = 0; k < 8; ++k) {
            // Eight kinds of body line, among them hex numbers, doubled quotes with character
            // codes, a two-line comment, a conditional directive, an inline asm block and a case
            // range.
            switch (rng() % 8) {
            case 0: out += "  " + ident() + " := " + ident() + " + $" + std::to_string(rng() % 4096) + ";\n"; break;
            case 1: out += "  if " + ident() + " <> nil then Exit; // early out\n"; break;
            case 2: out += "  " + ident() + " := 'It''s a string ' + #13#10 + IntToStr(" + ident() + ");\n"; break;
            case 3: out += "  for " + ident() + " := 1 to 10 do " + ident() + " := " + ident() + " * 1.5e-3;\n"; break;
            // This comment spans two lines, so the line state handed from one line to the next is
            // exercised.
            case 4: out += "  (* a comment\n     over two lines *)\n"; break;
            case 5: out += "  {$IFDEF DEBUG} Writeln(" + ident() + "); {$ENDIF}\n"; break;
            case 6: out += "  asm\n    mov eax, " + std::to_string(rng() % 100) + "\n    add eax, edx\n  end;\n"; break;
            default: out += "  case " + ident() + " of 1..9: " + ident() + " := [" + ident() + "]; end;\n"; break;
            }
        }
        out += "end;\n\n";
        // Every 50th routine is followed by a class declaration with a property.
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
                // The query spans four lines, with a join, a filter, a grouping and an ordering.
                out += "  SELECT " + column() + ", " + column() + ", SUM(" + column() + " * 1.05) AS Total\n    FROM "
                    + table() + " JOIN " + table() + " ON " + column() + " = " + column() + "\n   WHERE "
                    + column() + " >= @From AND " + column() + " <> " + std::to_string(rng() % 1000)
                    + "\n   GROUP BY " + column() + " ORDER BY Total DESC\n";
                break;
            case 1: out += "  SET @Count = @@ROWCOUNT + ISNULL(@Count, 0)\n"; break;
            case 2:
                // A block comment that spans lines, so the lexer must carry the open-comment state
                // into the next line.
                out += "  /* Skip the rows that an earlier run\n     has already reported */\n";
                break;
            case 3:
                out += "  UPDATE " + table() + " SET ShipCity = N'It''s " + std::to_string(rng() % 100)
                    + "', Discount = 0.25 WHERE " + column() + " IS NULL\n";
                break;
            case 4:
                // The literal holds a real newline, so the second line starts inside an open
                // string.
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
        // rng() gives a full 32-bit value, so the long literal runs to up to ten digits.
        out += "    private static final long serialVersionUID = " + std::to_string(rng()) + "L;\n";
        for (int k = 0; k < 8; ++k) {
            switch (rng() % 7) {
            // The digits after 0x come from a decimal value below 4096. Decimal digits are also
            // valid hex digits, so the literal stays well formed.
            case 0: out += "    private int " + ident() + " = 0x" + std::to_string(rng() % 4096) + ";\n"; break;
            case 1:
                // The returned string holds escaped double quotes, which test escape handling
                // inside Java strings.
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
                // A character literal with an escape, after a throws clause with a qualified name.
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
        // Each class sits inside a region directive and a namespace, which the tail closes in
        // reverse order.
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
                // The emitted line is @"C:\Temp": a verbatim string, where the backslash is not an
                // escape, inside a conditional block with a comment on the directive line.
                out += "#if DEBUG /* checks */\n        string path = @\"C:\\Temp\";\n#endif\n";
                break;
            case 5:
                // An expression-bodied member using the is operator.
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
            // The backslash before the newline carries the string onto the next line, so the lexer
            // must keep the string state across lines.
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
            // Doubled quotes inside a string, followed by concatenation with & and a named
            // constant.
            case 2: out += "    " + name() + " = \"It said \"\"hello\"\" \" & " + name() + " & vbCrLf\n"; break;
            // A date literal between hash signs, followed by a statement separator and a Rem
            // comment.
            case 3: out += "    " + name() + " = #1/15/2024# : Rem a note\n"; break;
            case 4: out += "    Call MsgBox(Format(" + name() + ", \"0.00\"), vbOKOnly)\n"; break;
            default: out += "    Do While " + name() + " < UBound(" + name() + ")\n        " + name() + " = " + name() + " * 2\n    Loop\n"; break;
            }
        }
        out += "    Step" + std::to_string(n) + " = " + name() + "\nEnd Function\n\n";
    }
    return out;
}

// Ruby, Tcl/Tk and COBOL are rare on a usual machine too. Ruby: methods
// with blocks, strings, comments and numbers.
std::string generateRuby()
{
    std::mt19937 rng(1993);
    const char *names[] = {"count", "items", "result", "value", "name", "index", "total", "buffer", "to_s", "ARGV"};
    const auto name = [&] { return std::string(names[rng() % std::size(names)]); };
    std::string out;
    int n = 0;
    while (out.size() < kMinCorpus) {
        ++n;
        out += "# Method " + std::to_string(n) + ": generated for the lexing benchmark\n";
        out += "def step" + std::to_string(n) + "(" + name() + ", " + name() + ")\n";
        for (int k = 0; k < 6; ++k) {
            switch (rng() % 6) {
            // A do-block with a block parameter and a float with an exponent.
            case 0: out += "  " + name() + ".each do |x| puts x * 2.5e1 end\n"; break;
            case 1: out += "  if " + name() + " == nil then return " + name() + " end  # early out\n"; break;
            case 2: out += "  print \"value: \", " + name() + ", 'of', " + name() + ", \"\\n\"\n"; break;
            // The division is followed by a 1..10 range.
            case 3: out += "  " + name() + " = " + name() + " / " + std::to_string(rng() % 100) + " + 1..10\n"; break;
            case 4: out += "  while " + name() + " < 255 do " + name() + " += 1 end\n"; break;
            default: out += "  " + name() + " = [" + name() + ", " + name() + "].map { |v| v.to_i }\n"; break;
            }
        }
        out += "end\n\n";
    }
    return out;
}

// Tcl/Tk: procedures, widgets, expressions and comments.
std::string generateTcl()
{
    std::mt19937 rng(1988);
    const char *names[] = {"count", "items", "result", "value", "name", "index", "w", "buffer", "argv", "top"};
    const auto name = [&] { return std::string(names[rng() % std::size(names)]); };
    std::string out;
    int n = 0;
    while (out.size() < kMinCorpus) {
        ++n;
        out += "# Procedure " + std::to_string(n) + ": generated for the lexing benchmark\n";
        out += "proc step" + std::to_string(n) + " {" + name() + " " + name() + "} {\n";
        for (int k = 0; k < 6; ++k) {
            switch (rng() % 6) {
            case 0: out += "\tforeach x $" + name() + " { lappend " + name() + " [expr {$x * 2}] }\n"; break;
            case 1: out += "\tif {$" + name() + " < 2} { return $" + name() + " }\n"; break;
            // Escaped quotes and a variable inside a double-quoted Tcl string.
            case 2: out += "\tputs stderr \"Usage: $" + name() + " \\\"quoted\\\" parameter\"\n"; break;
            case 3: out += "\tset " + name() + " [string range $" + name() + " 0 " + std::to_string(rng() % 100) + "]\n"; break;
            // The widget name uses k, so each routine can reuse names such as .b0 to .b7.
            case 4: out += "\tbutton .b" + std::to_string(k) + " -text \"OK\" -command {destroy .}; pack .b" + std::to_string(k) + "\n"; break;
            // A comment after a semicolon, which is how Tcl allows a comment after a command.
            default: out += "\tincr " + name() + " 1.5e2 ;# step\n"; break;
            }
        }
        out += "}\n\n";
    }
    return out;
}

// COBOL in fixed format: numbered lines, comment lines, data and procedure
// divisions, literals continued over lines.
std::string generateCobol()
{
    std::mt19937 rng(1959);
    const char *names[] = {"WS-TOTAL", "WS-COUNT", "CUST-NAME", "ORDER-QTY", "WS-FLAG", "IN-REC", "OUT-REC"};
    const auto name = [&] { return std::string(names[rng() % std::size(names)]); };
    std::string out;
    int seq = 0;
    // Builds one fixed-format line. Columns 1 to 6 hold the sequence number, column 7 the
    // indicator, columns 8 to 72 the code, and the identification field starts at column 73.
    const auto line = [&](char indicator, const std::string &code) {
        char number[8];
        // seq goes up by 10 per line, and % 1000000 keeps the number at six digits, so the buffer
        // of 8 always has room. The first line gets 000010.
        std::snprintf(number, sizeof number, "%06d", (seq += 10) % 1000000);
        std::string l = number;
        l += indicator;
        l += code;
        // Pads short lines with spaces and cuts long ones, so the identification field always
        // starts at column 73.
        l.resize(72, ' ');
        out += l + "BENCH" + std::to_string(seq % 1000) + "\n";
    };
    while (out.size() < kMinCorpus) {
        // seq here still holds the number of the previous line, because line adds 10 only when it
        // runs.
        line('*', " Paragraph " + std::to_string(seq) + ": generated for the lexing benchmark");
        line(' ', "PARA-" + std::to_string(seq) + ".");
        for (int k = 0; k < 8; ++k) {
            switch (rng() % 7) {
            case 0: line(' ', "    MOVE SPACES TO " + name() + " " + name() + "."); break;
            case 1: line(' ', "    COMPUTE " + name() + " = " + name() + " * 1.05 + 0001.33E02 - 9.99."); break;
            case 2: line(' ', "    IF " + name() + " > ZERO AND " + name() + " NOT = 0 PERFORM PARA-1 END-IF."); break;
            case 3: line(' ', "    DISPLAY 'IT''S DONE: ' " + name() + " X\"41\" UPON CONSOLE."); break;
            case 4:
                // The literal stays open to the end of the code area. The next line, with
                // indicator '-', continues it.
                line(' ', "    MOVE \"A LITERAL THAT IS CONTINUED ON THE NEXT LINE OF THIS");
                line('-', "    \"PROGRAM\" TO " + name() + ".");
                break;
            case 5: line(' ', "01  " + name() + "        PIC S9(5)V99 COMP-3 VALUE ZERO."); break;
            // A line with indicator D.
            default: line('D', "    DISPLAY \"DEBUG \" " + name() + "."); break;
            }
        }
    }
    return out;
}

// No form files, little TeX and no Foxpro on a usual machine: forms with
// nested objects, LaTeX with maths and comments, and Foxpro procedures are
// generated.
std::string generateDfm()
{
    std::mt19937 rng(1999);
    const char *names[] = {"Left", "Top", "Width", "Height", "TabOrder", "Font.Charset", "Font.Name", "Caption"};
    const auto name = [&] { return std::string(names[rng() % std::size(names)]); };
    std::string out;
    int n = 0;
    while (out.size() < kMinCorpus) {
        ++n;
        out += "object frmMain" + std::to_string(n) + ": TfrmMain\n";
        for (int k = 0; k < 6; ++k) {
            switch (rng() % 6) {
            case 0: out += "  " + name() + " = " + std::to_string(rng() % 1000) + "\n"; break;
            // A quoted caption with a doubled quote, joined to character codes and a second quoted
            // part.
            case 1: out += "  Caption = 'It''s form " + std::to_string(n) + "'#13#10'second line'\n"; break;
            // The digits after $00 come from a decimal value. Decimal digits are also valid hex
            // digits.
            case 2: out += "  Color = $00" + std::to_string(rng() % 100000) + "\n"; break;
            case 3: out += "  { a comment\n    over two lines }\n"; break;
            // A list property in parentheses spanning three lines.
            case 4: out += "  Items.Strings = (\n    'one'\n    'two')\n"; break;
            // A nested inherited object with its own end, inside the outer object.
            default: out += "  inherited Panel" + std::to_string(k) + ": TPanel\n    Align = alClient\n  end\n"; break;
            }
        }
        out += "end\n";
    }
    return out;
}

std::string generateTeX()
{
    std::mt19937 rng(1978);
    const char *words[] = {"the", "lexer", "colours", "each", "token", "of", "a", "line", "quickly", "and", "then"};
    const auto word = [&] { return std::string(words[rng() % std::size(words)]); };
    std::string out;
    int n = 0;
    while (out.size() < kMinCorpus) {
        ++n;
        // A section command with a label whose name holds a colon.
        out += "\\section{Part " + std::to_string(n) + "}\\label{sec:" + std::to_string(n) + "}\n";
        for (int k = 0; k < 6; ++k) {
            switch (rng() % 5) {
            case 0: out += word() + " " + word() + " " + word() + " " + word() + " " + word() + ", " + word() + ".\n"; break;
            // Inline maths with a sum, sub- and superscripts, then an emphasis command.
            case 1: out += "The sum $\\sum_{i=1}^{n} x_i^2$ is " + word() + " \\emph{" + word() + "}.\n"; break;
            case 2: out += "% " + word() + " " + word() + ": a comment\n"; break;
            // An environment with an optional argument and escaped braces.
            case 3: out += "\\begin{itemize}[noitemsep]\n  \\item " + word() + " \\{" + word() + "\\}\n\\end{itemize}\n"; break;
            default: out += "\\includegraphics[width=0.5\\textwidth]{fig" + std::to_string(k) + "}\\\\\n"; break;
            }
        }
        out += "\n";
    }
    return out;
}

std::string generateFoxpro()
{
    std::mt19937 rng(1989);
    const char *names[] = {"nHandle", "cLine", "lcName", "nSum", "oForm", "i", "cFile", "nCount"};
    const auto name = [&] { return std::string(names[rng() % std::size(names)]); };
    std::string out;
    int n = 0;
    while (out.size() < kMinCorpus) {
        ++n;
        out += "* Routine " + std::to_string(n) + ": generated for the lexing benchmark\n";
        out += "PROCEDURE Step" + std::to_string(n) + "\nPARAMETERS " + name() + ", " + name() + "\n";
        for (int k = 0; k < 6; ++k) {
            switch (rng() % 6) {
            // The .OR. and .NOT. operators, then a && comment after the code.
            case 0: out += "IF " + name() + " < 0 .OR. .NOT. FILE(" + name() + ")  && check the handle\n"; break;
            case 1: out += "   WAIT \"Cannot open \" + " + name() + " WINDOW\n"; break;
            case 2: out += "   " + name() + " = FGETS(" + name() + ", 254) + 'x'\n"; break;
            case 3: out += "   @ 1,1 SAY STR(" + name() + " * 1.5E2) COLOR W+/B\n"; break;
            // A date literal in braces and the logical constant .T., then a nested REPLACE and
            // ENDIF.
            case 4: out += "   IF " + name() + " >= {^2004-01-01} .AND. .T.\n      REPLACE " + name() + " WITH 0\n   ENDIF\n"; break;
            // Emits a lone ENDIF. The body lines are picked at random, so IF and ENDIF lines need
            // not pair up.
            default: out += "ENDIF\n"; break;
            }
        }
        out += "RETURN " + name() + "\n\n";
    }
    return out;
}

// Style sheets: rules with selectors, properties, values with numbers,
// colours and strings, and comments over lines.
std::string generateCss()
{
    std::mt19937 rng(1618);
    const char *selectors[] = {"body", "h1, h2", "a:hover", "#main .note", "ul li > a", "div.sidebar p", "table td"};
    const char *properties[] = {"color", "margin", "font-family", "padding-left", "border", "background-color",
                                "line-height", "-webkit-box-shadow", "width"};
    const char *values[] = {"#336699", "0 auto", "Verdana, Arial, sans-serif", "12px", "1px solid #ccc", "none",
                            "1.5em", "\"Trebuchet MS\"", "inherit"};
    // One generic lambda serves all three arrays; std::size gives each array's length.
    const auto pick = [&](const auto &list) { return std::string(list[rng() % std::size(list)]); };
    std::string out;
    int n = 0;
    while (out.size() < kMinCorpus) {
        ++n;
        // Every 10th rule is preceded by a comment spanning two lines.
        if (n % 10 == 0)
            out += "/* Section " + std::to_string(n) + ": generated for the lexing benchmark,\n   over two lines */\n";
        out += pick(selectors) + " {\n";
        // Each rule gets 2 to 6 declarations, since rng() % 5 is 0 to 4.
        for (int k = 0, count = 2 + int(rng() % 5); k < count; ++k)
            out += "  " + pick(properties) + ": " + pick(values) + ";\n";
        out += "}\n\n";
    }
    return out;
}

// JavaScript in the browser style the word lists know: functions, loops,
// the document and window objects, event handlers, strings and comments.
std::string generateJScript()
{
    std::mt19937 rng(31415);
    const char *names[] = {"count", "items", "node", "result", "key", "value", "total", "i", "elem", "form"};
    const auto name = [&] { return std::string(names[rng() % std::size(names)]); };
    std::string out;
    int n = 0;
    while (out.size() < kMinCorpus) {
        ++n;
        out += "// Handler " + std::to_string(n) + ": generated for the lexing benchmark\n";
        out += "function update" + std::to_string(n) + "(" + name() + ", " + name() + ")\n{\n";
        out += "  var " + name() + " = document.getElementById('field" + std::to_string(n % 50) + "');\n";
        for (int k = 0; k < 6; ++k) {
            switch (rng() % 6) {
            case 0: out += "  for (var i = 0; i < " + name() + ".length; i++) { " + name() + " += 0x1F * 2.5; }\n"; break;
            case 1: out += "  if (" + name() + " != null && typeof " + name() + " == \"object\") return " + name() + ";\n"; break;
            // The emitted string is "It\'s ": an escaped single quote inside a double-quoted
            // string.
            case 2: out += "  window.status = \"It\\'s \" + " + name() + ".toString() + ' of ' + " + name() + ";\n"; break;
            case 3: out += "  /* a note that runs\n     over two lines */\n"; break;
            case 4: out += "  " + name() + ".onClick = function () { alert(Math.round(" + name() + " / 3)); };\n"; break;
            default: out += "  " + name() + " = parseInt(" + name() + ".value, 10) || 0;\n"; break;
            }
        }
        out += "  return " + name() + ";\n}\n\n";
    }
    return out;
}

// PHP scripts: functions, variables, strings with interpolated variables,
// comments of the three forms and strings over lines.
std::string generatePHP()
{
    std::mt19937 rng(27182);
    const char *names[] = {"$count", "$items", "$row", "$result", "$key", "$value", "$total", "$i", "$db", "$user"};
    const auto name = [&] { return std::string(names[rng() % std::size(names)]); };
    // Opens PHP mode once at the start, so everything generated after it is PHP code.
    std::string out = "<?php\n";
    int n = 0;
    while (out.size() < kMinCorpus) {
        ++n;
        out += "// Function " + std::to_string(n) + ": generated for the lexing benchmark\n";
        out += "function report" + std::to_string(n) + "(" + name() + ", " + name() + " = null)\n{\n";
        out += "    global " + name() + ";\n";
        for (int k = 0; k < 6; ++k) {
            switch (rng() % 7) {
            case 0: out += "    foreach (" + name() + " as " + name() + " => " + name() + ") { " + name() + " += 1.5; }\n"; break;
            case 1: out += "    if (isset(" + name() + "['id']) && " + name() + " != 0x1F) return " + name() + ";\n"; break;
            // Three interpolation forms in one double-quoted string: an array element, a braced
            // expression and a property access.
            case 2: out += "    echo \"Row $row[id] of {$result['total']} for $user->name\\n\";\n"; break;
            case 3: out += "    /* a note that runs\n       over two lines */\n"; break;
            // A single-quoted string with an escaped quote, concatenation with dots, and a #
            // comment.
            case 4: out += "    " + name() + " = 'It\\'s ' . " + name() + " . ' items'; # a remark\n"; break;
            // The double-quoted string holds a newline and a variable, so the string state must
            // carry into the next line.
            case 5: out += "    " + name() + " = \"SELECT * FROM users\n        WHERE id = $key\";\n"; break;
            default: out += "    for (" + name() + " = 0; " + name() + " <= 10; " + name() + "++) " + name() + "[] = strlen(" + name() + ");\n"; break;
            }
        }
        out += "    return " + name() + ";\n}\n\n";
    }
    return out;
}

// No web site on a usual machine either: XHTML pages with a style sheet, a
// script, PHP in markup, in values and in a PHP block, tables, links,
// character references and comments.
std::string generateHtml()
{
    std::mt19937 rng(1999);
    const char *words[] = {"the", "editor", "highlights", "every", "page", "with", "style", "and", "script", "text",
                           "tables", "links", "forms", "while", "typing", "quickly"};
    const auto word = [&] { return std::string(words[rng() % std::size(words)]); };
    // Builds a sentence of 7 to 14 words: one word plus 6 to 13 more from rng() % 8.
    const auto sentence = [&] {
        std::string s = word();
        for (int i = 0, n = 6 + int(rng() % 8); i < n; ++i)
            s += " " + word();
        return s;
    };
    std::string out;
    int n = 0;
    while (out.size() < kMinCorpus) {
        ++n;
        // A doctype that spans two lines, then the html element with namespace and language
        // attributes.
        out += "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\"\n"
               "  \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
               "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\">\n<head>\n"
               "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\n";
        out += "<title>Page " + std::to_string(n) + " &mdash; " + word() + "</title>\n";
        // An embedded style sheet with a comment, a quoted font name, compound selectors, a url
        // value, a percentage, an important flag and a media block.
        out += "<style type=\"text/css\">\n/* Layout of page " + std::to_string(n) + " */\n"
               "body { margin: 0; padding: 10px 20px; font-family: Verdana, \"Bitstream Vera Sans\", sans-serif; }\n"
               "#content p.note, div.box > a:hover { color: #336699; background: #fff url(img/bg.png) repeat-x; }\n"
               "table.grid td { border: 1px solid #ccc; width: 12.5%; text-align: left !important; }\n"
               "@media print { .menu { display: none } }\n</style>\n";
        // An embedded script with a line comment, a block comment, hex and float numbers, both
        // quote styles and the >>> operator, followed by an event attribute.
        out += "<script type=\"text/javascript\">\n// Behaviour of the page\n"
               "var items = [], count = 0x1F, ratio = 1.5e-3;\n"
               "function toggle(id, show) {\n  var e = document.getElementById(id); /* may be null */\n"
               "  if (e != null && show === true) { e.style.display = 'block'; count += 2; }\n"
               "  else { e.style.display = \"none\"; items.push(\"hidden: \" + id); }\n  return count >>> 1;\n}\n"
               "</script>\n</head>\n<body onload=\"toggle('menu', true)\">\n";
        // A character reference inside a link and a PHP block inside an attribute value.
        out += "<div class=\"menu\" id=\"m" + std::to_string(n) + "\"><a href=\"index.php?page=" + std::to_string(n)
            + "&amp;lang=en\">Home</a> | <a href=\"<?php echo $base; ?>/about.html\">About</a></div>\n";
        // A PHP block with a documentation comment, interpolation in a double-quoted string, and a
        // string that holds markup.
        out += "<?php\n/**\n * Lists the entries of this page.\n * @param int $page the page number\n */\n"
               "function listEntries($page) {\n    $rows = mysql_query(\"SELECT * FROM entries WHERE page = $page\");\n"
               "    while ($row = mysql_fetch_assoc($rows)) {\n"
               "        echo '<li>' . htmlspecialchars($row['title']) . \"</li>\\n\"; // one item\n    }\n"
               "    return count($rows) + PHP_INT_SIZE;\n}\n?>\n";
        // Twelve random blocks follow the fixed page head on every page.
        for (int k = 0; k < 12; ++k) {
            switch (rng() % 5) {
            case 0: out += "<p>" + sentence() + " &copy; 2006 &lt;" + word() + "&gt;.</p>\n"; break;
            case 1:
                out += "<table class=\"grid\" width=\"100%\" cellpadding=\"2\">\n  <tr><td>" + word() + "</td><td>"
                    + sentence() + "</td><td align=\"right\">" + std::to_string(rng() % 1000) + "</td></tr>\n</table>\n";
                break;
            case 2: out += "<!-- " + sentence() + " -->\n"; break;
            case 3:
                out += "<ul>\n  <li><a href=\"/" + word() + ".html\" title=\"" + sentence() + "\">" + word()
                    + "</a></li>\n  <?php listEntries(" + std::to_string(n) + "); ?>\n</ul>\n";
                break;
            default:
                // A short echo tag inside an attribute value.
                out += "<form action=\"search.php\" method=\"post\"><input type=\"text\" name=\"q\" value=\"<?= $q ?>\" />"
                       "<br /><input type=\"submit\" value=\"Search\" /></form>\n";
                break;
            }
        }
        out += "</body>\n</html>\n\n";
    }
    return out;
}

// Routines in a language's shape, for languages with no source on a usual
// machine: a head, six body lines picked at random, a tail. In each line
// '@' stands for a random name and '#' for the routine's number.
struct TCorpusShape {
    // The seed for the generator's random engine, so each shape always yields the same corpus.
    unsigned Seed;
    // The pool that each '@' in Head, Body and Tail is replaced from. Each '@' gets its own draw.
    std::vector<const char *> Names;
    // Emitted once at the start of every routine.
    const char *Head;
    // Six lines per routine are drawn from these, with repeats allowed.
    std::vector<const char *> Body;
    // Emitted once after the six body lines.
    const char *Tail;
};

std::string generateShaped(const TCorpusShape &shape)
{
    // Drawing names and choosing body lines share this one engine, so the output depends on the
    // order of every draw.
    std::mt19937 rng(shape.Seed);
    std::string out;
    int n = 0;
    const auto append = [&](const char *text) {
        // Copies the template one character at a time. Every '@' becomes a random name and every
        // '#' becomes the routine number n; all other characters are copied as they are.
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
        // n is raised before Head is expanded, so the first routine is numbered 1.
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

// Maps a language name to a cache key and a builder. It returns the cached corpus when a full-size
// one exists; otherwise it builds one and caches it if it is big enough.
std::string corpusFor(const std::string &language)
{
    std::string key;
    // A plain function pointer. The lambdas below capture nothing, so they convert to it.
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
    } else if (TIniFile::SameName(language, "Borland Forms")) {
        key = "dfm";
        build = generateDfm;
    } else if (TIniFile::SameName(language, "TeX")) {
        key = "tex";
        build = generateTeX;
    } else if (TIniFile::SameName(language, "Foxpro")) {
        key = "prg";
        build = generateFoxpro;
    } else if (TIniFile::SameName(language, "Visual Basic") || TIniFile::SameName(language, "MS VBScript")
               || TIniFile::SameName(language, "Visual Basic.NET")) {
        key = "vb";
        build = generateVB;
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
    } else if (TIniFile::SameName(language, "Cascading Style Sheet")) {
        key = "css";
        build = generateCss;
    } else if (TIniFile::SameName(language, "JavaScript")) {
        key = "js";
        build = generateJScript;
    } else if (TIniFile::SameName(language, "PHP")) {
        key = "php";
        build = generatePHP;
    } else if (TIniFile::SameName(language, "Ruby")) {
        key = "rb";
        build = generateRuby;
    } else if (TIniFile::SameName(language, "Tcl/Tk")) {
        key = "tcl";
        build = generateTcl;
    } else if (TIniFile::SameName(language, "COBOL")) {
        key = "cbl";
        build = generateCobol;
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
            // Falls back to a second Perl directory when the first yields nothing.
            std::string s = collect("/usr/share/perl", {".pl", ".pm"});
            if (s.empty())
                s = collect("/usr/share/perl5", {".pl", ".pm"});
            return s;
        };
    } else if (TIniFile::SameName(language, "Web: HTML/XHTML (+CSS, +ES, +PHP)")) {
        key = "html";
        build = generateHtml;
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
    // A cache file is reused only if it holds at least kMinCorpus bytes, so a smaller leftover
    // file is rebuilt.
    if (fs::exists(path, ec) && fs::file_size(path, ec) >= kMinCorpus)
        return readFile(path);
    std::string corpus = build();
    // Only full-size corpora are cached. A short corpus from a sparse machine is still used, but
    // it is rebuilt on every run.
    if (corpus.size() >= kMinCorpus) {
        fs::create_directories(kCorpusDir, ec);
        // The temporary stream writes the corpus and closes at the end of this statement.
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
    // Counts only this thread's CPU time, so time spent waiting or in other processes is left out.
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
    // Counts newlines with memchr. A final line with no newline is not counted: "a\nb" gives 1.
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
        // The first line starts from a reset state. Every later line gets the state the previous
        // line ended with, so comments and strings that span lines are lexed the way an editor
        // would lex them.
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
    // Created before the timer starts, so its storage is reused across lines instead of being
    // allocated inside the timed part.
    TLineTokens tokens;
    const double t0 = cpuNow();
    std::size_t sum = 0;
    TLineState state = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == 0)
            hl.ResetLineState();
        else
            hl.SetLineState(state);
        // Fills the whole line's tokens in one call. The state chaining is the same as in
        // timeLexer.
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
    // Attribute index i maps to style i+1, which keeps style 0 for bytes that no token covers.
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
        // The buffer only ever grows. Its size is line length plus 1, so data() stays valid even
        // for an empty line.
        if (styles.size() <= line.size())
            styles.resize(line.size() + 1);
        // Fills style bytes from the tokens and returns where filling stopped. Its End field is
        // the first byte that is still unfilled.
        const std::size_t pos = FillLineStyles(tokens, styleOfIndex.data(), styleOfIndex.size(), 0, line.size(),
                                               styles.data()).End;
        // Gives style 0 to the bytes from End to the end of the line.
        std::memset(styles.data() + pos, 0, line.size() - pos);
        // Reads the middle byte so the styling work is used; an empty line adds 0.
        sum += line.empty() ? 0 : std::size_t(styles[line.size() / 2]);
        state = hl.LineState();
    }
    checksum = sum;
    return cpuNow() - t0;
}

// One language's corpus and the time each pass took in every round.
struct TBenchRun {
    // Points into the catalogue's list, so the catalogue must outlive every run.
    const THighlighterListEntry *Entry;
    std::string Text;
    // Views into Text, one per line as produced by ForEachLine.
    std::vector<std::string_view> Lines;
    // CPU seconds per kept round, one vector per pass, in round order.
    std::vector<double> Base, Lex, ScanLines, Style;
    // Each Round overwrites these, so after all rounds they hold the last round's values.
    std::size_t Checksum = 0, LineChecksum = 0, StyleChecksum = 0, Newlines = 0;

    // Always runs all four passes in the same order. With keep false the times are dropped, which
    // makes the first call a warm-up.
    void Round(bool keep)
    {
        TCustomHighlighter &hl = *Entry->Highlighter;
        const double base = timeBaseline(Text, Newlines);
        const double lex = timeLexer(hl, Lines, Checksum);
        const double scan = timeScanLine(hl, Lines, LineChecksum);
        const double style = timeStyling(hl, Lines, StyleChecksum);
        if (!keep)
            return;
        Base.push_back(base);
        Lex.push_back(lex);
        ScanLines.push_back(scan);
        Style.push_back(style);
    }
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    // An odd count gives the middle value; an even count averages the two middle values, so
    // {1,2,3,4} gives 2.5.
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    std::string onlyLanguage, file;
    int rounds = 5;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // An option missing its value, or any unknown argument, prints the usage and exits with 2.
        if (a == "--language" && i + 1 < argc)
            onlyLanguage = argv[++i];
        else if (a == "--file" && i + 1 < argc)
            file = argv[++i];
        else if (a == "--repeat" && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: bench_lexers [--language NAME] [--file PATH] [--repeat ROUNDS]\n");
            return 2;
        }
    }
    THighlighterCatalogue catalogue;
    std::vector<TBenchRun> runs;
    for (const auto &entry : catalogue.List()) {
        if (!onlyLanguage.empty() && !TIniFile::SameName(entry.LanguageName, onlyLanguage))
            continue;
        // With --file, every language is timed on that same file instead of its own corpus.
        TBenchRun run{&entry, file.empty() ? corpusFor(entry.LanguageName) : readFile(file), {}, {}, {}, {}, {}};
        // Languages with no corpus are listed as such and left out of the timed runs.
        if (run.Text.empty()) {
            std::printf("%-36s no corpus\n", entry.LanguageName.c_str());
            continue;
        }
        ForEachLine(run.Text, [&](std::string_view l, std::int64_t) { run.Lines.push_back(l); });
        runs.push_back(std::move(run));
    }

    // A warm-up pass, then the rounds go through every language in turn, so
    // a noisy moment on the machine costs one round of several languages
    // instead of every round of one; the median of the rounds is printed.
    for (TBenchRun &run : runs)
        run.Round(false);
    // Each round goes through every language in turn, so runs of the same language are spread over
    // the whole timing period.
    for (int r = 0; r < rounds; ++r)
        for (TBenchRun &run : runs)
            run.Round(true);

    // The column is at least 8 wide, the length of the header word language.
    int width = 8;
    for (const TBenchRun &run : runs)
        width = std::max(width, int(run.Entry->LanguageName.size()));
    std::printf("%-*s %7s %12s %12s %15s %12s %12s %8s\n", width, "language", "MB", "tokens MB/s", "lines MB/s",
                "lines min-max", "styling MB/s", "memchr MB/s", "ratio");
    for (const TBenchRun &run : runs) {
        const double mb = double(run.Text.size()) / (1024.0 * 1024.0);
        // Rates are MB divided by the median time of each pass; MB here means 1024*1024 bytes.
        const double lineRate = mb / median(run.ScanLines), baseRate = mb / median(run.Base);
        // The smallest time is the fastest round. So the range below runs from the slowest rate to
        // the fastest.
        const auto [fastest, slowest] = std::minmax_element(run.ScanLines.begin(), run.ScanLines.end());
        char range[32];
        std::snprintf(range, sizeof range, "%.0f-%.0f", mb / *slowest, mb / *fastest);
        // The ratio is the line-scan rate over the memchr rate: 200 MB/s against 10000 MB/s prints
        // 0.0200. The checksums are printed in hex, so every pass's result is used.
        std::printf("%-*s %7.1f %12.1f %12.1f %15s %12.1f %12.1f %8.4f   (lines %zu, checksums %zx %zx %zx)\n",
                    width, run.Entry->LanguageName.c_str(), mb, mb / median(run.Lex), lineRate, range,
                    mb / median(run.Style), baseRate, lineRate / baseRate, run.Newlines, run.Checksum,
                    run.LineChecksum, run.StyleChecksum);
    }
    return 0;
}
