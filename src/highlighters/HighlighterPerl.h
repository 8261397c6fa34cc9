/*
 * Declares the Perl highlighter as a TLexer specialised on itself. Its scanners each take the
 * position of a token's first byte and return where the token ends and its kind, picked through
 * the byte table that BuildDispatch returns. Nothing is carried between lines: kLinesStandAlone is
 * set, and ScanToken puts fRange back to kInitialState before every dispatch. The four word lists
 * are comma-separated names with no spaces. fKeywords and fShapes are read-only tables that the
 * scanners consult, and both are null until assigned.
 */
#pragma once
#include "highlight/Lexer.h"

#include <string_view>

namespace tarvel {

// Only pointers to these are held below, so declarations are enough here.
class TKeywordTable;
class TWordShapes;

// Perl scripts, line by line with nothing carried over: comments, strings in
// quotes or apostrophes, numbers, the operator table, punctuation variables
// by their shape, and four case-sensitive word lists in which a leading $, %
// or @ belongs to the word.
class TPerlHighlighter : public TLexer<TPerlHighlighter> {
public:
    // Values of TokenKind().
    enum TTokenKind : int {
        tkComment = 0,
        tkIdentifier = 1,
        tkKey = 2,
        tkNull = 3,
        tkNumber = 4,
        tkOperator = 5,
        tkPragma = 6,
        tkSpace = 7,
        tkString = 8,
        tkSymbol = 9,
        tkUnknown = 10,
        tkVariable = 11,
        // One past tkVariable, so 12, as long as the kinds stay numbered densely from 0.
        kKindCount,
    };

    // No construct spans lines; the state is always this.
    static constexpr TLineState kInitialState = 0;
    static constexpr bool kLinesStandAlone = true;

    static constexpr const char *kLanguageName = "Perl";
    // A description and its patterns separated by a bar, covering .pl, .pm and .cgi.
    static constexpr const char *kBuiltInFilter = "Perl Files (*.pl;*.pm;*.cgi)|*.pl;*.pm;*.cgi";

    // Every word's hash (the sum of its byte values, sigil included) stays
    // below kHashSlots, so the lookup's bound hides no listed word.
    static constexpr std::string_view kReservedWords =
        "abs,accept,alarm,atan2,bind,binmode,bless,caller,chdir,chmod,chomp,chop,chown,chr,chroot,close,"
        "closedir,connect,cos,crypt,dbmclose,dbmopen,defined,delete,die,do,dump,each,else,elsif,endgrent,"
        "endhostent,endnetent,endprotoent,endpwent,endservent,eof,eval,exec,exists,exit,exp,fcntl,fileno,"
        "flock,for,foreach,fork,format,formline,getc,getgrent,getgrgid,getgrnam,gethostbyaddr,gethostbyname,"
        "gethostent,getlogin,getnetbyaddr,getnetbyname,getnetent,getpeername,getpgrp,getppid,getpriority,"
        "getprotobyname,getprotobynumber,getprotoent,getpwent,getpwnam,getpwuid,getservbyname,getservbyport,"
        "getservent,getsockname,getsockopt,glob,gmtime,goto,grep,hex,if,import,index,int,ioctl,join,keys,"
        "kill,last,lc,lcfirst,length,link,listen,local,localtime,log,lstat,m,map,mkdir,msgctl,msgget,msgrcv,"
        "msgsnd,my,next,no,oct,open,opendir,ord,pack,package,pipe,pop,pos,print,push,q,qq,quotemeta,qw,qx,"
        "rand,read,readdir,readlink,recv,redo,ref,rename,require,reset,return,reverse,rewinddir,rindex,rmdir,"
        "scalar,seek,seekdir,select,semctl,semget,semop,send,setgrent,sethostent,setnetent,setpgrp,"
        "setpriority,setprotoent,setpwent,setservent,setsockopt,shift,shmctl,shmget,shmread,shmwrite,"
        "shutdown,sin,sleep,socket,socketpair,sort,splice,split,sprintf,sqrt,srand,stat,study,sub,substr,"
        "symlink,syscall,sysread,system,syswrite,tell,telldir,tie,time,times,tr,truncate,uc,ucfirst,umask,"
        "undef,unless,unlink,unpack,unshift,untie,use,utime,values,vec,wait,waitpid,wantarray,warn,while,"
        "write";
    // No name here or in kPragmas also appears in kReservedWords; for example, locale and subs
    // differ from local and sub.
    static constexpr std::string_view kOperatorWords = "and,cmp,eq,ge,gt,le,lt,ne,not,or,xor";
    static constexpr std::string_view kPragmas = "constant,diagnostics,integer,less,locale,sigtrap,strict,subs,vars";
    // The sigil is part of each name, so $ARGV and @ARGV are separate entries, as are %INC and
    // @INC, and a bare ARGV matches neither.
    static constexpr std::string_view kVariables =
        "$ACCUMULATOR,$ARG,$ARGV,@ARGV,$BASETIME,$CHILD_ERROR,$DEBUGGING,$EFFECTIVE_GROUP_ID,"
        "$EFFECTIVE_USER_ID,$EGID,$ENV,$ERRNO,$EUID,$EVAL_ERROR,$EXECUTABLE_NAME,$FORMAT_FORMFEED,"
        "$FORMAT_LINE_BREAK_CHARACTERS,$FORMAT_LINES_LEFT,$FORMAT_LINES_PER_PAGE,$FORMAT_NAME,"
        "$FORMAT_PAGE_NUMBER,$FORMAT_TOP_NAME,$GID,%INC,@INC,$INPLACE_EDIT,$INPUT_LINE_NUMBER,"
        "$INPUT_RECORD_SEPARATOR,$LAST_PAREN_MATCH,$LIST_SEPARATOR,$MATCH,$MULTILINE_MATCHING,$NR,$OFMT,"
        "$ORS,$OS_ERROR,$OUTPUT_AUTOFLUSH,$OUTPUT_FIELD_SEPARATOR,$PERL_VERSION,$PERLDB,$PID,$POSTMATCH,"
        "$PREMATCH,$PROCESS_ID,$PROGRAM_NAME,$REAL_GROUP_ID,$REAL_USER_ID,$RS,$SIG,$SUBSCRIPT_SEPARATOR,"
        "$SUBSEP,$SYSTEM_FD_MAX,$UID,$WARNING";
    static constexpr int kHashSlots = 2168;

