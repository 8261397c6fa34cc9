/*
 * Declares the x86 assembly lexer, a TLexer specialised on itself. The base calls the private
 * ScanToken through the friend declaration, and ScanToken goes straight to the shared dispatch
 * table. Each scanner then reports one of the fixed token kinds below. The public attribute
 * pointers hold the looks those kinds are drawn in.
 */
#pragma once
#include "highlight/Lexer.h"

#include <string_view>

namespace tarvel {

// x86 assembly: the instruction mnemonics in any letter case, comments after
// ';', '#' or "//", strings in either quote, numbers with hexadecimal digits
// and an 'h' suffix. Nothing carries over a line end.
class TAsmHighlighter : public TLexer<TAsmHighlighter> {
public:
    // Values of TokenKind().
    enum TTokenKind : int {
        // The numbers are fixed. The constructor binds each kind except tkNull and tkUnknown to an
        // attribute by name.
        tkComment = 0,
        tkIdentifier = 1,
        tkKey = 2,
        tkNull = 3,
        tkNumber = 4,
        tkSpace = 5,
        tkString = 6,
        tkSymbol = 7,
        tkUnknown = 8, // reserved: characters no scanner knows are identifiers
        // One past the last kind: 9.
        kKindCount,
    };

    // The only line state: no scanner sets fRange, so every line starts from here.
    static constexpr TLineState kInitialState = 0;

    static constexpr const char *kLanguageName = "x86 Assembly";
    // Kept in description|pattern form. FilterIsCustom reports true only once the default filter
    // differs from this text, and the catalogue's settings for this class leave the filter as it
    // is.
    static constexpr const char *kBuiltInFilter = "x86 Assembly Files (*.asm)|*.asm";

    // Register names and directives are not here: they stay identifiers.
    static constexpr std::string_view kMnemonics =
        "aaa,aad,aam,adc,add,and,arpl,bound,bsf,bsr,bswap,bt,btc,btr,bts,call,cbw,cdq,clc,cld,cli,clts,cmc,cmp,"
        "cmps,cmpsb,cmpsd,cmpsw,cmpxchg,cwd,cwde,daa,das,dec,div,emms,enter,f2xm1,fabs,fadd,faddp,fbld,fbstp,"
        "fchs,fclex,fcmovb,fcmovbe,fcmove,fcmovnb,fcmovnbe,fcmovne,fcmovnu,fcmovu,fcom,fcomi,fcomip,fcomp,"
        "fcompp,fcos,fdecstp,fdiv,fdivp,fdivr,fdivrp,femms,ffree,fiadd,ficom,ficomp,fidiv,fidivr,fild,fimul,"
        "fincstp,finit,fist,fistp,fisub,fisubr,fld,fld1,fldcw,fldenv,fldl2e,fldl2t,fldlg2,fldln2,fldpi,fldz,"
        "fmul,fmulp,fnclex,fninit,fnop,fnsave,fnstcw,fnstenv,fnstsw,fpatan,fprem1,fptan,frndint,frstor,fsave,"
        "fscale,fsin,fsincos,fsqrt,fst,fstcw,fstenv,fstp,fstsw,fsub,fsubp,fsubr,fsubrp,ftst,fucom,fucomi,"
        "fucomip,fucomp,fucompp,fwait,fxch,fxtract,fyl2xp1,hlt,idiv,imul,in,inc,ins,insb,insd,insw,int,into,"
        "invd,invlpg,iret,iretd,iretw,ja,jae,jb,jbe,jc,jcxz,je,jecxz,jg,jge,jl,jle,jmp,jna,jnae,jnb,jnbe,jnc,"
        "jne,jng,jnge,jnl,jnle,jno,jnp,jns,jnz,jo,jp,jpe,jpo,js,jz,lahf,lar,lds,lea,leave,les,lfs,lgdt,lgs,lidt,"
        "lldt,lmsw,lock,lods,lodsb,lodsd,lodsw,loop,loope,loopne,loopnz,loopz,lsl,lss,ltr,mov,movd,movq,movs,"
        "movsb,movsd,movsw,movsx,movzx,mul,neg,nop,not,or,out,outs,outsb,outsd,outsw,packssdw,packsswb,packuswb,"
        "paddb,paddd,paddsb,paddsw,paddusb,paddusw,paddw,pand,pandn,pavgusb,pcmpeqb,pcmpeqd,pcmpeqw,pcmpgtb,"
        "pcmpgtd,pcmpgtw,pf2id,pfacc,pfadd,pfcmpeq,pfcmpge,pfcmpgt,pfmax,pfmin,pfmul,pfrcp,pfrcpit1,pfrcpit2,"
        "pfrsqit1,pfrsqrt,pfsub,pfsubr,pi2fd,pmaddwd,pmulhrw,pmulhw,pmullw,pop,popa,popad,popaw,popf,popfd,"
        "popfw,por,prefetch,prefetchw,pslld,psllq,psllw,psrad,psraw,psrld,psrlq,psrlw,psubb,psubd,psubsb,psubsw,"
        "psubusb,psubusw,psubw,punpckhbw,punpckhdq,punpckhwd,punpcklbw,punpckldq,punpcklwd,push,pusha,pushad,"
        "pushaw,pushf,pushfd,pushfw,pxor,rcl,rcr,rep,repe,repne,repnz,repz,ret,rol,ror,sahf,sal,sar,sbb,scas,"
        "scasb,scasd,scasw,seta,setae,setb,setbe,setc,sete,setg,setge,setl,setle,setna,setnae,setnb,setnbe,"
        "setnc,setne,setng,setnge,setnl,setnle,setno,setnp,setns,setnz,seto,setp,setpo,sets,setz,sgdt,shl,shld,"
        "shr,shrd,sidt,sldt,smsw,stc,std,sti,stos,stosb,stosd,stosw,str,sub,test,verr,verw,wait,wbinvd,xadd,"
        "xchg,xlat,xlatb,xor";

    TAsmHighlighter();

    TCharSet IdentifierCharacters() const override;
    std::string SampleSource() const override;
    bool FilterIsCustom() const override;
    std::string LanguageName() const override { return kLanguageName; }

    // Each is set by the constructor's AddAttribute under the name given there. The catalogue
    // reaches the same attributes by name, not through these pointers.
    THighlighterAttributes *CommentAttri;
    THighlighterAttributes *IdentifierAttri;
    THighlighterAttributes *KeyAttri;
    THighlighterAttributes *NumberAttri;
    THighlighterAttributes *SpaceAttri;
    THighlighterAttributes *StringAttri;
    THighlighterAttributes *SymbolAttri;

private:
    // Lets the base call ScanToken and the scanners while they stay private.
    friend class TLexer<TAsmHighlighter>;
    // Called only from the constructor, to fill its function-local static table.
    static TDispatch BuildDispatch();

    // There is no line state to resume, so every token starts by dispatching on its first
    // character.
    void ScanToken() { Dispatch(); }

    void CommentProc();
    void SlashProc();
    void StringProc();
    void NumberProc();
    void WordProc();
    void ComparisonProc();
    // Hides the kit's: an unknown character shows as an identifier.
    void UnknownProc();

    // Points at the shared static mnemonic table from the constructor on; WordProc reads it.
    const TKeywordTable *fKeywords = nullptr;
};

} // namespace tarvel
