#pragma once
#include "highlight/KeywordTable.h"
#include "highlight/Lexer.h"

#include <array>
#include <string>
#include <vector>

namespace tarvel {

// Values are stored in settings files as "Dialect".
enum TSQLDialect : int {
    sqlStandard = 0,
    sqlInterbase6 = 1,
    sqlMSSQL7 = 2,
    sqlMySQL = 3,
    sqlOracle = 4,
    sqlSybase = 5,
    sqlIngres = 6,
    sqlMSSQL2K = 7,
    sqlPostgres = 8,
    sqlInformix = 9,
    sqlMSSQL2005 = 10,
};
constexpr int kSQLDialectCount = 11;

// SQL in one of eleven dialects. The dialect decides the keywords and their
// classes, which characters continue a word, how # @ : ` [ and { read, and
// whether a backslash escapes a quote.
class TSQLHighlighter : public TLexer<TSQLHighlighter> {
public:
    // Values of TokenKind().
    enum TTokenKind : int {
        tkComment = 0,
        tkDatatype = 1,
        tkDefaultPackage = 2,
        tkException = 3,
        tkFunction = 4,
        tkIdentifier = 5,
        tkKey = 6,
        tkNull = 7,
        tkNumber = 8,
        tkSpace = 9,
        tkPLSQL = 10,
        tkSQLPlus = 11,
        tkString = 12,
        tkSymbol = 13,
        tkTableName = 14,
        tkUnknown = 15,
        tkVariable = 16,
        tkConditionalComment = 17,
        tkDelimitedIdentifier = 18,
        kKindCount,
    };

    // Values of LineState(); stored per line by the consumers, so fixed.
    enum TRangeState : int {
        rsUnknown = 0,
        rsComment = 1,
        rsString = 2,
        rsConditionalComment = 3,
    };
    static constexpr TLineState kInitialState = rsUnknown;

    static constexpr const char *kLanguageName = "SQL";
    static constexpr const char *kBuiltInFilter = "SQL Files (*.sql)|*.sql";

    // The name the options dialog shows and the help-file key of settings
    // files, per dialect value.
    static const char *DialectCaption(TSQLDialect dialect);
    static const char *DialectKey(TSQLDialect dialect);

    TSQLHighlighter();

    THighlighterAttributes *CommentAttri;
    THighlighterAttributes *ConditionalCommentAttri;
    THighlighterAttributes *DataTypeAttri;
    THighlighterAttributes *DefaultPackageAttri;
    THighlighterAttributes *DelimitedIdentifierAttri;
    THighlighterAttributes *ExceptionAttri;
    THighlighterAttributes *FunctionAttri;
    THighlighterAttributes *IdentifierAttri;
    THighlighterAttributes *KeyAttri;
    THighlighterAttributes *NumberAttri;
    THighlighterAttributes *PLSQLAttri;
    THighlighterAttributes *SpaceAttri;
    THighlighterAttributes *SQLPlusAttri;
    THighlighterAttributes *StringAttri;
    THighlighterAttributes *SymbolAttri;
    THighlighterAttributes *TableNameAttri;
    THighlighterAttributes *VariableAttri;

    TSQLDialect SQLDialect() const { return fDialect; }
    // Rebuilds the keywords and notifies with the highlighter as sender, so
    // every line is scanned again.
    void SetSQLDialect(TSQLDialect value);
    const std::vector<std::string> &TableNames() const { return fTableNames; }
    void SetTableNames(std::vector<std::string> names);

    TCharSet IdentifierCharacters() const override;
    std::string SampleSource() const override;
    bool FilterIsCustom() const override;
    std::string LanguageName() const override { return kLanguageName; }
    bool IsKeyword(std::string_view word) const override;

    void ReadExtraSettings(const TIniFile &ini) override;
    void WriteExtraSettings(TIniFile &ini) const override;
    std::string SettingsName() const override;
    std::string HelpFile() const override;
    void SetHelpFile(const std::string &value) override;
    bool KeepsOwnHelpFiles() const override { return true; }
    void Assign(const TCustomHighlighter &source) override;

    // None for the kinds the current dialect never produces.
    THighlighterAttributes *KindAttribute(int kind) const override;

    // Words the current dialect knows, per token kind (for tests).
    std::size_t KeywordCount(int kind) const;

private:
    friend class TLexer<TSQLHighlighter>;
    static TDispatch BuildDispatch();
    void RebuildKeywords();
    bool IsMSSQL() const;

    void ScanToken();

    void IdentProc();
    void ScanWord(std::size_t start);
    void NumberProc();
    void MinusProc();
    void SlashProc();
    void HashProc();
    void StringProc();
    void DoubleQuoteProc();
    void BracketProc();
    void BackquoteProc();
    void VariableProc();
    void BraceOpenProc();
    void SymbolProc();
    void SymbolOrAssignProc();
    void AndProc();
    void PlusProc();
    void OrProc();
    void LowerProc();
    void EqualProc();
    void GreaterProc();

    void CommentBodyProc();
    void StringBodyProc(std::size_t from);

    TSQLDialect fDialect = sqlStandard;
    std::vector<std::string> fTableNames;
    std::array<std::string, kSQLDialectCount> fHelpFiles;
    TKeywordTable fKeywords{false};
    // Bit per token kind that the current dialect and table names produce.
    unsigned fKindsInUse = 0;
    // The characters that continue a word in the current dialect.
    const TCharTable *fWordChars = nullptr;
};

} // namespace tarvel