    TPerlHighlighter();

    TCharSet IdentifierCharacters() const override;
    std::string SampleSource() const override;
    bool FilterIsCustom() const override;
    std::string LanguageName() const override { return kLanguageName; }

    THighlighterAttributes *CommentAttri;
    THighlighterAttributes *IdentifierAttri;
    THighlighterAttributes *InvalidAttri;
    THighlighterAttributes *KeyAttri;
    THighlighterAttributes *NumberAttri;
    THighlighterAttributes *OperatorAttri;
    THighlighterAttributes *PragmaAttri;
    THighlighterAttributes *SpaceAttri;
    THighlighterAttributes *StringAttri;
    THighlighterAttributes *SymbolAttri;
    THighlighterAttributes *VariableAttri;

private:
    friend class TLexer<TPerlHighlighter>;
    // The scanners are const and take a position, so they return a TScan instead of moving the run
    // themselves.
    static constexpr bool kScansByPosition = true;
    static TScanDispatch BuildDispatch();

    // A state handed in from elsewhere is dropped: each line starts fresh.
    void ScanToken()
    {
        fRange = kInitialState;
        // Because the state was just reset, the scanner chosen for the byte at the token start
        // sees the same state on every line.
        DispatchScan();
    }

    // Each scanner takes the token's first byte and returns its end and kind.
    TScan CommentScan(std::size_t pos) const;
    TScan QuoteScan(std::size_t pos) const;
    TScan ApostropheScan(std::size_t pos) const;
    TScan WordScan(std::size_t pos) const;
    TScan DollarScan(std::size_t pos) const;
    TScan PercentOrXScan(std::size_t pos) const;
    TScan DotScan(std::size_t pos) const;
    TScan NumberScan(std::size_t pos) const;
    TScan BangScan(std::size_t pos) const;
    TScan AmpersandScan(std::size_t pos) const;
    TScan StarScan(std::size_t pos) const;
    TScan PlusScan(std::size_t pos) const;
    TScan MinusScan(std::size_t pos) const;
    TScan SlashScan(std::size_t pos) const;
    TScan ColonScan(std::size_t pos) const;
    TScan LowerScan(std::size_t pos) const;
    TScan EqualsScan(std::size_t pos) const;
    TScan GreaterScan(std::size_t pos) const;
    TScan CaretScan(std::size_t pos) const;
    TScan BarScan(std::size_t pos) const;

    // A symbol of n bytes from pos.
    static TScan Symbol(std::size_t pos, std::size_t n) { return {pos + n, tkSymbol}; }

    // Both start null, and as const pointers they only let scanning read the tables they point at.
    const TKeywordTable *fKeywords = nullptr;
    const TWordShapes *fShapes = nullptr;
};

} // namespace tarvel
